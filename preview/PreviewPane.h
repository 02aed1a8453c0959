#pragma once

#include "preview/FilePreview.h"
#include "preview/PreviewViews.h"

#include <QStackedWidget>

class BrowserPreview;
class PicturePreview;
class TextPreview;

// The preview pane, the splitter's second pane: one of its views at a time is its control.
class PreviewPane : public QStackedWidget, public PreviewPaneViews {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    // The player made by FilePreview::Init_Vorschau joins the pane (the pane does not own it).
    void setMediaView(QWidget* player);

    void showView(PreviewView view) override;
    void hideView(PreviewView view) override;
    bool viewVisible(PreviewView view) const override;

    PreviewViewSet views();

    TextPreview* rtfVorschau;
    BrowserPreview* WebBrowser1;
    PicturePreview* picVorschau;

private:
    QWidget* widgetOf(PreviewView view) const;

    QWidget* m_media = nullptr;
};
