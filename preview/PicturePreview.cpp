/*
 * Feeds the inherited picture view from either a replaceable loader or the icon strip; a failed
 * load passes on a null image, so the previous picture disappears.
 */
#include "preview/PicturePreview.h"

#include "preview/ICOtoPIC.h"
#include "preview/IconStrip.h"
#include "preview/z_GDIplus.h"

PicturePreview::PicturePreview(QWidget* parent)
    : PictureView(parent),
      m_loader([](const QString& path, QString& error) { return z_GDIplus::LoadPictureFile(path, error); })
{
}

void PicturePreview::clearPicture()
{
    clear();
}

QString PicturePreview::loadPicture(const QString& path)
{
    QString error;
    setPicture(m_loader(path, error), z_Grafik::ZoomCallSiteTag::PicturePreview);
    // An empty result means success to the caller, so a null picture without a reason is reported
    // as "?".
    return picture().isNull() && error.isEmpty() ? QStringLiteral("?") : error;
}

void PicturePreview::showIconStrip(const QString& path)
{
    const std::optional<ICOtoPIC::IconDirectory> directory = ICOtoPIC::ReadIconFile(path);
    // The icons are blended with the view's own background colour, so the strip does not stand out
    // from the area around it.
    setPicture(directory ? ComposeIconStrip(*directory, palette().color(backgroundRole())) : QImage(),
               z_Grafik::ZoomCallSiteTag::IconPreview);
}
