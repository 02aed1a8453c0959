/*
 * Runs the three command line functions over tables of inputs: one rebuilds a single line from
 * split arguments, one parses such a line into a search request, one judges profile names. The
 * quoted form that the first table expects, as in -s13 "/a" "/b", is a form the parser reads in
 * the second.
 */
#include "setup/CommandLine.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace CommandLine;

// Arguments without a leading dash get quotes, so that a path with a blank stays one item. For -p:
// the quotes go around the name alone and are not doubled, and the --gtest_filter argument is
// dropped.
TEST(CommandLineText, RebuildsTheLineTheShellSplit)
{
    struct Case {
        QStringList arguments;
        QString line;
    };
    const Case cases[] = {
        {{}, QString()},
        {{QStringLiteral("-RESTART")}, QStringLiteral("-RESTART")},
        {{QStringLiteral("/home/a b")}, QStringLiteral("\"/home/a b\"")},
        {{QStringLiteral("-s13"), QStringLiteral("/a"), QStringLiteral("/b")}, QStringLiteral("-s13 \"/a\" \"/b\"")},
        {{QStringLiteral("-p:Fotos"), QStringLiteral("/a")}, QStringLiteral("-p:\"Fotos\" \"/a\"")},
        {{QStringLiteral("-p:\"Fotos\"")}, QStringLiteral("-p:\"Fotos\"")},
        {{QStringLiteral("--gtest_filter=x"), QStringLiteral("/a")}, QStringLiteral("\"/a\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLineText(c.arguments), c.line) << c.arguments.join(u'|').toStdString();
}

TEST(CommandLineParse, FollowsTheGrammar)
{
    using Criteria = std::optional<SearchCriteria>;
    struct Case {
        QString line;
        bool starts;
        Criteria criteria;
        std::optional<QString> profile;
        QStringList folders;
    };
    // Digit n after -s turns on the nth of the eight criteria, so 13 sets the first and the third.
    // The 0 and 9 in -s09 and the x in -s1x3 set nothing.
    const SearchCriteria nameAndSize{1, 0, 1, 0, 0, 0, 0, 0};
    const SearchCriteria nameOnly{1, 0, 0, 0, 0, 0, 0, 0};
    const SearchCriteria contentOnly{0, 0, 0, 1, 0, 0, 0, 0};
    // A lone -s13 names no folder and yields no criteria either, while a lone -p:"Fotos" is both
    // the profile and a folder entry. Text after an unclosed quote is lost: "/a" "/b gives /a.
    const Case cases[] = {
        {QString(), false, {}, {}, {}},
        {QStringLiteral("-TLMODUS"), false, {}, {}, {}},
        {QStringLiteral("-RESTART"), false, {}, {}, {}},
        {QStringLiteral("-s13 \"/d/A\" \"/d/B\""), true, nameAndSize, {}, {QStringLiteral("/d/A"), QStringLiteral("/d/B")}},
        {QStringLiteral("-s13"), true, {}, {}, {}},
        {QStringLiteral("-s09 /d/A"), true, nameOnly, {}, {QStringLiteral("/d/A")}},
        {QStringLiteral("-s1x3 /d/A b"), true, nameAndSize, {}, {QStringLiteral("/d/A b")}},
        {QStringLiteral("-p:\"Fotos\""), true, {}, QStringLiteral("Fotos"), {QStringLiteral("-p:\"Fotos\"")}},
        {QStringLiteral("-s4 -p:\"Fotos\" \"/d/A\""), true, contentOnly, QStringLiteral("Fotos"), {QStringLiteral("/d/A")}},
        {QStringLiteral("-p:\"unclosed"), true, {}, {}, {}},
        {QStringLiteral("/home/bare folder"), true, {}, {}, {QStringLiteral("/home/bare folder")}},
        {QStringLiteral("\"/a\" \"/b"), true, {}, {}, {QStringLiteral("/a")}},
        {QStringLiteral("-sx /a"), true, {}, {}, {QStringLiteral("/a")}},
    };
    for (const Case& c : cases) {
        const Request request = Parse(c.line);
        EXPECT_EQ(request.StartsSearch, c.starts) << c.line.toStdString();
        EXPECT_EQ(request.Criteria, c.criteria) << c.line.toStdString();
        EXPECT_EQ(request.Profile, c.profile) << c.line.toStdString();
        EXPECT_EQ(request.Folders, c.folders) << c.line.toStdString();
    }
}

TEST(CommandLineProfileName, RefusesEverythingButAPlainName)
{
    // A dot inside a name passes, but .. and path separators do not, since a profile name must not
    // act as a path.
    for (const char* good : {"Fotos", "Backup 2026", "a.b"})
        EXPECT_TRUE(IsValidProfileName(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", " ", "../config", "..", "sub/name", "/etc/passwd", "a\\b", "c:name", "a|b"})
        EXPECT_FALSE(IsValidProfileName(QString::fromUtf8(bad))) << bad;
}
