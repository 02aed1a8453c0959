/*
 * Covers the way from desktop entries to a program call. ExecArguments splits an Exec line into
 * arguments, LaunchCall fills the field codes of an Entry with a file, and ApplicationsFor finds
 * the entries that suit a MIME type. The first tests need no files and run over tables of lines;
 * the lookup tests write entries, caches and a mimeapps.list into a temporary folder and pass its
 * subfolders in as XdgFolders, so the applications installed on the machine play no part.
 */
#include "tests/support/QStringPrinter.h"

#include "core/DiskName.h"
#include "platform/DesktopApplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace DesktopApplications;

TEST(DesktopApplicationsTest, ExecIsTokenisedAsTheSpecificationSays)
{
    struct Case {
        const char* exec;
        std::optional<QStringList> expected;
    };
    // Without the C++ escapes the fourth line reads sh -c "echo \"\$HOME\" \`x\` \\": inside
    // quotes a backslash yields the character after it, so $HOME and the backticks arrive as plain
    // text. An empty pair of quotes still makes an argument (a null QString equals an empty one),
    // while a quote left open gives no list at all.
    const Case cases[] = {
        {"gedit %U", QStringList{u"gedit"_qs, u"%U"_qs}},
        {"  a   b\tc ", QStringList{u"a"_qs, u"b"_qs, u"c"_qs}},
        {"\"/opt/my app/run\" --x", QStringList{u"/opt/my app/run"_qs, u"--x"_qs}},
        {"sh -c \"echo \\\"\\$HOME\\\" \\`x\\` \\\\\"", QStringList{u"sh"_qs, u"-c"_qs, u"echo \"$HOME\" `x` \\"_qs}},
        {"app \"\" x", QStringList{u"app"_qs, QString(), u"x"_qs}},
        {"app \"open", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExecArguments(QString::fromUtf8(c.exec)), c.expected) << c.exec;
}

TEST(DesktopApplicationsTest, FieldCodesBecomeWholeArguments)
{
    const QString file = u"/data/a b \"c\" $x;.txt"_qs;
    // A blank becomes %20 and a quote %22, while $ and ; stay as they are.
    const QString url = u"file:///data/a%20b%20%22c%22%20$x;.txt"_qs;
    struct Case {
        const char* exec;
        QStringList expected;
    };
    // One code may give one argument, several or none: %i becomes --icon and the icon's name, %c
    // the entry's name, %k its path, and %d vanishes without leaving an empty argument. The blanks
    // and quotes of a file's name never split it, not even behind --file=.
    const Case cases[] = {
        {"viewer %f", {u"viewer"_qs, file}},
        {"viewer %F", {u"viewer"_qs, file}},
        {"viewer %u", {u"viewer"_qs, url}},
        {"viewer --file=%f", {u"viewer"_qs, u"--file="_qs + file}},
        {"viewer %i %c %k", {u"viewer"_qs, u"--icon"_qs, u"view-icon"_qs, u"My \"Viewer\""_qs, u"/apps/v.desktop"_qs}},
        {"viewer 100%% %d %f", {u"viewer"_qs, u"100%"_qs, file}},
        {"\"/opt/a $b/v\" %f", {u"/opt/a $b/v"_qs, file}},
    };
    for (const Case& c : cases) {
        const Entry entry{u"v.desktop"_qs, u"/apps/v.desktop"_qs, u"My \"Viewer\""_qs, u"view-icon"_qs,
                          QString::fromUtf8(c.exec), {}};
        const std::optional<ProgramCall> call = LaunchCall(entry, file);
        ASSERT_TRUE(call.has_value()) << c.exec;
        EXPECT_EQ(QStringList{call->Program} + call->Arguments, c.expected) << c.exec;
    }
    EXPECT_FALSE(LaunchCall(Entry{{}, {}, {}, {}, u"\"open"_qs, {}}, file).has_value());
}

// A URL field carries the bytes of a name that is no UTF-8, so the program opens this very file.
TEST(DesktopApplicationsTest, UrlFieldKeepsTheNamesBytes)
{
    // The byte e9 followed by a blank is no valid UTF-8. The blank also ends the hex escape; a
    // digit put straight after it would be read as part of the number.
    const QString file = DiskName::toText("/data/caf\xe9 1.txt");
    const Entry entry{u"v.desktop"_qs, u"/apps/v.desktop"_qs, u"V"_qs, QString(), u"viewer %u %f"_qs, {}};
    const std::optional<ProgramCall> call = LaunchCall(entry, file);
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->Arguments, (QStringList{u"file:///data/caf%E9%201.txt"_qs, file}));
}

// Gives each test an empty temporary folder of its own, with "config" for the user's choices and
// "home" and "system" as data folders.
class DesktopLookupTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // A failed ASSERT leaves this helper but not the calling test. The file is closed on return,
    // so its text is on disk before a lookup reads it.
    void write(const QString& relative, const QByteArray& text)
    {
        const QString path = m_dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The id also serves as name and program. The extra text lands in the same group, so it has to
    // consist of whole key lines ending in a newline.
    void app(const QString& dataDir, const QString& id, const QByteArray& extra = {})
    {
        write(dataDir + u"/applications/"_qs + id,
              "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + id.toUtf8() + " %f\n" + extra);
    }
    XdgFolders folders() const
    {
        // The home folder stands before the system one; that order lets its entries win where both
        // hold the same id.
        return {{m_dir.filePath(u"config"_qs)}, {m_dir.filePath(u"home"_qs), m_dir.filePath(u"system"_qs)}};
    }
    QStringList idsFor(const QString& type) const
    {
        QStringList ids;
        for (const Entry& entry : ApplicationsFor(type, folders()))
            ids << entry.Id;
        return ids;
    }
    QTemporaryDir m_dir;
};

TEST_F(DesktopLookupTest, DefaultsFirstThenAssociationsWithoutRemovedOnes)
{
    app(u"system"_qs, u"editor.desktop"_qs);
    app(u"system"_qs, u"viewer.desktop"_qs);
    app(u"system"_qs, u"unwanted.desktop"_qs);
    app(u"system"_qs, u"hidden.desktop"_qs, "Hidden=true\n");
    app(u"home"_qs, u"mine.desktop"_qs, "MimeType=text/plain;\n");  // no cache here: its own key counts
    write(u"system/applications/mimeinfo.cache"_qs,
          "[MIME Cache]\ntext/plain=editor.desktop;unwanted.desktop;hidden.desktop;missing.desktop;\n"
          "image/png=viewer.desktop;\n");
    write(u"config/mimeapps.list"_qs, "[Default Applications]\ntext/plain=viewer.desktop\n"
                                      "[Removed Associations]\ntext/plain=unwanted.desktop;\n");
    // Traced: viewer is the default and comes first, mine follows from the home folder, then
    // editor from the system cache. Of the other cached ids, unwanted is removed by mimeapps.list,
    // hidden says Hidden=true and missing has no entry file.
    EXPECT_EQ(idsFor(u"text/plain"_qs), (QStringList{u"viewer.desktop"_qs, u"mine.desktop"_qs, u"editor.desktop"_qs}));
    // A C source is text/plain too: the parent type's applications follow.
    EXPECT_EQ(idsFor(u"text/x-csrc"_qs), idsFor(u"text/plain"_qs));
    EXPECT_EQ(idsFor(u"image/png"_qs), QStringList{u"viewer.desktop"_qs});
    EXPECT_EQ(idsFor(u"application/x-nothing"_qs), QStringList());
}

TEST_F(DesktopLookupTest, TheHomeEntryHidesTheSystemOneOfItsId)
{
    app(u"system"_qs, u"editor.desktop"_qs, "MimeType=text/plain;\n");
    write(u"home/applications/editor.desktop"_qs,
          "[Desktop Entry]\nType=Application\nName=Mine\nExec=my-editor %F\nMimeType=text/plain;\n");
    const std::vector<Entry> found = ApplicationsFor(u"text/plain"_qs, folders());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Name, u"Mine"_qs);
    EXPECT_EQ(found[0].Exec, u"my-editor %F"_qs);
}

}  // namespace
