#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// Loading picture files for the preview and the thumbnails. QImageReader stands in for both loaders
// of the design (its image-format plugins read tif and the rest); the two extension lists still
// decide which files count as pictures and which message a failure gives.
namespace z_GDIplus {

inline constexpr char GdipExtensions[] = ".bmp/.dib/.rle/.jpg/.jpeg/.jpe/.jfif/.gif/.emf/.wmf/.tif/.tiff/.png/.ico";
inline constexpr char ClassicExtensions[] = ".bmp/.ico/.rle/.jpg/.jpeg/.cur/.gif/.emf/.wmf";

enum class PictureLoader { Unsupported, Gdip, Classic };

// The last 4 characters of the lower-cased path, or the last 5 when those do not begin with ".".
QString ExtensionProbe(const QString& path);
// The loader whose list holds the probe (as part of the list's text); the GDI+ list first.
PictureLoader LoaderFor(const QString& probe);

// The text of a GDI+ status number (1 to 21); every other number gives the empty text.
QString GdipStatusText(int32_t status);

// The picture of the file, or a null image with the reason in errorText (empty on success). An empty
// path gives a null image and no error. Only a regular file is opened. With a valid fitBox a format
// that can decode scaled (JPEG) is decoded no larger than fitted into it; naturalSize receives the
// picture's own size either way. Never throws.
QImage LoadPictureFile(const QString& path, QString& errorText, QSize fitBox = {}, QSize* naturalSize = nullptr);

// The reader's path of LoadPictureFile for the GDI+ list: failures give text 4035 with a status text.
QImage LoadPictureGdip(const QString& path, QString& errorText, QSize fitBox = {}, QSize* naturalSize = nullptr);

}  // namespace z_GDIplus
