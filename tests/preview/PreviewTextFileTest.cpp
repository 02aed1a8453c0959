/*
 * Checks how the bytes of a file become text that a view can show. ReadPreviewFileHead takes at
 * most a limited number of bytes from a regular file and reports whether it cut, DecodePreviewText
 * chooses the encoding, and ShowableText breaks long lines and replaces zero characters. The cut
 * matters to the decoding, because it can fall inside a character.
 */
#include "preview/PreviewTextFile.h"

#include "tests/support/QStringPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(PreviewTextFileTest, EncodingByMarkThenUtf8ElseWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
        const char* what;
    };
    // The UTF-16 cases pass their length, since a QByteArray built from a plain literal would end
    // at the first zero byte. C0 AF would be "/" in a form longer than needed and ED A0 80 would
    // be the surrogate U+D800; strict UTF-8 forbids both, so the bytes are read one by one as
    // Windows-1252.
    const Case cases[] = {
        {QByteArray("plain ascii"), QStringLiteral("plain ascii"), "ascii"},
        {QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"), QStringLiteral("Grüß"), "UTF-8 mark"},
        {QByteArray("Gr\xC3\xBC\xC3\x9F"), QStringLiteral("Grüß"), "UTF-8 without mark"},
        {QByteArray("\xFF\xFEH\0i\0", 6), QStringLiteral("Hi"), "UTF-16 little-endian mark"},
        {QByteArray("\xFE\xFF\0H\0i", 6), QStringLiteral("Hi"), "UTF-16 big-endian mark"},
        {QByteArray("Gr\xFC\xDF \x80 \x93quoted\x94"), QStringLiteral("Grüß € “quoted”"), "Windows-1252"},
        {QByteArray("\xC0\xAF"), QStringLiteral("À¯"), "overlong UTF-8 is not UTF-8"},
        {QByteArray("\xED\xA0\x80"), QStringLiteral("í\u00A0€"), "an encoded surrogate is not UTF-8"},
        {QByteArray("\x81\x8D"), QString(QChar(0x81)) + QChar(0x8D), "unassigned 1252 bytes keep their value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodePreviewText(c.bytes), c.text) << c.what;
}

TEST(PreviewTextFileTest, AHeadCutInsideACharacterStaysUtf8)
{
    const QByteArray head("ab\xE2\x82");  // "ab€" cut after two of its three bytes
    // With the flag for a cut head, the incomplete character at the end is dropped. Without that,
    // one split character would turn every umlaut in a long UTF-8 file into two wrong letters.
    EXPECT_EQ(DecodePreviewText(head, true), QStringLiteral("ab"));
    // A whole file that ends like that is no UTF-8.
    EXPECT_EQ(DecodePreviewText(head, false), QStringLiteral("abâ‚"));
}

TEST(PreviewTextFileTest, LongLinesAreBrokenAndZerosMarked)
{
    struct Case {
        QString text;
        qsizetype maxLine;
        QString shown;
    };
    // A line of exactly the limit stays whole ("lines" at 5). The count starts again after each
    // line break, so "cdefgh" at 3 becomes "cde" and "fgh", and the break that follows "fgh" is
    // not doubled.
    const Case cases[] = {
        {QStringLiteral("short\nlines"), 5, QStringLiteral("short\nlines")},
        {QStringLiteral("abcdefg"), 3, QStringLiteral("abc\ndef\ng")},
        {QStringLiteral("ab\ncdefgh\n"), 3, QStringLiteral("ab\ncde\nfgh\n")},
        {QString(QChar(0)) + QStringLiteral("x"), 8, QStringLiteral("\uFFFDx")},
        {QString(), 3, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowableText(c.text, c.maxLine), c.shown) << c.text.toStdString();
}

class PreviewFileHeadTest : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& bytes)
    {
        // The file is closed when the function returns, so its bytes are on hand for the reader.
        // The check is an EXPECT because ASSERT macros cannot be used in a function that returns a
        // value.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QTemporaryDir folder;
};

TEST_F(PreviewFileHeadTest, ASmallFileIsReadWhole)
{
    const PreviewFileHead head = ReadPreviewFileHead(write("a.txt", "hello"), PreviewTextLimit);
    EXPECT_EQ(head.Error, QString());
    EXPECT_EQ(head.Bytes, "hello");
    EXPECT_EQ(head.FileSize, 5);
    EXPECT_FALSE(head.Cut);
}

TEST_F(PreviewFileHeadTest, AHugeSparseFileGivesItsHeadAtOnce)
{
    const QString path = write("huge.log", "first line\n");
    // Growing the file adds a hole that reads as zeros and takes hardly any disk space where the
    // file system supports sparse files.
    ASSERT_TRUE(QFile::resize(path, int64_t{2} * 1024 * 1024 * 1024));
    QElapsedTimer timer;
    timer.start();
    const PreviewFileHead head = ReadPreviewFileHead(path, PreviewTextLimit);
    // A generous bound, meant to tell reading a head from reading 2 GiB.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(head.Error, QString());
    EXPECT_EQ(head.Bytes.size(), PreviewTextLimit);
    EXPECT_TRUE(head.Bytes.startsWith("first line\n"));
    // The size reported is that of the whole file, not of the head. 2 GiB is one more than a
    // signed 32-bit number can hold, so it also shows that the size is kept in a wider type.
    EXPECT_EQ(head.FileSize, int64_t{2} * 1024 * 1024 * 1024);
    EXPECT_TRUE(head.Cut);
}

TEST_F(PreviewFileHeadTest, WhatIsNoRegularFileIsRefusedWithAReason)
{
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(write("target.txt", "x"), link));
    // The link points to a readable regular file, so its refusal shows that the link itself is
    // judged and not its target. The FIFO must be turned away before a blocking open, or the test
    // would hang.
    for (const QString& path : {fifo, link, folder.filePath(QStringLiteral("missing.txt")), folder.path()}) {
        const PreviewFileHead head = ReadPreviewFileHead(path, PreviewTextLimit);
        EXPECT_FALSE(head.Error.isEmpty()) << path.toStdString();
        EXPECT_TRUE(head.Bytes.isEmpty()) << path.toStdString();
    }
}

}  // namespace
