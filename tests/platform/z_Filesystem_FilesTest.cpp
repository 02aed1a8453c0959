/*
 * Runs the file primitives of z_Filesystem on real files: deleting, moving within and across file
 * systems, copying, counting hard links, splitting paths, and measuring sizes. FilePrimitives
 * gives each test its own temporary folder, and Path builds names inside it. Many failures come
 * back as a text of the form "#errno - message", so comparing the text also pins the error code.
 * Tests that need a second file system, an ordinary user or immutable folders skip themselves
 * where these are not available.
 */
#include "FsTestSupport.h"

#include "core/ProcessState.h"
#include "platform/OsFile.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace z_Filesystem;
using namespace fs_test;

namespace {

class FilePrimitives : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works in a folder that
    // could not be created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(FilePrimitives, DeletionTable)
{
    QString text = QStringLiteral("kept");
    // The two variants treat a missing file differently: xDeleteFile_W returns 1 and leaves the
    // text alone, xDeleteFile returns 0 and here fills the text.
    EXPECT_EQ(xDeleteFile_W(Path("missing"), true, text), 1);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(xDeleteFile(Path("missing"), true, text, true), 0);
    EXPECT_EQ(text, "#2 - No such file or directory (" + Path("missing") + ")");

    WriteFile(Path("readonly"));
    // On Linux the rights of the folder decide whether a name can be removed, so mode 0444 on the
    // file does not prevent it.
    SetMode(Path("readonly"), 0444);
    text = QStringLiteral("kept");
    EXPECT_NE(xDeleteFile_W(Path("readonly"), true, text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(Exists(Path("readonly")));

    // A link goes by itself; its target stays.
    WriteFile(Path("target"));
    Symlink(Path("target"), Path("link"));
    EXPECT_NE(xDeleteFile(Path("link"), true, text), 0);
    EXPECT_FALSE(Exists(Path("link")));
    EXPECT_TRUE(Exists(Path("target")));

    MakeDir(Path("folder"));
    text.clear();
    // 21 is EISDIR: a folder is refused even when it is empty.
    EXPECT_EQ(xDeleteFile_W(Path("folder"), false, text), 0);
    EXPECT_EQ(text, "#21 - Is a directory (" + Path("folder") + ")");
}

TEST_F(FilePrimitives, DeletionRefusedByTheFolderKeepsTheFile)
{
    // Root is not bound by permission bits, so the refusal could not be provoked.
    if (RunningAsRoot())
        GTEST_SKIP() << "root may delete in any folder";
    MakeDir(Path("locked"));
    const QString file = Path("locked/file");
    WriteFile(file);
    SetMode(file, 0444);
    // Without write permission on the folder, no name in it can be added or removed.
    SetMode(Path("locked"), 0555);

    QString text = QStringLiteral("kept");
    // Called without its fourth argument, xDeleteFile fails silently and leaves the text
    // unchanged, while xDeleteFile_W below reports the reason.
    EXPECT_EQ(xDeleteFile(file, false, text), 0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(xDeleteFile_W(file, true, text), 0);
    EXPECT_EQ(text, "#13 - Permission denied (" + file + ")");
    EXPECT_TRUE(Exists(file));
    // The mask 07777 drops the file type, so that only the permission bits are compared.
    EXPECT_EQ(LStat(file).st_mode & 07777, 0444u) << "a file that stays keeps its mode";
    // Gives write permission back, without which an ordinary user's temporary folder could not be
    // emptied at the end.
    SetMode(Path("locked"), 0755);
}

TEST_F(FilePrimitives, MoveReplacesAnExistingTarget)
{
    WriteFile(Path("a"), "new");
    WriteFile(Path("b"), "old");
    // An empty text means success. Otherwise the text holds the error, without the path that the
    // deletion texts append.
    EXPECT_EQ(xMoveFile_W(Path("a"), Path("b")), "");
    EXPECT_FALSE(Exists(Path("a")));
    QFile b(Path("b"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "new");
    EXPECT_EQ(xMoveFile_W(Path("missing"), Path("c")), "#2 - No such file or directory");
}

TEST_F(FilePrimitives, MoveOntoAnotherNameOfTheSameFileIsRefused)
{
    WriteFile(Path("one"));
    // A plain rename between two names of one inode does nothing and still reports success, so the
    // caller would believe in a move that left the source in place. Both move functions therefore
    // have to refuse this case.
    ASSERT_EQ(link(Native(Path("one")).constData(), Native(Path("two")).constData()), 0);
    EXPECT_FALSE(xMoveFile_W(Path("one"), Path("two")).isEmpty());
    int32_t code = 0;
    // Starts as true, so the check below proves that a refused move clears it.
    bool moved = true;
    EXPECT_FALSE(xMoveFileWithDate_W(Path("one"), Path("two"), code, moved).isEmpty());
    EXPECT_FALSE(moved);
    EXPECT_EQ(code, EEXIST);
    EXPECT_TRUE(Exists(Path("one")));
    EXPECT_TRUE(Exists(Path("two")));
}

TEST_F(FilePrimitives, MoveAcrossFileSystemsKeepsTimesAndMode)
{
    QString other;
    if (!OtherFileSystem(m_dir.path(), other))
        GTEST_SKIP() << "only one file system available";
    QTemporaryDir otherDir(other + QStringLiteral("/zx-move-XXXXXX"));
    ASSERT_TRUE(otherDir.isValid());

    const QString source = Path("source.bin");
    WriteFile(source, QByteArray(100000, 'z'));
    SetMode(source, 0640);
    // utimensat takes the access time first, then the modification time. The uneven nanoseconds
    // would expose a move that keeps only whole seconds.
    const struct timespec times[2] = {{1'000'000'000, 123'456'789}, {1'200'000'000, 987'654'321}};
    ASSERT_EQ(utimensat(AT_FDCWD, Native(source).constData(), times, 0), 0);

    const QString target = otherDir.filePath("target.bin");
    // The target already exists with 8 bytes, so the size of 100000 checked below also shows that
    // it was replaced.
    WriteFile(target, "replaced");
    int32_t code = 0;
    bool moved = false;
    EXPECT_EQ(xMoveFileWithDate_W(source, target, code, moved), "");
    EXPECT_TRUE(moved);
    EXPECT_FALSE(Exists(source));
    const struct stat st = LStat(target);
    EXPECT_EQ(st.st_size, 100000);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1'200'000'000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987'654'321);
    // Copying has to read the source, and reading can itself change an access time, so the value
    // from before the move is expected here.
    EXPECT_EQ(st.st_atim.tv_sec, 1'000'000'000);
    // No temporary copy is left beside the target.
    EXPECT_EQ(QDir(otherDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"target.bin"});

    // Folders cannot be copied across: the move fails and nothing is touched.
    MakeDir(Path("folder"));
    // 18 is EXDEV, the system's refusal to rename across file systems. For folders this error is
    // passed on instead of falling back to copying.
    EXPECT_EQ(xMoveFileWithDate_W(Path("folder"), otherDir.filePath("folder"), code, moved),
              "#18 - Invalid cross-device link");
    EXPECT_FALSE(moved);
    EXPECT_TRUE(Exists(Path("folder")));
}

namespace {

// Sets or clears the immutable flag of a folder; false where the file system or our rights refuse it.
bool SetImmutable(const QString& folder, bool on)
{
    const ZxResult<OsFile> handle = OsFile::Open(folder, O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (!handle || ioctl(handle->Fd(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    // Changes one bit in the flags just read, so that the folder's other attributes are kept.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // Setting this flag takes a privilege that ordinary users lack, so false is the usual answer
    // for them.
    return ioctl(handle->Fd(), FS_IOC_SETFLAGS, &flags) == 0;
}

}  // namespace

TEST_F(FilePrimitives, AMoveAcrossFileSystemsThatCannotRemoveItsSourceLeavesBothFilesAsTheyWere)
{
    QString other;
    if (!OtherFileSystem(m_dir.path(), other))
        GTEST_SKIP() << "only one file system available";
    QTemporaryDir otherDir(other + QStringLiteral("/zx-move-XXXXXX"));
    MakeDir(Path("locked"));
    WriteFile(Path("locked/source"), "source");
    const QString target = otherDir.filePath("target");
    WriteFile(target, "existing");
    // Nobody, root included, can remove a name from an immutable folder. The source can therefore
    // be read and copied, but not deleted.
    if (!SetImmutable(Path("locked"), true))
        GTEST_SKIP() << "no immutable folders here";

    const QString result = xMoveFile_W(Path("locked/source"), target);
    // Cleared before the checks, because a failed ASSERT leaves the test at once and the temporary
    // folder could then not be deleted.
    SetImmutable(Path("locked"), false);
    EXPECT_EQ(result, "#1 - Operation not permitted");
    QFile source(Path("locked/source"));
    QFile kept(target);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), "source");
    // The failed move must not have replaced the older target.
    EXPECT_EQ(kept.readAll(), "existing");
    // Hidden entries are listed too, so a temporary copy left beside the target would be noticed.
    EXPECT_EQ(QDir(otherDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"target"});
}

TEST_F(FilePrimitives, CopiesKeepContentAndHoles)
{
    constexpr off_t Length = off_t{1} << 30;
    const QString source = Path("image");
    {
        OsFile file = OsFile::Open(source, O_WRONLY | O_CREAT, 0600).value();
        ASSERT_TRUE(file.IsOpen());
        ASSERT_EQ(pwrite(file.Fd(), "head", 4, 0), 4);
        // Writing at 512 MiB leaves a hole behind the first four bytes; the ftruncate below adds
        // another up to the full 1 GiB.
        ASSERT_EQ(pwrite(file.Fd(), "middle", 6, Length / 2), 6);
        ASSERT_EQ(ftruncate(file.Fd(), Length), 0);
        ASSERT_TRUE(file.Close());
    }
    QStringList targets{Path("copy")};
    QString other;
    QTemporaryDir otherDir(QStringLiteral("/dev/shm/zx-copy-XXXXXX"));
    // The copy inside the test's own folder is always checked, and one on a second file system is
    // added only where it is available.
    if (OtherFileSystem(m_dir.path(), other) && otherDir.isValid())
        targets << otherDir.filePath("copy");
    for (const QString& target : targets) {
        ASSERT_EQ(CopyRegularFile(source, target), 0) << target.toStdString();
        const struct stat st = LStat(target);
        EXPECT_EQ(st.st_size, Length);
        // st_blocks counts units of 512 bytes, so the copy of 1 GiB must occupy less than 4 MiB,
        // that is fewer than 8192 units.
        EXPECT_LT(st.st_blocks * 512, 4 << 20) << "holes stay holes: " << target.toStdString();
        OsFile copy = OsFile::Open(target, O_RDONLY).value();
        char head[4];
        char middle[6];
        ASSERT_EQ(pread(copy.Fd(), head, 4, 0), 4);
        ASSERT_EQ(pread(copy.Fd(), middle, 6, Length / 2), 6);
        // The arrays have no terminating null, so the length has to be given.
        EXPECT_EQ(QByteArray(head, 4), "head");
        EXPECT_EQ(QByteArray(middle, 6), "middle");
    }
    EXPECT_EQ(CopyRegularFile(Path("missing"), Path("x")), ENOENT);
    MakeDir(Path("folder"));
    // The function returns 0 or an errno value. A folder is refused with EINVAL, and neither
    // refused copy may leave a target behind.
    EXPECT_EQ(CopyRegularFile(Path("folder"), Path("x")), EINVAL);
    EXPECT_FALSE(Exists(Path("x")));
}

TEST_F(FilePrimitives, MoveWithDateOfAMissingSourceMovesNothing)
{
    int32_t code = 0;
    bool moved = true;
    // The source is examined before anything is moved, and a failure there gets a prefix that the
    // text from xMoveFile_W does not have.
    EXPECT_EQ(xMoveFileWithDate_W(Path("missing"), Path("t"), code, moved),
              "FindFirstFile1: #2 - No such file or directory");
    EXPECT_EQ(code, ENOENT);
    EXPECT_FALSE(moved);
}

TEST(HardlinkIdentities, OneInodeOnTwoVolumesIsTwoFilesAndRecordedFormsNameTheirInode)
{
    EXPECT_NE(HardlinkIdentity(2049, 12), HardlinkIdentity(2050, 12));
    // The form is volume, colon, inode, both in decimal. The inode is printed unsigned:
    // 0x8000000000000007 is 9223372036854775808 + 7.
    EXPECT_EQ(HardlinkIdentity(2049, 0x8000000000000007ull), "2049:9223372036854775815");
    // In the form with a colon only the inode is compared, and it must be a complete number:
    // neither an empty part nor 12x passes. The older form joins two signed 32-bit halves with a
    // hyphen, low half first. So -2-5 means low 0xFFFFFFFE and high 5, giving 0x5FFFFFFFE, and in
    // 7--2147483648 the high half is 0x80000000.
    struct Case {
        const char* recorded;
        uint64_t inode;
        bool names;
    } cases[] = {
        {"2049:12", 12, true},
        {"77:12", 12, true},  // the same volume mounted again under another number
        {"2049:12", 13, false},
        {"2049:", 0, false},
        {"2049:12x", 12, false},
        // The form of older saved results.
        {"-2-5", 0x00000005FFFFFFFEull, true},
        {"7--2147483648", 0x8000000000000007ull, true},
        {"7-0", 7, true},
        {"7-0", 8, false},
        {"", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdentityNamesInode(QString::fromLatin1(c.recorded), c.inode), c.names) << c.recorded;
}

TEST_F(FilePrimitives, HardLinkCountsAndIdentity)
{
    QString text;
    QString identity;
    WriteFile(Path("single"));
    // A file with a single name reports 0 rather than 1, but its identity is still filled in.
    EXPECT_EQ(xGetHardlinkCount(Path("single"), text, &identity), 0);
    EXPECT_FALSE(identity.isEmpty());

    WriteFile(Path("n1"));
    ASSERT_EQ(link(Native(Path("n1")).constData(), Native(Path("n2")).constData()), 0);
    ASSERT_EQ(link(Native(Path("n1")).constData(), Native(Path("n3")).constData()), 0);
    QString id1, id2, id3;
    // Every name of the file reports the full number of names and the same identity, whichever
    // name is asked.
    EXPECT_EQ(xGetHardlinkCount(Path("n1"), text, &id1), 3);
    EXPECT_EQ(xGetHardlinkCount(Path("n2"), text, &id2), 3);
    EXPECT_EQ(xGetHardlinkCount(Path("n3"), text, &id3), 3);
    EXPECT_EQ(id1, id2);
    EXPECT_EQ(id1, id3);
    EXPECT_NE(id1, identity);
    EXPECT_EQ(id1, HardlinkIdentity(LStat(Path("n1")).st_dev, LStat(Path("n1")).st_ino));
    EXPECT_TRUE(text.isEmpty());

    MakeDir(Path("dir"));
    MakeDir(Path("dir/sub1"));
    // On many file systems each subfolder raises the link count of its parent, here to 4. These
    // are not further names of the folder, so the result has to be 0.
    MakeDir(Path("dir/sub2"));
    EXPECT_EQ(xGetHardlinkCount(Path("dir"), text), 0);

    // 0 also stands for a failure, so only the text tells a missing file from one with a single
    // name.
    EXPECT_EQ(xGetHardlinkCount(Path("missing"), text), 0);
    EXPECT_EQ(text, "Die Datei '" + Path("missing") +
                        "' konnte nicht geöffnet werden. (xGetHardlinkCount\\CreateFileWide: #2 - No such file or "
                        "directory)");
}

TEST(PathParts, LinuxFormWithDotfilesAndDottedFolders)
{
    struct Case {
        const char* Path;
        const char* Name;
        const char* WithoutExtension;
        const char* Extension;
    };
    // The extension follows the last dot of the name, unless that dot is the first character:
    // .profile has none, while .tar.gz splits into .tar and gz. Dots in folder names do not count,
    // a path ending in a slash has an empty name, and blanks and backslashes are kept as part of
    // the name.
    const Case cases[] = {
        {"/home/u/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz"},
        {"/home/u/.profile", ".profile", ".profile", ""},
        {"/home/u/.config.d/file", "file", "file", ""},
        {"/home/u/.config/app.conf", "app.conf", "app", "conf"},
        {"/x/.tar.gz", ".tar.gz", ".tar", "gz"},
        {"file", "file", "file", ""},
        {"name.", "name.", "name", ""},
        {"/a/b/", "", "", ""},
        {"/a/back\\slash.txt", "back\\slash.txt", "back\\slash", "txt"},
        {" blank .TXT ", " blank .TXT ", " blank ", "TXT "},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.Path);
        EXPECT_EQ(xGetFileName(path).toStdString(), c.Name) << c.Path;
        EXPECT_EQ(xGetFileNameWithoutExtension(path).toStdString(), c.WithoutExtension) << c.Path;
        EXPECT_EQ(xGetExtension(path).toStdString(), c.Extension) << c.Path;
    }
    // Keys keep upper and lower case apart, so /Data/x and /data/x are two paths.
    EXPECT_EQ(PathKey(QStringLiteral("/Data/x")) == PathKey(QStringLiteral("/data/x")), false);
}

TEST(PathParts, FileNameCheck)
{
    // Linux itself forbids only the slash and the null in a name. The other characters are refused
    // all the same.
    for (const char* bad : {"a\\b", "a/b", "c:", "*", "what?", "\"q\"", "<", ">", "a|b"})
        EXPECT_FALSE(xFileNameOK(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(xFileNameOK(QStringLiteral("nul") + QChar(u'\0')));
    for (const char* good : {"file.txt", ".profile", " blank ", "ümlaut", "a;b,c"})
        EXPECT_TRUE(xFileNameOK(QString::fromUtf8(good))) << good;
}

TEST_F(FilePrimitives, Existence)
{
    WriteFile(Path("file"));
    MakeDir(Path("dir"));
    Symlink(Path("nowhere"), Path("dangling"));
    EXPECT_TRUE(xExistFile(Path("file")));
    EXPECT_TRUE(xExistFile_W(Path("dir")));
    // A dangling link exists because the name itself is tested, not what it points to.
    EXPECT_TRUE(xExistFile_W(Path("dangling")));
    // The trailing slash asks for a folder, so a plain file does not match.
    EXPECT_FALSE(xExistFile_W(Path("file") + "/"));
    // The star is taken as a literal name, not as a pattern that would match the entries above.
    EXPECT_FALSE(xExistFile_W(Path("*")));
    EXPECT_FALSE(xExistFile_W(QString()));
}

TEST_F(FilePrimitives, SparseFileBeyondFourGigabytes)
{
    constexpr int64_t Size = int64_t{5} << 30;
    {
        OsFile file = OsFile::Open(Path("sparse"), O_WRONLY | O_CREAT, 0644).value();
        ASSERT_TRUE(file.IsOpen());
        // Extends the file to 5 GiB without writing data, so the test needs hardly any disk space.
        ASSERT_EQ(ftruncate(file.Fd(), Size), 0);
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(xGetFileSizeByPath_W(Path("sparse")), Size);
    // A missing file gives 0, the same as an empty one.
    EXPECT_EQ(xGetFileSizeByPath_W(Path("missing")), 0);

    OsFile file = OsFile::Open(Path("sparse"), O_RDONLY).value();
    ASSERT_TRUE(file.IsOpen());
    QString text;
    EXPECT_EQ(xGetFileSizeByHandle(file.Fd(), Path("sparse"), text), Size);
    EXPECT_TRUE(text.isEmpty());
    // The position 4294967297 would shrink to 1 if it passed through 32 bits.
    EXPECT_EQ(xSetFilePointerPos(file.Fd(), (int64_t{1} << 32) + 1, FILE_BEGIN), (int64_t{1} << 32) + 1);
    EXPECT_EQ(xSetFilePointerPos(file.Fd(), -10, FILE_END), Size - 10);
    // Continues from the position set above: Size - 10 + 4 = Size - 6.
    EXPECT_EQ(xSetFilePointerPos(file.Fd(), 4, FILE_CURRENT), Size - 6);
    // A position before the start is refused with -1, and the reason is kept as the last error.
    EXPECT_EQ(xSetFilePointerPos(file.Fd(), -1, FILE_BEGIN), -1);
    EXPECT_EQ(z_API_Helper_Functions::LastOsError(), EINVAL);
}

TEST(FileSizes, HalvesCombineUnsigned)
{
    // The low half comes first and is read as unsigned, so -1 counts as 4294967295. With a high
    // half of 5 that makes 21474836480 + 4294967295 = 25769803775.
    EXPECT_EQ(xGetFileSizeByValues(-1, 0), 4294967295LL);
    EXPECT_EQ(xGetFileSizeByValues(-1, 5), 5 * 4294967296LL + 4294967295LL);
    EXPECT_EQ(xGetFileSizeByValues(-2147483648, 0), 2147483648LL);
    EXPECT_EQ(xGetFileSizeByValues(7, 1), 4294967296LL + 7);
    EXPECT_EQ(xGetFileSizeByValues(7, -1), 7) << "a high half that reads negative is not added";
}

TEST_F(FilePrimitives, SizeOfABadHandleIsLogged)
{
    const QString oldDataFolder = Process().DataFolder;
    // The error log is written to the process-wide data folder, so this points to the test's
    // folder during the call. It is put back before the first ASSERT that could leave the test
    // early.
    Process().DataFolder = m_dir.path();
    QString text;
    EXPECT_EQ(xGetFileSizeByHandle(-1, QStringLiteral("lost.bin"), text), 0);
    Process().DataFolder = oldDataFolder;
    // The returned text holds only the error; the file name appears in the log entry alone.
    EXPECT_EQ(text, "#9 - Bad file descriptor");
    QFile log(Path("error.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .contains("Die Größe der Datei 'lost.bin' konnte nicht ermittelt werden: #9 - Bad file descriptor"));
}
