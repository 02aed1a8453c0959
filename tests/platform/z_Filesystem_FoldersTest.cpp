/*
 * Checks creating, deleting and inspecting folders on real files inside a temporary folder. The
 * fixture gives each of its tests a fresh one, MakeOutside and MakeTree fill it, and the test then
 * compares the return value, the message text and what is left on disk. Messages come back through
 * a string passed by reference; delete failures add one piece per folder with the errno number,
 * its wording and the path. Tests that need a mount, an ordinary user or a second file system skip
 * themselves where that is not available.
 */
#include "FsTestSupport.h"

#include "platform/z_Filesystem.h"

#include <QDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace z_Filesystem;
using namespace fs_test;

namespace {

class FolderPrimitives : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A tree of everything that must go: read-only file, dotfile, read-only folder with content,
    // links to an outside file and an outside folder.
    void MakeTree(const QString& top)
    {
        // Order matters here: content goes in first and the modes are tightened afterwards, from
        // the inside out. Mode 0300 on "deeper" forbids listing it and 0555 on "locked" forbids
        // removing entries, so an ordinary user can delete the tree only after widening both
        // modes.
        MakeDir(top);
        WriteFile(top + "/readonly.txt");
        SetMode(top + "/readonly.txt", 0444);
        WriteFile(top + "/.hidden");
        MakeDir(top + "/locked");
        MakeDir(top + "/locked/deeper");
        WriteFile(top + "/locked/deeper/file");
        SetMode(top + "/locked/deeper", 0300);
        SetMode(top + "/locked", 0555);
        // A symbolic link may be made before its target exists, so MakeTree can run before or
        // after MakeOutside.
        Symlink(Path("outside/sentinel"), top + "/file-link");
        Symlink(Path("outside"), top + "/folder-link");
    }

    void MakeOutside()
    {
        MakeDir(Path("outside"));
        WriteFile(Path("outside/sentinel"), "keep me");
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(FolderPrimitives, DeletesATreeButNothingItLinksTo)
{
    MakeOutside();
    MakeTree(Path("tree"));
    QString text;
    EXPECT_NE(xDeleteFolder(Path("tree"), text), 0);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(Exists(Path("tree")));
    EXPECT_TRUE(Exists(Path("outside/sentinel")));
    // Size 7 is the length of "keep me": the file behind the link was neither removed nor
    // truncated.
    EXPECT_EQ(LStat(Path("outside/sentinel")).st_size, 7);
}

TEST_F(FolderPrimitives, ALinkAsTheTopFolderGoesAloneItsTargetStays)
{
    MakeOutside();
    // With a trailing slash, path lookup would normally follow the link into "outside". The link
    // is made anew in each pass because the pass before has deleted it.
    for (const QString& given : {Path("top-link"), Path("top-link") + "/"}) {
        Symlink(Path("outside"), Path("top-link"));
        QString text;
        EXPECT_NE(xDeleteFolderR(given, text), 0) << given.toStdString();
        EXPECT_EQ(text, "");
        EXPECT_FALSE(Exists(Path("top-link")));
        EXPECT_TRUE(Exists(Path("outside/sentinel")));
    }
}

TEST_F(FolderPrimitives, MissingFolderCountsAsDeleted)
{
    // The old text shows that xDeleteFolder empties the string itself. For the same missing path
    // xDeleteFolderR returns 0 and reports errno 2, so it is the outer function that turns "not
    // there" into success.
    QString text = QStringLiteral("earlier");
    EXPECT_EQ(xDeleteFolder(Path("missing"), text), 1);
    EXPECT_EQ(text, "");
    text.clear();
    EXPECT_EQ(xDeleteFolderR(Path("missing"), text), 0);
    EXPECT_EQ(text, "xDeleteFolderR: #2 - No such file or directory(" + Path("missing") + ") ");
}

TEST_F(FolderPrimitives, AnotherMountIsNeverEntered)
{
    MakeDir(Path("tree"));
    MakeDir(Path("tree/sub"));
    MakeDir(Path("tree/sub/mnt"));
    WriteFile(Path("tree/sub/file"));
    // Mounting needs privileges that an ordinary test run lacks, so a refusal skips the test
    // instead of failing it.
    if (mount("tmpfs", Native(Path("tree/sub/mnt")).constData(), "tmpfs", 0, nullptr) != 0)
        GTEST_SKIP() << "cannot mount here";
    WriteFile(Path("tree/sub/mnt/on-the-mount"));

    QString text;
    EXPECT_EQ(xDeleteFolder(Path("tree"), text), 0);
    // Must be read before umount, because the file lives on the tmpfs and is out of reach once
    // that is detached. The check itself waits until after the unmount.
    const bool survived = Exists(Path("tree/sub/mnt/on-the-mount"));
    umount(Native(Path("tree/sub/mnt")).constData());
    EXPECT_TRUE(survived);
    // Deletion carries on past the failure: the file beside the mount point is gone, although
    // "sub" has to stay. The busy mount point (16) then makes each folder above it fail as not
    // empty (39).
    EXPECT_FALSE(Exists(Path("tree/sub/file")));
    // Pieces in the order the failures happen: depth first.
    EXPECT_EQ(text, "xDeleteFolderR: #16 - Device or resource busy(" + Path("tree/sub/mnt") +
                        ") xDeleteFolderR: #39 - Directory not empty(" + Path("tree/sub") +
                        ") xDeleteFolderR: #39 - Directory not empty(" + Path("tree") + ") ");
}

TEST_F(FolderPrimitives, FailurePiecesForAFolderThatCannotGo)
{
    // Root passes the permission checks this test depends on.
    if (RunningAsRoot())
        GTEST_SKIP() << "root may delete in any folder";
    MakeDir(Path("parent"));
    MakeTree(Path("parent/tree"));
    MakeOutside();
    // Without write permission on "parent", the entry "tree" cannot be removed from it, while
    // everything inside "tree" still can. That is why exactly one piece is expected and the folder
    // is left empty.
    SetMode(Path("parent"), 0555);
    QString text;
    EXPECT_EQ(xDeleteFolder(Path("parent/tree"), text), 0);
    // Write access comes back so that the temporary folder can be cleaned up.
    SetMode(Path("parent"), 0755);
    EXPECT_EQ(text, "xDeleteFolderR: #13 - Permission denied(" + Path("parent/tree") + ") ");
    EXPECT_EQ(QDir(Path("parent/tree")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(FolderPrimitives, RemoveDirectoryForceKeepsTheModeOfAFolderThatStays)
{
    MakeDir(Path("full"));
    WriteFile(Path("full/file"));
    // The folder is both read-only and not empty. Removal has to fail, and any widening of the
    // mode on the way must be undone; the mask 07777 cuts the file type bits out of st_mode.
    SetMode(Path("full"), 0555);
    EXPECT_EQ(RemoveDirectoryForce_W(Path("full")), 0);
    EXPECT_EQ(LStat(Path("full")).st_mode & 07777, 0555u);
    SetMode(Path("full"), 0755);
    MakeDir(Path("empty"), 0555);
    EXPECT_NE(RemoveDirectoryForce(Path("empty")), 0);
    EXPECT_FALSE(Exists(Path("empty")));
}

TEST_F(FolderPrimitives, CreatePathTable)
{
    QString text;
    EXPECT_EQ(xCreatePath_W(Path("a/b/c"), text), 1);
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    // A path that already exists is a success here, unlike in xCreateDirectory. Trailing and
    // doubled slashes are accepted as well.
    EXPECT_EQ(xCreatePath_W(Path("a/b/c/"), text), 1);
    EXPECT_EQ(xCreatePath(Path("a//b/d"), text), 1);
    EXPECT_TRUE(QFileInfo(Path("a/b/d")).isDir());
    EXPECT_EQ(text, "");

    EXPECT_EQ(xCreatePath_W(QStringLiteral("relative/path"), text), 0);
    EXPECT_EQ(text, "Der Ordnerpfad 'relative/path' ist ungültig und kann nicht erstellt werden!");

    // Cleared because the root case is expected to return 0 without a message, which the text left
    // from the relative path would hide.
    text.clear();
    EXPECT_EQ(xCreatePath_W(QStringLiteral("/"), text), 0);
    EXPECT_EQ(text, "");

    // A regular file in the middle of the path gives errno 20; this message carries no function
    // name and no path.
    WriteFile(Path("file"));
    EXPECT_EQ(xCreatePath_W(Path("file/sub"), text), 0);
    EXPECT_EQ(text, "#20 - Not a directory");
}

TEST_F(FolderPrimitives, CreateDirectoryWithTemplateKeepsOwnerAccess)
{
    EXPECT_NE(xCreateDirectory(Path("plain")), 0);
    EXPECT_EQ(xCreateDirectory(Path("plain")), 0) << "an existing folder is a failure";

    // The new folder takes the template's mode with the owner bits added: 0551 | 0700 = 0751.
    // Without the owner's write bit, an ordinary user could not create the file below.
    MakeDir(Path("template"), 0551);
    EXPECT_NE(xCreateDirectory_W(Path("copy"), Path("template")), 0);
    EXPECT_EQ(LStat(Path("copy")).st_mode & 07777, 0751u);
    WriteFile(Path("copy/file-into-it"));
}

TEST(FolderPathParts, GetPathAndParentFolder)
{
    // The result is what stands before the last slash, so "/file" gives an empty string and
    // "/a/b/" only loses its slash. A backslash does not separate: "a\b/c" gives "a\b".
    const std::pair<const char*, const char*> paths[] = {
        {"/a/b/file", "/a/b"}, {"/file", ""}, {"file", ""}, {"/a/b/", "/a/b"}, {"a\\b/c", "a\\b"}};
    for (const auto& [path, expected] : paths)
        EXPECT_EQ(xGetPath(QString::fromUtf8(path)).toStdString(), expected) << path;

    // Here a trailing slash does not count as a level, so "/a/b/" and "/a/b" share the parent
    // "/a". A top-level folder has the parent "/", while the root itself has none.
    const std::pair<const char*, const char*> parents[] = {
        {"/a/b/", "/a"}, {"/a/b", "/a"}, {"/a", "/"}, {"/", ""}, {"ab/c", "ab"}, {"a", ""}, {"", ""}};
    for (const auto& [path, expected] : parents)
        EXPECT_EQ(xGetParentFolder(QString::fromUtf8(path)).toStdString(), expected) << path;
}

TEST_F(FolderPrimitives, ExistenceAndEmptiness)
{
    WriteFile(Path("file"));
    EXPECT_TRUE(xExistFolder_W(m_dir.path()));
    EXPECT_TRUE(xExistFolder(m_dir.path() + "/"));
    EXPECT_TRUE(xExistFolder_W(Path("file"))) << "a file of that name counts";
    EXPECT_FALSE(xExistFolder_W(Path("missing")));
    EXPECT_FALSE(xExistFolder_W(QString()));

    // A missing folder counts as empty, so a true result does not prove that the folder exists.
    EXPECT_TRUE(xDirEmpty_W(Path("missing")));
    MakeDir(Path("empty"));
    EXPECT_TRUE(xDirEmpty_W(Path("empty")));
    MakeDir(Path("holds-folder"));
    MakeDir(Path("holds-folder/sub"));
    EXPECT_FALSE(xDirEmpty_W(Path("holds-folder")));
    MakeDir(Path("holds-dotfile"));
    WriteFile(Path("holds-dotfile/.x"));
    EXPECT_FALSE(xDirEmpty_W(Path("holds-dotfile")));
}

TEST_F(FolderPrimitives, VolumeSerialIsTheFilesOwnDevice)
{
    WriteFile(Path("one"));
    WriteFile(Path("two"));
    const int32_t serial = xGetVolumeSerialNumber(Path("one"));
    // 0 is the answer for a missing file, so a real serial has to differ from it.
    EXPECT_NE(serial, 0);
    EXPECT_EQ(serial, xGetVolumeSerialNumber(Path("two")));
    FindData data;
    ASSERT_TRUE(FindDataOfPath(Path("one"), data));
    EXPECT_EQ(xGetVolumeSerialNumber(data), serial);
    EXPECT_EQ(xGetVolumeSerialNumber(Path("missing")), 0);

    // Without a second file system there is nothing to compare with, and the last check is
    // skipped.
    QString other;
    if (!OtherFileSystem(m_dir.path(), other))
        GTEST_SKIP() << "only one file system available";
    EXPECT_NE(xGetVolumeSerialNumber(other), serial);
}
