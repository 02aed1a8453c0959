/*
 * Expands subfolder patterns against a fixed clock, 7 March 2026 at 09:05:04, and a fake
 * environment, so that expected strings are exact on any machine. The table walks through
 * variables, date pictures, quoted text and backslash escapes.
 */
#include "tests/support/QStringPrinter.h"

#include "actions/SubfolderPattern.h"

#include <gtest/gtest.h>

namespace {

QString expand(const QString& pattern, const QString& user)
{
    // USERNAME is matched in any case, HOME exactly. Other names give a null string, which is why
    // %UNSET% comes out as written.
    const auto environment = [user](const QString& name) {
        if (name.compare(u"USERNAME"_qs, Qt::CaseInsensitive) == 0)
            return user;
        return name == u"HOME"_qs ? u"/home/x"_qs : QString();
    };
    return ExpandedSubfolderPattern(pattern, environment, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)));
}

TEST(SubfolderPatternTest, ExpandsTokensInOnePass)
{
    struct Case {
        const char* pattern;
        const char* user;
        const char* expected;
    };
    // The picture mm means minutes right after an hour, otherwise the month: "hh-mm" gives 09-05,
    // but in "dd-mm hh dd mm" the last mm follows dd and gives 03.
    const Case cases[] = {
        {"\"%USERNAME%\\\"YYYY-MM-DD HH-NN-SS", "anna", "anna/2026-03-07 09-05-04"},
        // A user name of date letters stays as it is, quoted or not: a value is never a picture.
        {"\"%USERNAME%\\\"YYYY-MM-DD HH-NN-SS", "dm", "dm/2026-03-07 09-05-04"},
        {"%USERNAME%_yy", "dm", "dm_26"},
        {"%USERNAME%_yy", "%HOME%", "%HOME%_26"},
        {"dm", "", "73"},
        {"d.m.yyyy h:n:s", "", "7.3.2026 9:5:4"},
        {"hhmm", "", "0905"},
        {"hh-mm", "", "09-05"},
        {"dd-mm hh dd mm", "", "07-03 09 07 03"},
        {"\\d\\m \"yyyy\" x", "", "dm yyyy x"},
        {"\"open quote yy", "", "open quote yy"},
        {"%UNSET%", "", "%UNSET%"},
        {"%HOME%%", "", "/home/x%"},
        {"100% yy", "", "100% 26"},
        {"y", "", "y"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(QString::fromUtf8(c.pattern), QString::fromUtf8(c.user)), QString::fromUtf8(c.expected))
            << c.pattern;
}

}  // namespace
