/*
 * Holds the preview views as pages of a stack and translates the renderer's view names into
 * widgets. The text, browser and picture views exist from the start; the media view joins later
 * through setMediaView. Until then requests for it do nothing, and it counts as not visible.
 */
#include "preview/PreviewPane.h"

#include "preview/BrowserPreview.h"
#include "preview/PicturePreview.h"
#include "preview/TextPreview.h"

PreviewPane::PreviewPane(QWidget* parent)
    : QStackedWidget(parent), rtfVorschau(new TextPreview), WebBrowser1(new BrowserPreview),
      picVorschau(new PicturePreview)
{
    setObjectName(QStringLiteral("PreviewPane"));
    for (QWidget* view : {static_cast<QWidget*>(rtfVorschau), static_cast<QWidget*>(WebBrowser1),
                          static_cast<QWidget*>(picVorschau)})
        addWidget(view);
    setCurrentWidget(rtfVorschau);
}

void PreviewPane::setMediaView(QWidget* player)
{
    // A null player is accepted and leaves the media view absent.
    m_media = player;
    if (player)
        addWidget(player);
}

QWidget* PreviewPane::widgetOf(PreviewView view) const
{
    switch (view) {
    case PreviewView::Text:
        return rtfVorschau;
    case PreviewView::Browser:
        return WebBrowser1;
    case PreviewView::Picture:
        return picVorschau;
    case PreviewView::Media:
        return m_media;
    }
    return nullptr;
}

void PreviewPane::showView(PreviewView view)
{
    QWidget* widget = widgetOf(view);
    if (!widget)
        return;
    if (currentWidget() != widget)
        setCurrentWidget(widget);
    // Needed even when the page is already current: hideView may have hidden it, and choosing the
    // current page again would not bring it back.
    widget->show();
}

void PreviewPane::hideView(PreviewView view)
{
    // A hidden page of the stack shows nothing until a view is shown again.
    if (QWidget* widget = widgetOf(view))
        widget->hide();
}

bool PreviewPane::viewVisible(PreviewView view) const
{
    const QWidget* widget = widgetOf(view);
    // isHidden reports only the page's own hidden state, so a page counts as visible even while
    // the window around it is not shown.
    return widget && widget == currentWidget() && !widget->isHidden();
}

PreviewViewSet PreviewPane::views()
{
    // The set refers to this pane and its views and has no media view, which is supplied
    // separately.
    return {*this, *rtfVorschau, *WebBrowser1, *picVorschau};
}
