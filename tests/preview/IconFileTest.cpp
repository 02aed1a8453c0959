/*
 * Checks the icon reader from the raw bytes up to the preview strip: parsing the directory,
 * blending 32-bit pixels with a background, decoding single images and composing them all in a
 * column. The icon files are built in memory, and only the ReadIconFile tests go through the disk.
 * Parsing and decoding fail separately: a directory can be accepted although an image it names is
 * cut short, and the damage then shows up only when that image is decoded.
 */
#include "tests/preview/IconFiles.h"
#include "tests/preview/PictureFiles.h"

#include "preview/ICOtoPIC.h"
#include "preview/IconStrip.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ICOtoPIC;
using IconFiles::Entry;

namespace {

// The three channels differ, so a swap of red and blue would change the result.
const QRgb Background = qRgb(0x20, 0x40, 0x60);

// What the picture shows when drawn on the background, as the preview draws it.
QRgb shownAt(const QImage& picture, int x, int y)
{
    QImage canvas(picture.size(), QImage::Format_RGB32);
    canvas.fill(Background);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the pixel is read.
    QPainter(&canvas).drawImage(0, 0, picture);
    return canvas.pixel(x, y);
}

TEST(ParseIconFile, RefusesWhatIsNoIconFile)
{
    const QByteArray valid = IconFiles::File({{16, 16, 1, 32, IconFiles::Bitmap32(16, 16, 0xff000000)}});
    QByteArray negativeCount = valid;
    // Bytes 4 and 5 hold the image count, low byte first; 0xFFFF read as a signed 16-bit number is
    // -1.
    negativeCount[4] = '\xff';
    negativeCount[5] = '\xff';
    const struct {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"cursor (type 2)", IconFiles::File({{16, 16, 1, 32, IconFiles::Bitmap32(16, 16, 0)}}, 2)},
        {"count 0", IconFiles::File({})},
        {"under 6 bytes", valid.left(5)},
        {"directory past the end", valid.left(6 + 15)},
        {"negative count", negativeCount},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(ParseIconFile(c.bytes)) << c.what;

    const std::optional<IconDirectory> directory = ParseIconFile(valid);
    ASSERT_TRUE(directory);
    ASSERT_EQ(directory->Entries.size(), 1u);
    EXPECT_EQ(directory->Count, 1);
    EXPECT_EQ(directory->Entries[0].BitCount, 32);
    // The image data starts right after the 6-byte header and the single 16-byte entry: 6 + 16 =
    // 22.
    EXPECT_EQ(directory->Entries[0].ImageOffset, 22u);
    EXPECT_EQ(directory->Entries[0].BytesInRes, uint32_t(valid.size() - 22));
}

TEST(ParseIconFile, TakesADirectoryLargerThanSixteenBitsCanMeasure)
{
    // 3000 entries of 16 bytes plus the header make 48006 bytes, beyond the 32767 a signed 16-bit
    // size can hold. The images are empty, which parsing the directory does not mind.
    std::vector<Entry> entries(3000, Entry{1, 1, 1, 32, {}});
    const std::optional<IconDirectory> directory = ParseIconFile(IconFiles::File(entries));
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->Entries.size(), 3000u);
}

TEST(IconEntry, SizeAndDepth)
{
    IconDirectoryEntry entry;
    // The size fields are single bytes that cannot hold 256, so the 0 of a fresh entry stands for
    // it.
    EXPECT_EQ(entry.pixelWidth(), 256);
    EXPECT_EQ(entry.pixelHeight(), 256);
    entry.Width = 48;
    EXPECT_EQ(entry.pixelWidth(), 48);

    const struct {
        uint16_t planes, bitCount;
        uint8_t colorCount;
        int depth;
    } depths[] = {{1, 32, 0, 32}, {1, 4, 16, 4}, {0, 32, 2, 1}, {0, 0, 16, 4}, {2, 24, 0, 8}, {0, 0, 255, 8}};
    // In these rows BitCount counts only when Planes is 1. Otherwise the colour count decides: 2
    // gives 1 bit, 16 gives 4, and both 0 and 255 give 8. So {0, 32, 2} has depth 1 despite its
    // BitCount of 32.
    for (const auto& d : depths) {
        entry.Planes = d.planes;
        entry.BitCount = d.bitCount;
        entry.ColorCount = d.colorCount;
        EXPECT_EQ(IconEntryBitDepth(entry), d.depth) << d.planes << "/" << d.bitCount << "/" << int(d.colorCount);
    }
}

TEST(BlendIconImage, MixesEveryPixelWithTheBackgroundByItsAlphaAndMask)
{
    struct Case {
        const char* what;
        QRgb pixel;  // argb as stored
        bool masked;
        QRgb blended;  // rgb after the blend, alpha unchanged
    };
    const Case cases[] = {
        {"masked", qRgba(250, 10, 200, 255), true, Background},
        {"opaque", qRgba(250, 10, 200, 255), false, qRgb(250, 10, 200)},
        {"transparent", qRgba(250, 10, 200, 0), false, Background},
        // 250 − (250 − 32)·127/255 = 141.43; 10 − (10 − 64)·127/255 = 36.89; 200 − (200 − 96)·127/255 = 148.2
        {"half", qRgba(250, 10, 200, 128), false, qRgb(141, 37, 148)},
    };
    for (const Case& c : cases) {
        // Nine pixels a row, so the last one's mask bit lies in the row's second mask byte.
        std::vector<int> masked;
        // Indexes in stored order: the first pixel, the last of the first row and the last of the
        // second row (9 + 8 = 17).
        if (c.masked)
            masked = {0, 8, 9 + 8};
        QByteArray data = IconFiles::Bitmap32(9, 2, c.pixel, masked);
        // The blend works in place, so the results are read from the same byte array.
        ASSERT_TRUE(BlendIconImage(std::span(reinterpret_cast<uint8_t*>(data.data()), size_t(data.size())), 9, 2, Background));
        for (int p : {0, 8, 17}) {
            // Pixels follow the 40-byte bitmap header, 4 bytes each in the order blue, green, red,
            // alpha; pixel 17 starts at 40 + 68 = 108.
            const uint8_t* at = reinterpret_cast<const uint8_t*>(data.constData()) + 40 + p * 4;
            // In the half case green comes to 36.89 and must be 37, so the blend rounds to nearest
            // rather than cutting off.
            EXPECT_EQ(qRgb(at[2], at[1], at[0]), c.blended) << c.what << " pixel " << p;
            EXPECT_EQ(at[3], qAlpha(c.pixel)) << c.what << " pixel " << p;
        }
        const QByteArray mask = data.right(2 * IconFiles::MaskRowBytes(9));
        EXPECT_EQ(mask.count('\0'), mask.size()) << c.what << ": every mask bit cleared";
    }
}

TEST(BlendIconImage, ShortDataFailsAndIsLeftAlone)
{
    // With alpha 0 a blended pixel would turn into the background, so even one pixel touched
    // before the failure would show.
    const QByteArray whole = IconFiles::Bitmap32(9, 2, qRgba(1, 2, 3, 0));
    // No data at all, the header alone, and everything except the last mask byte.
    for (qsizetype cut : {qsizetype(0), qsizetype(40), whole.size() - 1}) {
        QByteArray data = whole.left(cut);
        // Shares its bytes with data until data.data() below detaches them, so this copy keeps the
        // original content.
        const QByteArray before = data;
        EXPECT_FALSE(BlendIconImage(std::span(reinterpret_cast<uint8_t*>(data.data()), size_t(data.size())), 9, 2, Background))
            << cut;
        EXPECT_EQ(data, before);
    }
    EXPECT_TRUE(BlendIconImage({}, 0, 0, Background)) << "a 256-pixel image visits nothing";
    QByteArray data = whole;
    // A width of 0 means no pixels in any row, so the call succeeds and the transparent pixels
    // stay unblended.
    EXPECT_TRUE(BlendIconImage(std::span(reinterpret_cast<uint8_t*>(data.data()), size_t(data.size())), 0, 2, Background));
    EXPECT_EQ(data, whole);
}

class IconPictureTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
};

TEST_F(IconPictureTest, DecodesEveryKindOfImage)
{
    const QByteArray file = IconFiles::File({
        {16, 16, 1, 32, IconFiles::Bitmap32(16, 16, qRgba(200, 0, 0, 255), {0})},
        {32, 32, 1, 32, IconFiles::Png(32, 32, QColor(0, 200, 0))},
        {48, 48, 1, 8, IconFiles::Bitmap8(48, 48, qRgb(0, 0, 200))},
    });
    const std::optional<IconDirectory> directory = ReadIconFile(PictureFiles::Write(folder.filePath(u"a.ico"_qs), file));
    ASSERT_TRUE(directory);
    ASSERT_EQ(directory->Entries.size(), 3u);

    const QImage bitmap = IconToPicture(*directory, 0, QColor(Background));
    ASSERT_EQ(bitmap.size(), QSize(16, 16));
    EXPECT_EQ(shownAt(bitmap, 0, 15), Background) << "the masked pixel (stored first, bottom row)";
    EXPECT_EQ(shownAt(bitmap, 1, 15), qRgb(200, 0, 0));

    const QImage png = IconToPicture(*directory, 1, QColor(Background));
    ASSERT_EQ(png.size(), QSize(32, 32));
    EXPECT_EQ(shownAt(png, 5, 5), qRgb(0, 200, 0));

    const QImage palette = IconToPicture(*directory, 2, QColor(Background));
    ASSERT_EQ(palette.size(), QSize(48, 48));
    EXPECT_EQ(shownAt(palette, 5, 5), qRgb(0, 0, 200));

    // Valid indexes run from 0 to 2; one past the end and a negative index both give a null image.
    EXPECT_TRUE(IconToPicture(*directory, 3, QColor(Background)).isNull());
    EXPECT_TRUE(IconToPicture(*directory, -1, QColor(Background)).isNull());
}

TEST_F(IconPictureTest, AnImageWhoseDataDoesNotFitGivesNone)
{
    // Here directory and file agree on 100 bytes, but a 16x16 image needs 1024 for its pixels
    // alone.
    QByteArray truncatedEntry = IconFiles::File({{16, 16, 1, 32, IconFiles::Bitmap32(16, 16, 0xff00ff00).left(100)}});
    const std::optional<IconDirectory> shortEntry = ParseIconFile(truncatedEntry);
    ASSERT_TRUE(shortEntry);
    EXPECT_TRUE(IconToPicture(*shortEntry, 0, QColor(Background)).isNull());

    const QByteArray whole = IconFiles::File({{16, 16, 1, 32, IconFiles::Bitmap32(16, 16, 0xff00ff00)}});
    // Here the image is complete by its entry, but the file ends one byte before the range that
    // entry names.
    const std::optional<IconDirectory> pastTheEnd = ParseIconFile(whole.left(whole.size() - 1));
    ASSERT_TRUE(pastTheEnd);
    EXPECT_TRUE(IconToPicture(*pastTheEnd, 0, QColor(Background)).isNull());
}

TEST_F(IconPictureTest, TheStripPlacesEveryImageByItsDirectoryEntry)
{
    const QByteArray file = IconFiles::File({
        {16, 16, 1, 32, IconFiles::Bitmap32(16, 16, qRgba(200, 0, 0, 255))},
        {32, 32, 1, 32, IconFiles::Bitmap32(32, 32, qRgba(0, 200, 0, 255)).left(60)},
        {48, 48, 1, 8, IconFiles::Bitmap8(48, 48, qRgb(0, 0, 200))},
    });
    const std::optional<IconDirectory> directory = ParseIconFile(file);
    ASSERT_TRUE(directory);
    const QImage strip = ComposeIconStrip(*directory, QColor(Background));
    // Each image starts at x 5, and y advances by its height plus 10 from 5: 5, 31, 73, then 131
    // as the total height. The width is the widest image plus 10: 48 + 10 = 58.
    EXPECT_EQ(strip.size(), QSize(58, 131));
    EXPECT_EQ(strip.pixel(6, 6), qRgb(200, 0, 0)) << "the first at y 5";
    // The second image takes its 32 rows from the directory entry although it cannot be decoded;
    // otherwise the third would move up.
    EXPECT_EQ(strip.pixel(6, 32), Background) << "the damaged second keeps its place empty";
    EXPECT_EQ(strip.pixel(6, 74), qRgb(0, 0, 200)) << "the third at y 73";
    EXPECT_EQ(strip.pixel(2, 2), Background);
}

TEST_F(IconPictureTest, ReadsOnlyRegularFiles)
{
    EXPECT_FALSE(ReadIconFile(folder.filePath(u"missing.ico"_qs)));
    const QString pipe = folder.filePath(u"pipe.ico"_qs);
    // An ordinary open for reading would wait for a writer that never comes, so the reader has to
    // refuse the pipe without blocking. Mode 0600 lets the owner read it, so permissions are not
    // what stops it.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(ReadIconFile(pipe));
}

}  // namespace
