#pragma once

#include "preview/PictureView.h"
#include "preview/PreviewViews.h"

#include <QImage>
#include <functional>

// Loads a picture file: the picture, or a null image and the reason.
using PictureLoader = std::function<QImage(const QString& path, QString& error)>;

// picVorschau: the loaded picture (picLoad, kept at its own size) drawn at the top left, shrunk to
// fit the view with its proportions kept and never enlarged; a new size draws it again, it is not
// loaded again.
class PicturePreview : public PictureView, public PreviewPictureView {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    void setPictureLoader(PictureLoader loader) { m_loader = std::move(loader); }
    const QImage& picLoad() const { return picture(); }

    void clearPicture() override;
    QString loadPicture(const QString& path) override;
    void showIconStrip(const QString& path) override;

private:
    PictureLoader m_loader;
};
