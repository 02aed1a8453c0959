/*
 * Loads picture files and turns failures into a status number or a message. The path's extension
 * picks the loader, which decides the error text; both loaders then decode through the same
 * routine, which lets the file's content determine the format. That routine opens regular files
 * only and can ask the decoder for a reduced picture. Results travel as an image plus an error
 * text, and raised errors are converted to that form too.
 */
#include "preview/z_GDIplus.h"

#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/OsFile.h"
#include "preview/z_Grafik_Zoom.h"

#include <QFile>
#include <QImageReader>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

using z_Translate::TL;

namespace z_GDIplus {

namespace {

// The GDI+ status numbers the reader's failures are told by.
enum GdipStatus : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    Win32Error = 7,
    FileNotFound = 10,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

// Maps an open or stat failure to a status; a path that runs through a non-directory counts as not
// found.
int32_t statusOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileNotFound;
    case EACCES:
    case EPERM:
        return AccessDenied;
    default:
        return Win32Error;
    }
}

int32_t statusOf(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return FileNotFound;
    case QImageReader::DeviceError:
        return Win32Error;
    case QImageReader::UnsupportedFormatError:
        return UnknownImageFormat;
    // Damaged picture data ends up here, among others.
    default:
        return GenericError;
    }
}

// Opens the path only when it is a regular file: a FIFO or device named like a picture would block
// the reader or never end. The descriptor stays with fd; file reads through it.
int32_t openRegularFile(const QString& path, OsFile& fd, QFile& file)
{
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the type check
    // below is reached.
    ZxResult<OsFile> opened = OsFile::Open(path, O_RDONLY | O_NONBLOCK);
    if (!opened)
        return statusOfErrno(opened.error());
    fd = std::move(opened).value();
    struct stat status {};
    // Asks the open descriptor rather than the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (fstat(fd.Fd(), &status) != 0)
        return statusOfErrno(errno);
    if (!S_ISREG(status.st_mode))
        return InvalidParameter;
    // QFile borrows the descriptor; OsFile closes it.
    return file.open(fd.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ? Ok : Win32Error;
}

// Returns a null image with a non-zero status on failure. naturalSize is written only on success.
QImage readPicture(const QString& path, QSize fitBox, QSize* naturalSize, int32_t& status)
{
    // Declared before file so that it is destroyed after it; file uses this descriptor until then.
    OsFile fd;
    QFile file;
    status = openRegularFile(path, fd, file);
    if (status != Ok)
        return {};
    // The content tells the format: names lie, and Qt reads ".dib" as a bitmap without its file header.
    QImageReader reader(&file);
    // Asked before read(), as the size decides whether to decode smaller.
    const QSize size = reader.size();
    // Only shrinks: with a 200 x 200 box, 300 x 100 is scaled because one side is too long, while
    // 100 x 80 is decoded as it is.
    if (fitBox.isValid() && size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) &&
        (size.width() > fitBox.width() || size.height() > fitBox.height()))
        reader.setScaledSize(z_Grafik::fitSize(size, fitBox));
    QImage image = reader.read();
    if (image.isNull()) {
        status = statusOf(reader.error());
        return {};
    }
    // If the size was not known beforehand, no scaling was requested either, so the decoded image
    // has the natural size.
    if (naturalSize)
        *naturalSize = size.isValid() ? size : image.size();
    return image;
}

}  // namespace

// "A.JPG" gives ".jpg". For "a.jpeg" the last four are "jpeg", without a dot, so the last five are
// taken: ".jpeg".
QString ExtensionProbe(const QString& path)
{
    const QString lower = path.toLower();
    const QString four = lower.right(4);
    return four.startsWith(u'.') ? four : lower.right(5);
}

PictureLoader LoaderFor(const QString& probe)
{
    // The order matters for extensions in both lists. Of the classic list, only ".cur" is not in
    // the first one and so reaches the second test.
    if (QLatin1StringView(GdipExtensions).contains(probe))
        return PictureLoader::Gdip;
    if (QLatin1StringView(ClassicExtensions).contains(probe))
        return PictureLoader::Classic;
    return PictureLoader::Unsupported;
}

QString GdipStatusText(int32_t status)
{
    // The position is the status number: 12 finds "Access Denied". Inserting or moving a text
    // would shift the others.
    static constexpr std::array<const char*, 22> texts{
        "",
        "Generic Error",
        "Invalid Parameter",
        "Out Of Memory",
        "Object Busy",
        "Insufficient Buffer",
        "Not Implemented",
        "Win32 Error",
        "Wrong State",
        "Aborted",
        "File Not Found",
        "Value Overflow",
        "Access Denied",
        "Unknown Image Format",
        "Font Family Not Found",
        "Font Style Not Found",
        "Not True Type Font",
        "Unsupported Gdiplus Version",
        "Gdiplus Not Initialized",
        "Property Not Found",
        "Property Not Supported",
        "Profile Not Found",
    };
    return status > 0 && status < int32_t(texts.size()) ? QString::fromLatin1(texts[size_t(status)]) : QString();
}

// Does not reset naturalSize, so after a failure it holds what the caller put there;
// LoadPictureFile() empties it beforehand.
QImage LoadPictureGdip(const QString& path, QString& errorText, QSize fitBox, QSize* naturalSize)
{
    errorText.clear();
    int32_t status = Ok;
    QImage image = readPicture(path, fitBox, naturalSize, status);
    if (status != Ok)
        errorText = TL(4035, u"Bitmap kann nicht aus Bild-Datei erstellt werden: %1"_qs, GdipStatusText(status));
    return image;
}

QImage LoadPictureFile(const QString& path, QString& errorText, QSize fitBox, QSize* naturalSize)
{
    errorText.clear();
    if (naturalSize)
        *naturalSize = QSize();
    if (path.trimmed().isEmpty())
        return {};
    return ZxTry(
        [&]() -> QImage {
            // Trimming serves the probe only: "a.png " counts as a PNG, but is opened under the
            // path as given.
            switch (LoaderFor(ExtensionProbe(path.trimmed()))) {
            case PictureLoader::Gdip:
                return LoadPictureGdip(path, errorText, fitBox, naturalSize);
            case PictureLoader::Classic: {
                int32_t status = Ok;
                QImage image = readPicture(path, fitBox, naturalSize, status);
                if (status != Ok)
                    errorText = TL(4032, u"Laden des Bildes fehlgeschlagen (Loadpicture)"_qs);
                return image;
            }
            case PictureLoader::Unsupported:
                break;
            }
            // Reached for an extension in neither list, without the file having been opened.
            errorText = TL(4030, u"Bildformat wird von GDI nicht unterstützt"_qs);
            return {};
        },
        [&](const ZxError& error) {
            // An error raised while loading becomes an error text and a null image, like the other
            // failures.
            errorText = error.Description;
            return QImage();
        });
}

}  // namespace z_GDIplus
