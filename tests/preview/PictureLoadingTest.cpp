/*
 * Runs the picture loader over files written into the test's folder and checks what comes back:
 * the image, its natural size and the error text. Two plain tests cover the steps that need no
 * file, which are telling the loader from the end of a name and turning a status number into
 * words. The fixture tests then call LoadPictureFile, whose outcome is spread over a returned
 * image and two out parameters. A null image with an empty error means that there was nothing to
 * load, while a null image with a text means a failure.
 */
#include "tests/core/CoreFixture.h"
#include "tests/preview/PictureFiles.h"
#include "tests/support/QStringPrinter.h"

#include "preview/z_GDIplus.h"

#include <QtEndian>
#include <sys/stat.h>

using namespace z_GDIplus;

namespace {

// One path with the probe text expected from it and the loader expected from that probe.
struct ProbeCase {
    const char* path;
    const char* probe;
    PictureLoader loader;
};

// The probe is lower-cased, so "/a/B.JPEG" gives ".jpeg". It need not be an extension at all:
// "a.b" comes back whole and "/a/noext" gives "noext" without a dot. LoaderFor has to answer
// Unsupported for such texts.
TEST(ExtensionProbe, TellsTheLoaderByTheEndOfTheName)
{
    const ProbeCase cases[] = {
        {"/a/B.JPEG", ".jpeg", PictureLoader::Gdip},
        {"/a/b.jpg", ".jpg", PictureLoader::Gdip},
        {"/a/b.jfif", ".jfif", PictureLoader::Gdip},
        {"/a/b.Tiff", ".tiff", PictureLoader::Gdip},
        {"/a/b.png", ".png", PictureLoader::Gdip},
        {"/a/b.emf", ".emf", PictureLoader::Gdip},
        {"/a/b.cur", ".cur", PictureLoader::Classic},
        {"/a/b.txt", ".txt", PictureLoader::Unsupported},
        {"a.b", "a.b", PictureLoader::Unsupported},
        {"/a/noext", "noext", PictureLoader::Unsupported},
        {"/a/b.webp", ".webp", PictureLoader::Unsupported},
    };
    for (const ProbeCase& c : cases) {
        const QString probe = ExtensionProbe(QString::fromUtf8(c.path));
        EXPECT_EQ(probe, QString::fromUtf8(c.probe)) << c.path;
        EXPECT_EQ(LoaderFor(probe), c.loader) << c.path;
    }
}

// 0 and 22 stand directly outside the lowest and highest numbers checked here, 1 and 21; they give
// an empty text, not a fallback wording.
TEST(GdipStatusText, NamesTheStatusNumbersAndNothingElse)
{
    EXPECT_EQ(GdipStatusText(1), u"Generic Error"_qs);
    EXPECT_EQ(GdipStatusText(10), u"File Not Found"_qs);
    EXPECT_EQ(GdipStatusText(13), u"Unknown Image Format"_qs);
    EXPECT_EQ(GdipStatusText(21), u"Profile Not Found"_qs);
    for (int outside : {0, -1, 22, 1000})
        EXPECT_EQ(GdipStatusText(outside), QString()) << outside;
}

class PictureLoadingTest : public CoreFixture {
protected:
    // Only builds the path and creates nothing, which the case of the missing file relies on.
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
};

TEST_F(PictureLoadingTest, LoadsTheCommonFormatsAtTheirSize)
{
    const QString files[] = {
        PictureFiles::Save(file("a.png"), 40, 30, "PNG"),
        PictureFiles::Save(file("a.jpg"), 40, 30, "JPEG"),
        PictureFiles::Save(file("a.bmp"), 40, 30, "BMP"),
        PictureFiles::Save(file("a.tif"), 40, 30, "TIFF"),
        // Named by an extension the reader has no plugin for: the content tells the format.
        PictureFiles::Save(file("a.jfif"), 40, 30, "JPEG"),
        PictureFiles::Save(file("a.dib"), 40, 30, "BMP"),
    };
    for (const QString& path : files) {
        // Save returns an empty path when Qt could not write the format. Stopping here keeps that
        // apart from a loading error, since an empty path would load as "no picture, no error".
        ASSERT_FALSE(path.isEmpty());
        // Starts with a leftover text, so the check below proves that a successful load clears the
        // error.
        QString error = u"stale"_qs;
        QSize natural;
        const QImage image = LoadPictureFile(path, error, {}, &natural);
        EXPECT_EQ(error, QString()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(40, 30)) << path.toStdString();
        EXPECT_EQ(natural, QSize(40, 30)) << path.toStdString();
        // Pixel (2, 2) lies in the red left half, columns 0 to 19 of 40. JPEG is lossy, so the
        // test asks for a strong red and not for the exact value.
        EXPECT_EQ(QColor(image.pixel(2, 2)).red() > 200, true) << path.toStdString();
    }
    QString error;
    EXPECT_EQ(LoadPictureFile(PictureFiles::Write(file("a.gif"), PictureFiles::Gif1x1()), error).size(), QSize(1, 1));
    EXPECT_EQ(error, QString());
}

TEST_F(PictureLoadingTest, FailuresGiveTheirTextAndNoPicture)
{
    PictureFiles::Write(file("bad.png"), "not a picture at all");
    PictureFiles::Write(file("bad.cur"), "not a cursor");
    PictureFiles::Write(file("drawing.emf"), QByteArray::fromHex("0100000084000000"));
    PictureFiles::Write(file("notes.txt"), "text");
    // Opening a FIFO for reading normally blocks until a writer appears. A loader that simply
    // opened the path would hang here.
    ASSERT_EQ(mkfifo(file("pipe.png").toLocal8Bit().constData(), 0600), 0);
    // The text depends on the loader as well as on the content: bad.png and bad.cur both hold
    // plain words, but .cur goes to the classic loader and gets that loader's message.
    const struct {
        const char* name;
        QString error;
    } cases[] = {
        {"missing.png", u"Bitmap kann nicht aus Bild-Datei erstellt werden: File Not Found"_qs},
        {"bad.png", u"Bitmap kann nicht aus Bild-Datei erstellt werden: Unknown Image Format"_qs},
        {"drawing.emf", u"Bitmap kann nicht aus Bild-Datei erstellt werden: Unknown Image Format"_qs},
        {"pipe.png", u"Bitmap kann nicht aus Bild-Datei erstellt werden: Invalid Parameter"_qs},
        {"bad.cur", u"Laden des Bildes fehlgeschlagen (Loadpicture)"_qs},
        {"notes.txt", u"Bildformat wird von GDI nicht unterstützt"_qs},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(LoadPictureFile(file(c.name), error).isNull()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // An empty path is no failure: no picture comes back and the old error text is cleared.
    QString error = u"stale"_qs;
    EXPECT_TRUE(LoadPictureFile(QString(), error).isNull());
    EXPECT_EQ(error, QString());
}

TEST_F(PictureLoadingTest, APictureBeyondTheAllocationLimitIsRefusedWithoutDecoding)
{
    // A bitmap header claiming 40000 × 40000 pixels of 32 bits over a few bytes of data.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The 54 bytes are a file header of 14 and an info header of 40. The size field says 70, which
    // is true for the file; only the width and height promise far more, 40000 × 40000 × 4 = 6.4
    // billion bytes of pixels.
    qToLittleEndian<uint32_t>(54 + 16, bmp.data() + 2);
    qToLittleEndian<uint32_t>(54, bmp.data() + 10);
    qToLittleEndian<uint32_t>(40, bmp.data() + 14);
    qToLittleEndian<int32_t>(40000, bmp.data() + 18);
    qToLittleEndian<int32_t>(40000, bmp.data() + 22);
    qToLittleEndian<uint16_t>(1, bmp.data() + 26);
    qToLittleEndian<uint16_t>(32, bmp.data() + 28);
    bmp.append(16, '\x7f');
    QString error;
    EXPECT_TRUE(LoadPictureFile(PictureFiles::Write(file("huge.bmp"), bmp), error).isNull());
    // Only the start of the message is fixed; the status named after it is left open.
    EXPECT_TRUE(error.startsWith(u"Bitmap kann nicht aus Bild-Datei erstellt werden: "_qs)) << error.toStdString();
}

TEST_F(PictureLoadingTest, AFitBoxDecodesScaledWhereTheFormatCanButReportsItsOwnSize)
{
    // The box of 40 × 40 limits 160 × 100 by its width: the factor is 40 / 160 = 0.25, which gives
    // 40 × 25. A caller that passes a box must take the picture's own size from the last argument,
    // because the returned image may be smaller.
    const struct {
        const char* name;
        const char* format;
        QSize loaded;
    } cases[] = {
        {"big.jpg", "JPEG", {40, 25}},
        {"big.png", "PNG", {40, 25}},
        // Read whole; the fitted drawing scales it.
        {"big.bmp", "BMP", {160, 100}},
    };
    for (const auto& c : cases) {
        QString error;
        QSize natural;
        const QString path = PictureFiles::Save(file(c.name), 160, 100, c.format);
        EXPECT_EQ(LoadPictureFile(path, error, QSize(40, 40), &natural).size(), c.loaded) << c.name;
        EXPECT_EQ(natural, QSize(160, 100)) << c.name;
    }
}

}  // namespace
