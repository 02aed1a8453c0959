/*
 * Checks helpers for size formatting, error texts, packing of 16-bit and 32-bit halves, small
 * string questions and the clock as a day count. Most cases compare one call with a literal
 * result, and the size tests pass their locale in, so the machine's settings do not matter. The
 * error texts also depend on state: a z_Filesystem wrapper stores its last error and
 * GetAPIErrorText reads it later, so the order of those calls counts.
 */
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QDateTime>
#include <QDir>
#include <cerrno>
#include <cmath>
#include <gtest/gtest.h>

using namespace z_API_Helper_Functions;

namespace {

// One byte count and its text from both automatic formatters. In these tables the two differ only
// above 1 TiB, where FormatByteSize stays with GB.
struct SizeCase {
    int64_t Value;
    const char* Auto;        // FormatByteSize unit 4, show-unit flag off
    const char* AutoWithTB;  // FormatByteSizeAuto with the show-unit flag
};

void ExpectSizeTable(const QLocale& locale, const std::vector<SizeCase>& cases)
{
    for (const SizeCase& c : cases) {
        EXPECT_EQ(FormatByteSize(UnitAuto, c.Value, false, false, locale).toStdString(), c.Auto) << c.Value;
        EXPECT_EQ(FormatByteSizeAuto(c.Value, true, locale).toStdString(), c.AutoWithTB) << c.Value;
    }
}

// The operand is int64_t because shifting a 32-bit int by 40 would be undefined. The value is
// 1099511627776.
constexpr int64_t TiB = int64_t{1} << 40;

}  // namespace

TEST(FormatByteSize, AutomaticUnitsUnderThreeLocales)
{
    // Each limit still belongs to the smaller unit: 1024 stays in bytes, while 1025 / 1024 shows
    // as 1.00 KB. MB ends at 999 rather than 1024: 999 * 1048576 = 1047527424, and one byte more
    // is shown as 0.98 GB.
    ExpectSizeTable(QLocale(QLocale::English, QLocale::UnitedStates),
                    {{1024, "1,024 Bytes", "1,024 Bytes"},
                     {1025, "1.00 KB", "1.00 KB"},
                     {1048576, "1,024.00 KB", "1,024.00 KB"},
                     {1047527424, "999.00 MB", "999.00 MB"},
                     {1047527425, "0.98 GB", "0.98 GB"},
                     {TiB, "1,024.00 GB", "1,024.00 GB"},
                     {TiB + 1, "1,024.00 GB", "1.00 TB"}});
    // The limits stay the same; only the grouping and decimal signs follow the locale, not the
    // unit names.
    ExpectSizeTable(QLocale(QLocale::German, QLocale::Germany),
                    {{1024, "1.024 Bytes", "1.024 Bytes"},
                     {1025, "1,00 KB", "1,00 KB"},
                     {1048576, "1.024,00 KB", "1.024,00 KB"},
                     {1047527424, "999,00 MB", "999,00 MB"},
                     {1047527425, "0,98 GB", "0,98 GB"},
                     {TiB, "1.024,00 GB", "1.024,00 GB"},
                     {TiB + 1, "1.024,00 GB", "1,00 TB"}});
    // The C locale groups no digits, so 1024 has no separator.
    ExpectSizeTable(QLocale::c(), {{1024, "1024 Bytes", "1024 Bytes"},
                                   {1025, "1.00 KB", "1.00 KB"},
                                   {1048576, "1024.00 KB", "1024.00 KB"},
                                   {1047527425, "0.98 GB", "0.98 GB"},
                                   {TiB + 1, "1024.00 GB", "1.00 TB"}});
}

TEST(FormatByteSize, FixedUnitsAndFlags)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatByteSize(UnitBytes, 1234567, false, false, en), "1,234,567");
    EXPECT_EQ(FormatByteSize(UnitBytes, 12, true, false, en), "12 Bytes");
    EXPECT_EQ(FormatByteSize(UnitBytes, 12, true, true, en), "12 BS");
    // UnitAuto appends its unit although the show-unit flag is off, whereas the fixed UnitGB below
    // obeys the flag. The fourth argument turns Bytes into BS.
    EXPECT_EQ(FormatByteSize(UnitAuto, 12, false, true, en), "12 BS");
    EXPECT_EQ(FormatByteSize(UnitMB, 3 * 1048576, true, false, en), "3.00 MB");
    EXPECT_EQ(FormatByteSize(UnitGB, 1073741824, false, false, en), "1.00");
    EXPECT_EQ(FormatByteSize(UnitTB, TiB / 2, true, false, en), "0.50 TB");
    // A unit number that is not known gives an empty text.
    EXPECT_EQ(FormatByteSize(6, 1024, true, false, en), "");
    // Here the flag does suppress the unit: 2048 / 1024 = 2.00 without KB.
    EXPECT_EQ(FormatByteSizeAuto(2048, false, en), "2.00");
}

TEST(GetAPIErrorText, ZeroAndErrnoTexts)
{
    // Zero is a code with its own text, which carries the number even when the first argument asks
    // for none.
    int32_t code = 0;
    EXPECT_EQ(GetAPIErrorText(true, code), "#0 - No information available");
    EXPECT_EQ(GetAPIErrorText(false, code), "#0 - No information available");
    code = ENOENT;
    EXPECT_EQ(GetAPIErrorText(true, code), "#2 - No such file or directory");
    EXPECT_EQ(GetAPIErrorText(false, code), "No such file or directory");
}

TEST(GetAPIErrorText, LastErrorSurvivesLaterCalls)
{
    // The failed lookup stores ENOENT as the last error, which the rest of the test reads back.
    ASSERT_FALSE(z_Filesystem::xExistFile_W(QStringLiteral("/no/such/path/anywhere")));
    // Qt and the C library overwrite errno freely; the wrapper's error must stay.
    errno = EACCES;
    (void)QDir::homePath();
    // -1 asks for the stored error. The code is passed by reference and comes back as the one that
    // was found, here 2.
    int32_t code = -1;
    EXPECT_EQ(GetAPIErrorText(true, code), "#2 - No such file or directory");
    EXPECT_EQ(code, ENOENT);
}

TEST(WordPacking, SignsAndCombinations)
{
    // Both halves are read as signed 16-bit numbers, so 0x8000 is -32768 and 0x7FFF is 32767.
    EXPECT_EQ(HiWord(static_cast<int32_t>(0x80000000u)), -32768);
    EXPECT_EQ(HiWord(0x7FFF0000), 32767);
    EXPECT_EQ(LoWord(0x00008000), -32768);
    EXPECT_EQ(LoWord(0x12347FFF), 32767);
    // The low word must not extend its sign into the high one: 1 * 65536 + 32768 = 98304.
    EXPECT_EQ(MAKELONG(0x8000, 1), 98304);
    EXPECT_EQ(MAKELONG(-1, -1), -1);
    // Each argument is cut to its low 16 bits: 0x12345 leaves 0x2345 and 0x6789A leaves 0x789A.
    EXPECT_EQ(MAKELPARAM(0x12345, 0x6789A), 0x789A2345);
    // The high half comes first and both count as unsigned. A double cannot hold 2^64 - 1 exactly,
    // so both sides of this check round to 2^64.
    EXPECT_DOUBLE_EQ(GetDoubleFromTwoLongs(-1, -1), 18446744073709551615.0);
    EXPECT_DOUBLE_EQ(GetDoubleFromTwoLongs(1, -2147483648), 4294967296.0 + 2147483648.0);
    // The first byte is the most significant: 1 * 256 + 2 = 258.
    EXPECT_DOUBLE_EQ(ByteArrayToDouble(QByteArray::fromHex("0102")), 258.0);
    EXPECT_DOUBLE_EQ(ByteArrayToDouble(QByteArray::fromHex("ffffffff")), 4294967295.0);
    EXPECT_DOUBLE_EQ(ByteArrayToDouble(QByteArray()), 0.0);
}

TEST(TextHelpers, NullQuoteLetter)
{
    EXPECT_EQ(TrimAtNull(QStringLiteral("abc")), "abc");
    EXPECT_EQ(TrimAtNull(QString(QChar(u'\0')) + "abc"), "");
    EXPECT_EQ(TrimAtNull(QStringLiteral("ab") + QChar(u'\0') + "cd"), "ab");
    EXPECT_EQ(QuoteString(QStringLiteral("/opt/my app")), "\"/opt/my app\"");
    // A text that already contains a quote comes back unchanged, neither wrapped nor escaped.
    EXPECT_EQ(QuoteString(QStringLiteral("a\"b")), "a\"b");
    // The digit after the first letter does not matter. The ä below fails because it lies outside
    // A to Z.
    EXPECT_TRUE(IsLetter(QStringLiteral("z9")));
    EXPECT_TRUE(IsLetter(QStringLiteral("A")));
    EXPECT_FALSE(IsLetter(QStringLiteral("/")));
    EXPECT_FALSE(IsLetter(QStringLiteral("ä")));
    EXPECT_FALSE(IsLetter(QString()));
    EXPECT_EQ(xLongPath(QStringLiteral("/a b/c")), "/a b/c");
}

TEST(NowAsDouble, IsTheLocalDayCount)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Whole days since 30 December 1899 plus the elapsed part of the local day; noon adds 43200000
    // / 86400000 = 0.5.
    const double expected = QDate(1899, 12, 30).daysTo(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    // The tolerance is two seconds expressed in days, since the helper reads the clock later than
    // the line above.
    EXPECT_NEAR(NowAsDouble(), expected, 2.0 / 86400);
}
