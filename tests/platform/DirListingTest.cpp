/*
 * Runs DirListing over folders built in a temporary folder and compares its two ways of reading:
 * NextName hands out raw names, Next fills a FindData record. An entry that cannot become a record
 * is kept in Problems, and an error that cuts the reading short shows in ReadError; a fifo is left
 * out of the records without counting as a problem. Further cases swap or remove a folder while
 * its listing is open, forbid looking into it, or reach it through a link. The last test checks
 * the record of a single path.
 */
#include "FsTestSupport.h"

#include "platform/DirListing.h"
#include "platform/z_Filesystem.h"

#include <QDateTime>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace fs_test;

namespace {

class Listing : public testing::Test {
protected:
    // These five entries stand behind the counts further down: 5 raw names, but 4 records, since
    // the fifo gives none.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        WriteFile(Path("file.txt"), "12345");
        WriteFile(Path(".dotfile"));
        MakeDir(Path("sub"));
        Symlink(Path("file.txt"), Path("link"));
        ASSERT_EQ(mkfifo(Native(Path("fifo")).constData(), 0644), 0);
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The map is keyed by name, so an entry listed twice would show up once here. Tests that look
    // for duplicates have to count the raw names themselves.
    std::map<QString, FindData> ListAll(DirListing& listing)
    {
        std::map<QString, FindData> entries;
        FindData entry;
        while (listing.Next(entry))
            entries[entry.Name] = entry;
        return entries;
    }

    // Names so long that a few thousand of them take many reads of their folder.
    std::set<std::string> MakeManyFiles(const QString& folder)
    {
        MakeDir(folder);
        const QByteArray native = Native(folder);
        std::set<std::string> names;
        // Names run from 201 characters ("0" and 200 n) to 204 ("3999" and 200 n), which stays
        // below the usual limit of 255 bytes for a name.
        for (int i = 0; i < 4000; ++i) {
            const std::string name = std::to_string(i) + std::string(200, 'n');
            const int fd = open((native + '/' + name.c_str()).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            EXPECT_GE(fd, 0) << name;
            close(fd);
            names.insert(name);
        }
        return names;
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(Listing, OneRecordPerEntryWithoutSpecialFiles)
{
    DirListing listing(m_dir.path());
    ASSERT_TRUE(listing.IsOpen());
    const auto entries = ListAll(listing);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.count("fifo"), 0u);

    const FindData& file = entries.at("file.txt");
    const struct stat st = LStat(Path("file.txt"));
    EXPECT_TRUE(file.IsRegularFile());
    EXPECT_EQ(file.Size, 5);
    EXPECT_EQ(file.Attributes, static_cast<uint32_t>(AttrArchive));
    EXPECT_EQ(file.Ino, st.st_ino);
    EXPECT_EQ(file.Dev, st.st_dev);
    EXPECT_EQ(file.Nlink, 1u);
    EXPECT_EQ(file.Uid, st.st_uid);
    EXPECT_EQ(file.LastWriteTime.Seconds, st.st_mtim.tv_sec);
    EXPECT_EQ(file.LastWriteTime.Nanoseconds, st.st_mtim.tv_nsec);
    // Not every file system records a birth time; without one, the creation time is taken from the
    // last write.
    if (!file.HasBirthTime) {
        EXPECT_EQ(file.CreationTime.Seconds, file.LastWriteTime.Seconds);
    }
    EXPECT_LE(file.CreationTime.Seconds, file.LastWriteTime.Seconds);

    EXPECT_EQ(entries.at(".dotfile").Attributes, static_cast<uint32_t>(AttrArchive | AttrHidden));
    EXPECT_EQ(entries.at("sub").Attributes, static_cast<uint32_t>(AttrDirectory));
    EXPECT_EQ(entries.at("sub").Size, 0);
    const FindData& link = entries.at("link");
    EXPECT_TRUE(link.IsSymlink());
    EXPECT_EQ(link.Size, 0) << "a link is not followed";
    EXPECT_EQ(link.Attributes, static_cast<uint32_t>(AttrReparsePoint));
    EXPECT_TRUE(listing.Problems().empty());
}

TEST_F(Listing, RawNamesIncludeSpecialFiles)
{
    DirListing listing(m_dir.path());
    int count = 0;
    while (listing.NextName())
        ++count;
    EXPECT_EQ(count, 5);
}

TEST_F(Listing, AFolderOfManyReadsListsEveryNameOnce)
{
    const std::set<std::string> names = MakeManyFiles(Path("many"));
    DirListing raw(Path("many"));
    // The multiset keeps repeated names, so its size gives away a name listed twice, while the
    // comparison as a set finds a missing or foreign one.
    std::multiset<std::string> listed;
    while (const char* name = raw.NextName())
        listed.insert(name);
    EXPECT_EQ(listed.size(), names.size());
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), names);

    DirListing records(Path("many"));
    EXPECT_EQ(ListAll(records).size(), names.size());
    EXPECT_TRUE(records.Problems().empty());
}

TEST_F(Listing, AFolderThatGoesAwayWhileListedEndsTheListing)
{
    const std::set<std::string> names = MakeManyFiles(Path("many"));
    {
        // The folder's descriptor now stands for a file: what was read stays listed, then it ends,
        // saying that it is incomplete.
        DirListing listing(Path("many"));
        ASSERT_NE(listing.NextName(), nullptr);
        const int file = open(Native(Path("file.txt")).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        // dup2 puts the regular file behind the same descriptor number, so the listing's next read
        // of the folder fails with ENOTDIR. The count starts at 1 for the name taken before the
        // swap.
        ASSERT_EQ(dup2(file, listing.Fd()), listing.Fd());
        close(file);
        size_t listed = 1;
        while (listing.NextName())
            ++listed;
        EXPECT_LT(listed, names.size());
        EXPECT_EQ(listing.ReadError(), ENOTDIR);
        // Asking again after the end must neither start a new read nor lose the error.
        EXPECT_EQ(listing.NextName(), nullptr);
        EXPECT_EQ(listing.ReadError(), ENOTDIR);
    }
    // Removed with all its entries: the entries already read have vanished, which is no problem.
    DirListing listing(Path("many"));
    // The first call makes the listing read a batch of names ahead. Once the files are unlinked,
    // Next finds none of them, passes over them and must take the end of the removed folder for a
    // normal one, with ReadError 0.
    ASSERT_NE(listing.NextName(), nullptr);
    for (const std::string& name : names)
        ASSERT_EQ(unlinkat(listing.Fd(), name.c_str(), 0), 0) << name;
    ASSERT_EQ(rmdir(Native(Path("many")).constData()), 0);
    FindData entry;
    EXPECT_FALSE(listing.Next(entry));
    EXPECT_TRUE(listing.Problems().empty());
    EXPECT_EQ(listing.ReadError(), 0);
}

TEST_F(Listing, UndecodableNamesAreKeptAsProblems)
{
    // The bytes ff and fe occur in no valid UTF-8. The entry itself is fine and no system call
    // fails on it, which is why its problem carries the error 0 and the bytes of the name; the
    // four ordinary entries are still listed.
    const QByteArray badName = Native(m_dir.path()) + "/bad-\xff\xfe";
    const int fd = open(badName.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    DirListing listing(m_dir.path());
    EXPECT_EQ(ListAll(listing).size(), 4u);
    ASSERT_EQ(listing.Problems().size(), 1u);
    EXPECT_EQ(listing.Problems()[0].Name, QByteArray("bad-\xff\xfe"));
    EXPECT_EQ(listing.Problems()[0].Error, 0);
}

TEST_F(Listing, EntriesThatCannotBeLookedUpAreKeptAsProblems)
{
    if (RunningAsRoot())
        GTEST_SKIP() << "root may look into any folder";
    MakeDir(Path("no-search"));
    WriteFile(Path("no-search/inside"));
    // Read permission without search permission: the names can be read, but looking up an entry
    // fails with EACCES.
    SetMode(Path("no-search"), 0444);
    DirListing listing(Path("no-search"));
    ASSERT_TRUE(listing.IsOpen());
    FindData entry;
    EXPECT_FALSE(listing.Next(entry));
    // Given back before the ASSERT below can leave the test, since the temporary folder could not
    // be cleared away otherwise.
    SetMode(Path("no-search"), 0755);
    ASSERT_EQ(listing.Problems().size(), 1u);
    EXPECT_EQ(listing.Problems()[0].Name, "inside");
    EXPECT_EQ(listing.Problems()[0].Error, EACCES);
}

TEST_F(Listing, SubfoldersOpenRelativeToTheirParentNeverThroughALink)
{
    WriteFile(Path("sub/inner"));
    Symlink(Path("sub"), Path("sub-link"));
    DirListing parent(m_dir.path());
    DirListing sub(parent, "sub");
    ASSERT_TRUE(sub.IsOpen());
    EXPECT_EQ(ListAll(sub).count("inner"), 1u);

    DirListing viaLink(parent, "sub-link");
    EXPECT_FALSE(viaLink.IsOpen());
    // Which of the two errors a link gives depends on the flags of the open call: a refused link
    // reports ELOOP, a demanded folder ENOTDIR.
    EXPECT_TRUE(viaLink.OpenError() == ENOTDIR || viaLink.OpenError() == ELOOP) << viaLink.OpenError();
    // For a folder opened by its path, the second argument decides whether a link in the last
    // place is followed.
    DirListing topViaLink(Path("sub-link"), false);
    EXPECT_FALSE(topViaLink.IsOpen());
    DirListing followed(Path("sub-link"), true);
    EXPECT_TRUE(followed.IsOpen());

    DirListing missing(Path("missing"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.OpenError(), ENOENT);
    FindData entry;
    // A listing that never opened may still be asked and simply has no entries.
    EXPECT_FALSE(missing.Next(entry));
}

TEST_F(Listing, RecordOfAPathAndTheDatesFromIt)
{
    FindData data;
    ASSERT_TRUE(FindDataOfPath(Path("file.txt"), data));
    EXPECT_EQ(data.Name, "file.txt");
    EXPECT_EQ(z_Filesystem::xGetFileSizeByWFD_W(data), 5);
    // Written a moment ago: the local date is now, within the clock's second.
    const z_Filesystem::LocalDateTime written = z_Filesystem::xGetLastWriteDateByWFD(data, data.Name);
    EXPECT_LE(std::abs(z_Filesystem::ToQDateTime(written).secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_LE(z_Filesystem::xGetCreationDateByWFD(data, data.Name), written);
    EXPECT_FALSE(FindDataOfPath(Path("missing"), data));
    // A failed lookup leaves no attributes behind from the record filled before; 0 marks an entry
    // that could not be read.
    EXPECT_EQ(data.Attributes, 0u);
}
