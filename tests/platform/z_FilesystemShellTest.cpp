/*
 * Runs the shell-style file operations on real temporary folders: temporary names, error texts,
 * trailing slashes, drive roots, and deletion either for good or into the freedesktop.org trash.
 * The trash tests redirect the data home with ScopedDataHome before they delete, then read back
 * the moved item under Trash/files and its record under Trash/info. A failed deletion returns an
 * errno value combined with ShErrnoFlag, and xGetErrorTextFromSH turns both these and the shell's
 * own codes into words.
 */
#include "platform/FreedesktopTrash.h"
#include "platform/z_FilesystemShell.h"
#include "tests/support/ScopedXdgFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteFile(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the test that called it, so that test goes on
    // and fails at a later check.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with non-empty content also proves
    // that the file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ShellTempFileName, TickLetterDigitAndExtension)
{
    // The parts follow each other without separators: tick 345, letter K, digit 7, then a dot and
    // the extension. A negative tick loses its sign.
    EXPECT_EQ(z_Filesystem::TempFileNameFromParts(345, u'K', 7, u"log"_qs), u"345K7.log");
    EXPECT_EQ(z_Filesystem::TempFileNameFromParts(-345, u'K', 7, u"log"_qs), u"345K7.log");
    // The one tick whose absolute value does not fit in 32 bits.
    EXPECT_EQ(z_Filesystem::TempFileNameFromParts(INT32_MIN, u'A', 1, u"log"_qs), u"2147483648A1.log");
}

TEST(ShellTempFileName, ReadsTheClockAndDrawsAFixedLetterAndDigit)
{
    const QString first = z_Filesystem::xGetTempFileNameFromTickCount(u"log"_qs);
    const QString second = z_Filesystem::xGetTempFileNameFromTickCount(u"log"_qs);
    // The tick cannot be predicted, so only the shape is checked: digits, one capital letter, a
    // digit from 1 to 9 and the extension.
    const QRegularExpression shape(u"^\\d+[A-Z][1-9]\\.log$"_qs);
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    // Letter and digit come from fixed seeds; only the tick varies.
    EXPECT_EQ(first.right(6), second.right(6));
}

TEST(ShellErrorText, TableCodesNumbersAndUnknownCodes)
{
    using z_Filesystem::xGetErrorTextFromSH;
    // Codes are looked up by their hexadecimal value but printed in decimal, so 0x7C appears as
    // 124.
    EXPECT_EQ(xGetErrorTextFromSH(0x7C, true), u"124 - The path in the source or destination or both was invalid.");
    EXPECT_EQ(xGetErrorTextFromSH(0x7C, false), u"The path in the source or destination or both was invalid.");
    EXPECT_EQ(xGetErrorTextFromSH(0x83, false), u"The destination is a read-only DVD, possibly unformatted.");
    EXPECT_EQ(xGetErrorTextFromSH(0x10074, false), u"Destination is a root directory and cannot be renamed.");
    // 2 would be ENOENT as an errno, but without the flag it is looked up as a shell code, and the
    // table has no such entry.
    EXPECT_EQ(xGetErrorTextFromSH(2, false), u"Unknown error.");
    EXPECT_EQ(xGetErrorTextFromSH(0x77, true), u"119 - Unknown error.");
}

TEST(ShellErrorText, OwnErrnoCodesAreWordedByTheSystemAndDoNotCollide)
{
    using z_Filesystem::ShErrnoFlag;
    const QString quota = z_Filesystem::xGetErrorTextFromSH(ShErrnoFlag | EDQUOT, false);
    // EDQUOT is 122 = 0x7A, a table code: the flag keeps them apart.
    EXPECT_NE(quota, z_Filesystem::xGetErrorTextFromSH(0x7A, false));
    EXPECT_NE(quota, u"Unknown error.");
    EXPECT_FALSE(quota.isEmpty());
    // The number in front is the whole code including the flag, not the bare 2 of ENOENT.
    EXPECT_TRUE(z_Filesystem::xGetErrorTextFromSH(ShErrnoFlag | ENOENT, true)
                    .startsWith(QString::number(ShErrnoFlag | ENOENT) + u" - "_qs));
}

TEST(ShellSeparators, AddAndRemoveTrailingSlash)
{
    struct Case {
        QString Path;
        QString Added;
        QString AddedInPlace;
        QString Removed;
    };
    // The two adding functions differ only for the empty path: xAddBackslash leaves it empty, the
    // in-place form makes it a slash. Neither adds a second slash where one ends the path. Removal
    // takes away a single slash, so /home/u// becomes /home/u/ and the root becomes empty.
    const Case cases[] = {
        {u""_qs, u""_qs, u"/"_qs, u""_qs},
        {u"/"_qs, u"/"_qs, u"/"_qs, u""_qs},
        {u"/home/u"_qs, u"/home/u/"_qs, u"/home/u/"_qs, u"/home/u"_qs},
        {u"/home/u/"_qs, u"/home/u/"_qs, u"/home/u/"_qs, u"/home/u"_qs},
        {u"/home/u//"_qs, u"/home/u//"_qs, u"/home/u//"_qs, u"/home/u/"_qs},
        // Blanks belong to names on Linux and stay; a backslash is a name character.
        {u" /a b "_qs, u" /a b /"_qs, u" /a b /"_qs, u" /a b "_qs},
        {u"/a\\"_qs, u"/a\\/"_qs, u"/a\\/"_qs, u"/a\\"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        EXPECT_EQ(z_Filesystem::xAddBackslash(c.Path), c.Added);
        // The in-place form changes its argument and also returns the result, so it gets a copy
        // and both are compared.
        QString inPlace = c.Path;
        EXPECT_EQ(z_Filesystem::xAddBackslashInPlace(inPlace), c.AddedInPlace);
        EXPECT_EQ(inPlace, c.AddedInPlace);
        EXPECT_EQ(z_Filesystem::xRemoveBackslash(c.Path), c.Removed);
    }
}

TEST(ShellDrives, RootsIncludeTheRootAndTheStringJoinsThem)
{
    const QStringList roots = z_Filesystem::GetAllDriveRoots();
    ASSERT_FALSE(roots.isEmpty());
    // The root comes first in the list, not merely somewhere in it.
    EXPECT_EQ(roots.front(), u"/");
    EXPECT_EQ(z_Filesystem::GetAllDriveString(false), roots.join(u' '));
    EXPECT_FALSE(z_Filesystem::GetAllDriveString(true).contains(u' '));
}

// Each test gets a fresh object and so two empty folders: m_dataHome receives the Trash folder,
// m_work holds the files to delete. Both are created in the same default temporary location, so
// items can go to the home trash and not to that of another mount.
class ShellTrash : public testing::Test {
protected:
    QTemporaryDir m_dataHome;
    QTemporaryDir m_work;
};

TEST_F(ShellTrash, MovesFileIntoHomeTrashWithItsInfo)
{
    // Has to live until the end of the test, and to exist before the deletion, because the trash
    // is found through the redirected data home.
    ScopedDataHome dataHome(m_dataHome.path());
    const QString file = m_work.filePath(u"a b 'c'.txt"_qs);
    WriteFile(file, "content");

    ASSERT_EQ(z_Filesystem::xDeleteFileSHwide(file, true), 0);

    EXPECT_FALSE(QFileInfo::exists(file));
    const QString trash = m_dataHome.filePath(u"Trash"_qs);
    EXPECT_EQ(ReadFile(trash + u"/files/a b 'c'.txt"_qs), "content");
    const QByteArray info = ReadFile(trash + u"/info/a b 'c'.txt.trashinfo"_qs);
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath="));
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // first.
    const QString recorded = QDir(m_work.path()).canonicalPath() + u"/a b 'c'.txt"_qs;
    // The record percent-encodes the path but keeps its slashes: the name appears as
    // a%20b%20%27c%27.txt, while the file under Trash/files keeps its plain name.
    EXPECT_TRUE(info.contains("Path=" + QUrl::toPercentEncoding(recorded, "/") + "\n"));
    // The newline directly after the seconds rules out fractions and a time zone.
    EXPECT_TRUE(QRegularExpression(u"DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n"_qs)
                    .match(QString::fromUtf8(info))
                    .hasMatch());
}

TEST_F(ShellTrash, PathThroughALinkedFolderIsRecordedAsTheRealPath)
{
    ScopedDataHome dataHome(m_dataHome.path());
    const QString real = m_work.filePath(u"real"_qs);
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, m_work.filePath(u"alias"_qs)));
    WriteFile(real + u"/f.txt"_qs);

    // Deletes through the alias. The folder part of the path is resolved for the record, and the
    // link that led there must survive.
    ASSERT_EQ(z_Filesystem::xDeleteFileSHwide(m_work.filePath(u"alias/f.txt"_qs), true), 0);

    const QByteArray info = ReadFile(m_dataHome.filePath(u"Trash/info/f.txt.trashinfo"_qs));
    const QString realFile = QDir(real).canonicalPath() + u"/f.txt"_qs;
    EXPECT_TRUE(info.contains("Path=" + QUrl::toPercentEncoding(realFile, "/") + "\n")) << info.toStdString();
    EXPECT_TRUE(QFileInfo(m_work.filePath(u"alias"_qs)).isSymLink());
}

TEST_F(ShellTrash, SecondItemOfTheSameNameGetsItsOwnSlot)
{
    ScopedDataHome dataHome(m_dataHome.path());
    const QString file = m_work.filePath(u"same.txt"_qs);
    WriteFile(file, "first");
    ASSERT_EQ(z_Filesystem::xDeleteFileSHwide(file, true), 0);
    // Creates the same path again, so the second deletion meets a name that is already taken in
    // the trash.
    WriteFile(file, "second");
    ASSERT_EQ(z_Filesystem::xDeleteFileSHwide(file, true), 0);

    const QString trash = m_dataHome.filePath(u"Trash"_qs);
    EXPECT_EQ(ReadFile(trash + u"/files/same.txt"_qs), "first");
    // The number is appended to the whole name, after the extension, and the info file follows it
    // as same.txt.2.trashinfo. The earlier item must not be overwritten.
    EXPECT_EQ(ReadFile(trash + u"/files/same.txt.2"_qs), "second");
    EXPECT_TRUE(QFileInfo::exists(trash + u"/info/same.txt.2.trashinfo"_qs));
}

TEST_F(ShellTrash, FolderAndDanglingLinkAreTrashedAsThemselves)
{
    ScopedDataHome dataHome(m_dataHome.path());
    const QString folder = m_work.filePath(u"folder"_qs);
    ASSERT_TRUE(QDir().mkpath(folder + u"/inner"_qs));
    WriteFile(folder + u"/inner/f"_qs);
    const QString link = m_work.filePath(u"link"_qs);
    // The target does not exist, so code that followed the link would find nothing to move. The
    // link itself has to be trashed.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(link).constData()), 0);

    EXPECT_EQ(z_Filesystem::xDeleteFileSHwide(folder, true), 0);
    EXPECT_EQ(z_Filesystem::xDeleteFileSHwide(link, true), 0);

    const QString trash = m_dataHome.filePath(u"Trash"_qs);
    EXPECT_TRUE(QFileInfo::exists(trash + u"/files/folder/inner/f"_qs));
    // isSymLink looks at the link itself, whereas exists would follow it and report false for a
    // dangling one.
    EXPECT_TRUE(QFileInfo(trash + u"/files/link"_qs).isSymLink());
}

TEST_F(ShellTrash, UnusableTrashIsAnErrorAndTheFileStays)
{
    ScopedDataHome dataHome(m_dataHome.path());
    // A plain file where the trash folder belongs.
    WriteFile(m_dataHome.filePath(u"Trash"_qs));
    const QString file = m_work.filePath(u"keep.txt"_qs);
    WriteFile(file, "keep");

    const int32_t code = z_Filesystem::xDeleteFileSHwide(file, true);

    // Nothing can be created below a plain file, and the system's ENOTDIR comes back with the flag
    // added.
    EXPECT_EQ(code, z_Filesystem::ShErrnoFlag | ENOTDIR);
    EXPECT_FALSE(z_Filesystem::xGetErrorTextFromSH(code, false).isEmpty());
    // A trash that cannot be used must not turn into permanent deletion.
    EXPECT_EQ(ReadFile(file), "keep");
}

TEST_F(ShellTrash, MissingFileIsAnError)
{
    ScopedDataHome dataHome(m_dataHome.path());
    // Both modes report a missing file the same way, so a caller cannot take it for a deletion
    // that worked.
    EXPECT_EQ(z_Filesystem::xDeleteFileSHwide(m_work.filePath(u"missing"_qs), true), z_Filesystem::ShErrnoFlag | ENOENT);
    EXPECT_EQ(z_Filesystem::xDeleteFileSHwide(m_work.filePath(u"missing"_qs), false), z_Filesystem::ShErrnoFlag | ENOENT);
    // One layer down the error is the bare errno without the flag, and the failure text ends with
    // the path concerned.
    const ZxResult<void> trashed = FreedesktopTrash::MoveToTrash(m_work.filePath(u"missing"_qs));
    EXPECT_EQ(trashed.error(), ENOENT);
    EXPECT_TRUE(trashed.failure().text.endsWith(u"/missing"_qs)) << trashed.failure().text.toStdString();
}

TEST_F(ShellTrash, FileOnAnotherMountGoesToThatMountsTrash)
{
    // /dev/shm is a tmpfs of its own on most systems: its top-directory trash takes the file.
    const QString otherMount = u"/dev/shm"_qs;
    struct stat shm {};
    struct stat data {};
    // The test needs /dev/shm to exist, to be writable, to lie on another device than the data
    // home and to be the root of its mount. Otherwise the trash would be looked for elsewhere.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(m_dataHome.path()).constData(), &data) != 0
        || shm.st_dev == data.st_dev || ::access("/dev/shm", W_OK) != 0
        || QStorageInfo(otherMount).rootPath() != otherMount)
        GTEST_SKIP() << "no writable second mount at /dev/shm";
    // A top-directory trash carries the user's number, for example /dev/shm/.Trash-1000 for user
    // 1000.
    const QString trash = otherMount + u"/.Trash-"_qs + QString::number(::geteuid());
    // Has to be asked before the deletion, which may create the folder. Only a trash folder that
    // was not there before is removed as a whole at the end.
    const bool trashExisted = QFileInfo::exists(trash);
    ScopedDataHome dataHome(m_dataHome.path());
    QTemporaryDir work(otherMount + u"/zorvex-trash-XXXXXX"_qs);
    ASSERT_TRUE(work.isValid());
    const QString file = work.filePath(u"moved.txt"_qs);
    WriteFile(file, "other mount");

    ASSERT_EQ(z_Filesystem::xDeleteFileSHwide(file, true), 0);

    // The expected record starts at the folder's own name: /dev/shm/abc/moved.txt is written as
    // abc/moved.txt.
    const QString name = QFileInfo(work.path()).fileName();
    EXPECT_EQ(ReadFile(trash + u"/files/moved.txt"_qs), "other mount");
    // Top-directory trashes record the path relative to the mount.
    EXPECT_TRUE(ReadFile(trash + u"/info/moved.txt.trashinfo"_qs).contains("Path=" + name.toUtf8() + "/moved.txt\n"));
    QFile::remove(trash + u"/files/moved.txt"_qs);
    QFile::remove(trash + u"/info/moved.txt.trashinfo"_qs);
    if (!trashExisted)
        QDir(trash).removeRecursively();
}

TEST_F(ShellTrash, PermanentDeletionRemovesFilesAndFolders)
{
    const QString file = m_work.filePath(u"gone.txt"_qs);
    WriteFile(file);
    const QString folder = m_work.filePath(u"tree"_qs);
    ASSERT_TRUE(QDir().mkpath(folder + u"/sub"_qs));
    WriteFile(folder + u"/sub/f"_qs);
    const QString outside = m_work.filePath(u"outside"_qs);
    ASSERT_TRUE(QDir().mkpath(outside));
    WriteFile(outside + u"/survivor"_qs);
    // Plants a link inside the tree that leads to a folder outside it. The recursive deletion has
    // to remove the link without descending into it, or survivor would be lost.
    ASSERT_TRUE(QFile::link(outside, folder + u"/sub/link"_qs));

    EXPECT_EQ(z_Filesystem::xDeleteFileSHwide(file, false), 0);
    EXPECT_EQ(z_Filesystem::xDeleteFileSHwide(folder, false), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(outside + u"/survivor"_qs));
}
