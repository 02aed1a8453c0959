#include "core/ValueText.h"

#include <gtest/gtest.h>

TEST(ValueText, TextFormsUnderExplicitLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QVariant value;
        QLocale locale;
        QString expected;
    } const cases[] = {
        {QVariant(), german, ""},
        {QVariant(42), german, "42"},
        {QVariant(-7LL), english, "-7"},
        {QVariant(2.5), german, "2,5"},
        {QVariant(2.5), english, "2.5"},
        {QVariant(3.0), german, "3"},
        {QVariant(true), german, "True"},
        {QVariant(false), english, "False"},
        {QVariant(QStringLiteral("a, b")), german, "a, b"},
        {QVariant(QDateTime(QDate(2026, 12, 19), QTime(0, 0))), german, "19.12.26"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(c.value, c.locale), c.expected) << c.value.toString().toStdString();
}
