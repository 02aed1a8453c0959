/*
 * Checks how ProgramTemplate::CompareCall turns a command template and two file paths into a
 * program with its arguments. The first test compares the resulting lists for a table of
 * templates. The second starts a real script from such a call and reads back what it received, so
 * it also covers the step from the list to the running program.
 */
#include "tests/support/QStringPrinter.h"

#include "platform/ProgramTemplate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(ProgramTemplateTest, EachPlaceholderStaysInsideItsArgument)
{
    struct Case {
        const char* commandTemplate;
        const char* first;
        const char* second;
        QStringList expected;  // the program first
    };
    // %1 and %2 are the two paths, %3 and %4 their folders, %5 and %6 their file names: "/a b/x
    // y.txt" gives "/a b" for %3 and "x y.txt" for %5. Text filled in is not searched again, so
    // the %2 inside a path stays. An unknown %7 stays too, and %% is no escape: "%%1" keeps its
    // first percent sign and becomes "%/a/x".
    const Case cases[] = {
        {"meld %1 %2", "/a b/x.txt", "/c/y.txt", {u"meld"_qs, u"/a b/x.txt"_qs, u"/c/y.txt"_qs}},
        {"\"/opt/my diff/diff\" \"%1\" \"%2\"", "/a/x", "/b/y", {u"/opt/my diff/diff"_qs, u"/a/x"_qs, u"/b/y"_qs}},
        {"diff %1 %2", "/a/\"; rm -rf ~; \"", "/b/$(reboot)", {u"diff"_qs, u"/a/\"; rm -rf ~; \""_qs, u"/b/$(reboot)"_qs}},
        {"diff %1;%2", "/a/x", "/b/y", {u"diff"_qs, u"/a/x;/b/y"_qs}},
        {"diff %1 %2", "/a/%2 and %5", "/b/y", {u"diff"_qs, u"/a/%2 and %5"_qs, u"/b/y"_qs}},
        {"tool %3 %4 %5 %6", "/a b/x y.txt", "/c/z.txt", {u"tool"_qs, u"/a b"_qs, u"/c"_qs, u"x y.txt"_qs, u"z.txt"_qs}},
        {"tool --left=%1 %7 %%1", "/a/x", "/b/y", {u"tool"_qs, u"--left=/a/x"_qs, u"%7"_qs, u"%/a/x"_qs}},
    };
    for (const Case& c : cases) {
        const std::optional<ProgramCall> call = ProgramTemplate::CompareCall(
            QString::fromUtf8(c.commandTemplate), QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        ASSERT_TRUE(call.has_value()) << c.commandTemplate;
        EXPECT_EQ(QStringList{call->Program} + call->Arguments, c.expected) << c.commandTemplate;
    }
    EXPECT_FALSE(ProgramTemplate::CompareCall(u"   "_qs, u"/a"_qs, u"/b"_qs).has_value());
    EXPECT_FALSE(ProgramTemplate::CompareCall(QString(), u"/a"_qs, u"/b"_qs).has_value());
}

// A real program started from a template: every argument arrives whole.
TEST(ProgramTemplateTest, RealProgramGetsEachArgumentWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(u"record args.sh"_qs);
    const QString output = dir.filePath(u"args.txt"_qs);
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script collects its arguments, one to a line, in a temporary file and renames that
        // to args.txt at the end, so the file is whole as soon as it exists.
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out.tmp\"; mv \"$0.out.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    const QString first = dir.filePath(u"a b \"q\" $(x) ;%2.txt"_qs);
    const QString second = dir.filePath(u"c.txt"_qs);
    // The script's own path contains a blank, so the template has to quote it.
    const std::optional<ProgramCall> call =
        ProgramTemplate::CompareCall(u'"' + script + u"\" %1 %2 %3 %5"_qs, first, second);
    ASSERT_TRUE(call.has_value());
    ASSERT_TRUE(QProcess::startDetached(call->Program, call->Arguments));
    // A detached program cannot be waited for, so the test looks for its output for up to 200
    // times 20 ms, about 4 seconds.
    for (int i = 0; i < 200 && !QFile::exists(output); ++i)
        QThread::msleep(20);
    QFile result(output);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(result.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{first, second, dir.path(), u"a b \"q\" $(x) ;%2.txt"_qs}));
}

}  // namespace
