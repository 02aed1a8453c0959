/*
 * Checks the path rules behind the source folder list: resolving a path, finding two checked rows
 * that would cover the same files, picking folders out of pasted text and building a compare
 * command. The folder tests work on a temporary tree because links, mounts and file systems only
 * show on a disk; the last two work on strings alone. FindOverlap gives the indices of two
 * overlapping rows, or nothing.
 */
#include "setup/SourceFolderPaths.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace SourceFolderPaths;

namespace {

// A folder tree: data/sub, data2, and "alias" a link to data.
class SourceFolderPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data/sub")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data2")));
        ASSERT_TRUE(QFile::link(path("data"), path("alias")));
    }
    QString path(const QString& name) const { return root.filePath(name); }

    QTemporaryDir root;
};

// Makes a checked folder row; rows that are not checked do not take part in the overlap test.
SourceFolderRow Folder(const QString& path, bool subfolders)
{
    return {path, true, subfolders, SourceFolderFolder};
}

bool Overlaps(const SourceFolderRow& a, const SourceFolderRow& b)
{
    return FindOverlap({a, b}).has_value();
}

}  // namespace

// Two rows overlap if they are the same folder, or if one lies inside the other and the outer one
// has subfolders on. The flag of the inner row and the order of the two make no difference.
TEST_F(SourceFolderPathsTest, OverlapOfTwoCheckedRows)
{
    struct Case {
        const char* name;
        QString a;
        bool aSubfolders;
        QString b;
        bool bSubfolders;
        bool overlap;
    };
    // Paths are compared after resolving, so the link and "data/sub/.." both count as data.
    // "data2" begins with the text "data" but is a neighbour, which a plain prefix comparison
    // would get wrong.
    const Case cases[] = {
        {"equal", path("data"), false, path("data"), false, true},
        {"inside, outer with subfolders", path("data"), true, path("data/sub"), false, true},
        {"inside, outer without subfolders", path("data"), false, path("data/sub"), true, false},
        {"outer second", path("data/sub"), false, path("data"), true, true},
        {"trailing separator", path("data") + u'/', true, path("data/sub"), false, true},
        {"same folder, trailing separator", path("data") + u'/', false, path("data"), false, true},
        {"neighbour with a longer name", path("data"), true, path("data2"), true, false},
        {"link alias of the same folder", path("alias"), false, path("data"), false, true},
        {"inside through a link alias", path("alias"), true, path("data/sub"), false, true},
        {"case counts", path("data"), true, path("DATA/sub"), false, false},
        {"dot segments", path("data/sub/.."), true, path("data/sub"), false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Overlaps(Folder(c.a, c.aSubfolders), Folder(c.b, c.bSubfolders)), c.overlap) << c.name;
}

TEST_F(SourceFolderPathsTest, OnlyCheckedRowsCountAndThePairIsReportedInOrder)
{
    std::vector<SourceFolderRow> rows{Folder(path("data2"), true), Folder(path("data"), true),
                                      Folder(path("data/sub"), true)};
    // Without "data" the remaining rows, data2 and data/sub, have nothing in common. Once it is
    // checked again, row 1 holds row 2 and the pair is {1, 2}.
    rows[1].Included = false;
    EXPECT_EQ(FindOverlap(rows), std::nullopt);
    rows[1].Included = true;
    EXPECT_EQ(FindOverlap(rows), (std::pair<size_t, size_t>{1, 2}));
}

TEST_F(SourceFolderPathsTest, ADriveRowHoldsItsOwnFileSystemWhateverItsFlag)
{
    // The mount point of the temporary folder's file system stands in for a drive.
    const auto device = [](const QString& folder) {
        struct stat st {};
        return ::stat(QFile::encodeName(folder).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
    };
    QString mountPoint = QDir(path("data")).canonicalPath();
    // Climbs until the parent is on another file system. If "/tmp" is a mount of its own, a folder
    // below it leads to "/tmp"; otherwise the climb goes on to "/", which needs its own stop
    // because it is its own parent.
    while (mountPoint != u'/' && device(QFileInfo(mountPoint).path()) == device(mountPoint))
        mountPoint = QFileInfo(mountPoint).path();
    // Subfolders are off on purpose: a drive row covers its file system all the same.
    SourceFolderRow drive{mountPoint, true, false, SourceFolderDrive};
    EXPECT_TRUE(Overlaps(drive, Folder(path("data"), false)));
    EXPECT_TRUE(Overlaps(Folder(path("data/sub"), true), drive)) << "in either order";
    EXPECT_FALSE(Overlaps({mountPoint, true, false, SourceFolderFolder}, Folder(path("data"), false)))
        << "a folder row without subfolders holds nothing below it";
    // If the climb ended at "/", the data folder is on the root file system and the drive row for
    // "/" would rightly overlap it.
    if (mountPoint != u'/') {
        EXPECT_FALSE(Overlaps({QStringLiteral("/"), true, false, SourceFolderDrive}, Folder(path("data"), false)))
            << "a drive row holds nothing of another file system mounted below it";
    }
}

TEST_F(SourceFolderPathsTest, ABindMountOfAFolderOverlapsIt)
{
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("mounted")));
    // A bind mount needs special rights, so the test is skipped where the system refuses one.
    if (::mount(QFile::encodeName(path("data")).constData(), QFile::encodeName(path("mounted")).constData(), nullptr,
                MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mounts here";
    // A bind mount is not a link, so resolving the path does not lead back to data; the overlap
    // has to be found in another way. A failed EXPECT lets the test run on to the unmount, which
    // must come before the temporary tree is deleted.
    EXPECT_TRUE(Overlaps(Folder(path("mounted"), false), Folder(path("data"), false)));
    EXPECT_TRUE(Overlaps(Folder(path("mounted"), true), Folder(path("data/sub"), false)));
    EXPECT_FALSE(Overlaps(Folder(path("mounted"), false), Folder(path("data2"), false)));
    ::umount2(QFile::encodeName(path("mounted")).constData(), MNT_DETACH);
}

// Tokens and "~" are expanded first, then an existing folder is resolved through its links. A
// folder that does not exist is only tidied, so "/no/such//folder/" loses the double and the last
// separator, and a blank path gives an empty string.
TEST_F(SourceFolderPathsTest, NormalisedFolderExpandsTokensAndResolvesWhatExists)
{
    qputenv("ZX_TEST_FOLDER", QFile::encodeName(path("data")));
    const QString canonical = QDir(path("data")).canonicalPath();
    EXPECT_EQ(NormalisedFolder(QStringLiteral("%ZX_TEST_FOLDER%/sub/")), canonical + QStringLiteral("/sub"));
    EXPECT_EQ(NormalisedFolder(path("alias")), canonical);
    EXPECT_EQ(NormalisedFolder(QStringLiteral("~/")), QDir::home().canonicalPath());
    EXPECT_EQ(NormalisedFolder(QStringLiteral("%temp%")), QDir(QDir::tempPath()).canonicalPath());
    EXPECT_EQ(NormalisedFolder(QStringLiteral("/no/such//folder/")), QStringLiteral("/no/such/folder"));
    EXPECT_EQ(NormalisedFolder(QStringLiteral("  ")), QString());
    // A key ends in exactly one separator, also for "/". This way "data/" is not the beginning of
    // "data2/".
    EXPECT_EQ(FolderKey(path("data") + u'/'), canonical + u'/');
    EXPECT_EQ(FolderKey(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_TRUE(FolderExists(QStringLiteral("%ZX_TEST_FOLDER%")));
    EXPECT_FALSE(FolderExists(path("missing")));
    // The second argument lists mount points that count as existing without being found on disk.
    EXPECT_TRUE(FolderExists(path("missing"), {path("missing")})) << "a listed mount point exists";
    qunsetenv("ZX_TEST_FOLDER");
}

TEST(SourceFolderPastedFolders, TakesFolderLinesOnly)
{
    // Blanks around a line are cut and the file URL is decoded to "/srv/a b". "Daten", the lone
    // "/", the empty line and the web address are dropped, while "~" and "%HOME%" stay as they
    // are.
    const QString text = QStringLiteral("  /daten/fotos  \r\n/musik\nDaten\n/\n~/Bilder\r\n"
                                        "file:///srv/a%20b\n%HOME%/x\n\nhttp://example.org/\n");
    EXPECT_EQ(PastedFolders(text), (QStringList{QStringLiteral("/daten/fotos"), QStringLiteral("/musik"),
                                                QStringLiteral("~/Bilder"), QStringLiteral("/srv/a b"),
                                                QStringLiteral("%HOME%/x")}));
}

TEST(SourceFolderCompareCommand, SplitsBackIntoProgramAndArguments)
{
    // A blank or a quotation mark in the program path must survive splitCommand as part of one
    // argument, with the two placeholders following as arguments of their own.
    for (const QString& program : {QStringLiteral("/usr/bin/meld"), QStringLiteral("/opt/My Tools/diff tool"),
                                   QStringLiteral("/opt/odd\"name")}) {
        const QString command = CompareCommand(program);
        EXPECT_TRUE(command.endsWith(QStringLiteral(" %1 %2"))) << command.toStdString();
        EXPECT_EQ(QProcess::splitCommand(command),
                  (QStringList{program, QStringLiteral("%1"), QStringLiteral("%2")}))
            << command.toStdString();
    }
    // A path without such characters is written without quotation marks.
    EXPECT_EQ(CompareCommand(QStringLiteral("/usr/bin/meld")), QStringLiteral("/usr/bin/meld %1 %2"));
}
