/*
 * Runs number and date patterns through CellFormat and compares the printed text. A large table
 * covers one German locale, and two smaller tests change the locale to show that separators come
 * from it and not from the pattern. Values are wrapped in CellValue, whose default form stands for
 * an empty cell.
 */
#include "kit/CellFormat.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Pattern and expected text are kept as UTF-8 literals and converted only when the case runs.
struct FormatCase {
    const char* pattern;
    CellValue value;
    const char* expected;
};

TEST(CellFormat, FormatsUnderAGermanLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QDateTime when(QDate(2026, 12, 19), QTime(3, 4, 5));
    // Semicolons split a pattern into sections. With ";;;" the later ones are empty, so 0, -5 and
    // an empty cell print nothing, while text still passes through. In "#;(#)" the second section
    // takes -7 and prints "(7)" without a minus sign. Rounding comes before grouping: 1023.6
    // becomes 1024 and then "1.024". In dates, mm means the month in "dd/mm" but the minutes after
    // h, so "h:mm" gives 3:04.
    const std::vector<FormatCase> cases{
        {"*###,###,##0*;;;", CellValue(1234567), "1.234.567"},
        {"*###,###,##0*;;;", CellValue(0), ""},
        {"*###,###,##0*;;;", CellValue(-5), ""},
        {"*###,###,##0*;;;", CellValue(), ""},
        {"*###,###,###,##0*;;;", CellValue(int64_t{987654321012}), "987.654.321.012"},
        {"###,##0.00", CellValue(1.0), "1,00"},
        {"###,##0.00", CellValue(1234.567), "1.234,57"},
        {"###,##0.00", CellValue(0.0), "0,00"},
        {"###,##0.00", CellValue(-1.5), "-1,50"},
        {"###,###,##0", CellValue(1023.6), "1.024"},
        {"###,###,##0", CellValue(0), "0"},
        {"###,###,##0", CellValue(), ""},
        {"#,0.", CellValue(1234), "1.234"},
        {"0.##", CellValue(2.5), "2,5"},
        {"0\" KB\"", CellValue(5), "5 KB"},
        {"#;(#)", CellValue(-7), "(7)"},
        {"*dd/mm/yyyy hh:nn:ss*;;;", CellValue(when), "19.12.2026 03:04:05"},
        {"*dd/mm/yyyy*;;;", CellValue(when), "19.12.2026"},
        {"*dd/mm/yyyy*;;;", CellValue(), ""},
        {"d.m.yy h:mm", CellValue(when), "19.12.26 3:04"},
        {"*###,###,##0*;;;", CellValue(QStringLiteral("Text")), "Text"},
        {"", CellValue(42), "42"},
        {"", CellValue(), ""},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(CellFormat(QString::fromUtf8(c.pattern)).format(c.value, german), QString::fromUtf8(c.expected))
            << c.pattern << " with " << c.value.toText().toStdString();
}

TEST(CellFormat, UsesTheLocalesSeparators)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(CellFormat::formatNumber(1234.5, QStringLiteral("###,##0.00"), english), QStringLiteral("1,234.50"));
}

// A locale whose short date spells the month as a word ("d MMM yyyy" in C) has no date separator: a space
// there would print "19 12 2026".
TEST(CellFormat, DateSeparatorComesFromTheLocalesShortDate)
{
    const QDateTime when(QDate(2026, 12, 19), QTime(0, 0));
    // Only the separator follows the locale; day, month and year keep the pattern's order, even
    // for Hungarian, whose own short date starts with the year.
    const std::vector<std::pair<QLocale, QString>> cases{
        {QLocale::c(), QStringLiteral("19/12/2026")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("19.12.2026")},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("19-12-2026")},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("19.12.2026")},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(CellFormat(QStringLiteral("dd/mm/yyyy")).format(CellValue(when), locale), expected) << locale.name().toStdString();
}

}  // namespace
