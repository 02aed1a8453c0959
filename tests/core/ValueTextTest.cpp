/*
 * Checks how variants, dates and durations become display text. The locale is passed explicitly,
 * so the results do not depend on the settings of the machine. Dates are also parsed back, since a
 * text written under a locale must be readable under the same one.
 */
#include "tests/support/QStringPrinter.h"

#include "core/ValueText.h"

#include <gtest/gtest.h>

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale English(QLocale::English, QLocale::UnitedStates);

}  // namespace

TEST(ValueText, TextFormsUnderExplicitLocale)
{
    // Numbers take the decimal sign of the locale, but booleans stay "True" and "False" in German
    // too. The float 0.1f is widened to double, where its error becomes visible, and is shown with
    // 15 significant digits. A date and time at midnight loses its time part.
    struct Case {
        QVariant value;
        QLocale locale;
        QString expected;
    } const cases[] = {
        {QVariant(), German, ""},
        {QVariant(QString()), German, ""},
        {QVariant(42), German, "42"},
        {QVariant(-7LL), English, "-7"},
        {QVariant(2.5), German, "2,5"},
        {QVariant(-0.125), English, "-0.125"},
        {QVariant(3.0), German, "3"},
        {QVariant(0.1f), German, "0,100000001490116"},
        {QVariant(true), German, "True"},
        {QVariant(false), English, "False"},
        {QVariant(QStringLiteral("a, b")), German, "a, b"},
        {QVariant(QDateTime(QDate(2026, 12, 19), QTime(0, 0))), German, "19.12.2026"},
        {QVariant(QDateTime(QDate(2026, 12, 19), QTime(14, 5, 9))), German, "19.12.2026 14:05:09"},
        {QVariant(QDateTime(QDate(2026, 3, 4), QTime(9, 0, 1))), English, "3/4/2026 9:00:01 AM"},
        {QVariant(QDate(2026, 1, 2)), German, "02.01.2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(c.value, c.locale), c.expected) << c.value.toString().toStdString();
}

TEST(ValueText, GeneralDateHasNoTimeZoneAndReadsBack)
{
    for (const QLocale& locale : {German, English, QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        // In Qt's date patterns t stands for the time zone, which must not get into the text.
        EXPECT_FALSE(GeneralDatePattern(locale).contains(u't')) << locale.name().toStdString();
        for (const QDateTime& when : {QDateTime(QDate(2026, 12, 19), QTime(23, 59, 58)),
                                      QDateTime(QDate(1999, 1, 31), QTime(0, 0))}) {
            const QString text = GeneralDate(when, locale);
            // Reading back must restore the seconds of 23:59:58 as well as a midnight of 00:00:00.
            EXPECT_EQ(ParseGeneralDate(text, locale), when) << text.toStdString();
        }
    }
    EXPECT_FALSE(ParseGeneralDate(QStringLiteral("gestern"), German).isValid());
}

// The search panel's duration has unpadded hours, the run's "Zeitaufwand" two digits at least.
TEST(ValueText, ClockTextPadsHoursToTheDigitsAsked)
{
    // The second argument is the least number of hour digits. 36062 seconds are 10 hours and 62
    // seconds, so 10:01:02. Negative durations count as zero, and hours run on past 24 instead of
    // turning into days.
    EXPECT_EQ(clockText(0), QStringLiteral("0:00:00"));
    EXPECT_EQ(clockText(3600), QStringLiteral("1:00:00"));
    EXPECT_EQ(clockText(36000 + 62), QStringLiteral("10:01:02"));
    EXPECT_EQ(clockText(-5), QStringLiteral("0:00:00"));
    EXPECT_EQ(clockText(5 * 60 + 7, 2), QStringLiteral("00:05:07"));
    EXPECT_EQ(clockText(36 * 3600, 2), QStringLiteral("36:00:00"));
}
