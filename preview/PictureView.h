#pragma once

#include "preview/z_Grafik_Zoom.h"

#include <QImage>
#include <QWidget>

// The picture view of the preview pane: it keeps the loaded picture at its own size and shows it
// fitted into its area at the top-left, never enlarged. A resize fits the kept picture again; the
// file is not read again.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The picture to show; a null image shows nothing. tag names the caller in a failed drawing.
    void setPicture(const QImage& picture, z_Grafik::ZoomCallSiteTag tag = z_Grafik::ZoomCallSiteTag::PicturePreview);
    void clear();
    const QImage& picture() const { return m_picture; }
    // What is drawn now: the fitted picture, or the text of a failed drawing.
    const QImage& drawn() const { return m_zoomed.Drawn; }
    const QString& errorText() const { return m_zoomed.ErrorText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit(z_Grafik::ZoomCallSiteTag tag);

    QImage m_picture;
    z_Grafik::ZoomedPicture m_zoomed;
};
