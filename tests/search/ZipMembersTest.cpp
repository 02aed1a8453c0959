/*
 * Runs real zip archives, written into a temporary folder, through the listing of archive members
 * and checks what is filed, extracted and logged. Each harness gets a flag: with it, content is
 * compared and members are copied into the run's scratch folder; without it they are only listed.
 * Archives that must be damaged or odd are written whole first and patched byte by byte before the
 * scan. The second half hands rows left by such a search to the copy on demand, which reuses the
 * copy a row names or extracts a fresh one. RunState is shared by the whole process, so the
 * fixture sets it around each test.
 */
#include "ArchiveTestSupport.h"

#include "core/RunState.h"
#include "search/ArchiveMemberPath.h"

#include <QFileInfo>

namespace {

class ZipMembersTest : public ::testing::Test {
protected:
    // Set before and after each test, because a test that cancels leaves RunCancel behind and a
    // scan started in that state would end early.
    void SetUp() override { RunState = RunRunning; }
    void TearDown() override { RunState = RunRunning; }

    // A second archive in the same test needs a name of its own, since the default always leads to
    // the same path. The check is an EXPECT because the ASSERT forms of gtest return without a
    // value and do not compile in a function that returns one.
    std::string Archive(const std::vector<ZipItem>& items, const QString& name = QStringLiteral("test.zip"))
    {
        const std::string path = fixtures.Path(name);
        EXPECT_TRUE(WriteZip(path, items));
        return path;
    }

    Fixture fixtures;
};

TEST_F(ZipMembersTest, ListsRootAndNestedMembersAndCountsFolderEntries)
{
    ArchiveHarness run(false);
    // A trailing slash makes an entry a folder: "docs/" and "docs/deep/" are counted but not
    // filed.
    const std::string zip = Archive({{"root.txt", "root"}, {"docs/"}, {"docs/deep/"}, {"docs/deep/c.txt", "nested!"}});
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    ASSERT_EQ(run.Names(), (std::vector<std::string>{"root.txt", "docs/deep/c.txt"}));
    // Find takes the inner path or the bare name; "c.txt" below finds the member in "docs/deep". A
    // row keeps the archive as its folder and the place inside the archive as its path, which is
    // empty at the root.
    const FiledMember* root = run.Find("root.txt");
    EXPECT_EQ(root->folder, zip);
    EXPECT_EQ(root->path, "");
    EXPECT_EQ(root->size, 4);
    EXPECT_EQ(root->kind, ArchiveKind::ZipMember);
    EXPECT_EQ(root->tempPath, "");
    EXPECT_EQ(run.Find("c.txt")->path, "docs/deep");
    // Two files and two folder entries make 4, although only two rows were filed.
    EXPECT_EQ(run.statistics.FilesTotal, 4);
    EXPECT_EQ(run.statistics.FilesChecked, 4);
    EXPECT_TRUE(run.ScratchFiles().isEmpty()) << "nothing is extracted without the content criterion";
    EXPECT_TRUE(run.log.errors.isEmpty());
}

TEST_F(ZipMembersTest, ExtractsEveryFiledMemberFlatIntoTheRunFolder)
{
    ArchiveHarness run(true);
    const std::string zip = Archive({{"root.txt", "root"}, {"a/b/c.txt", "nested"}});
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    ASSERT_EQ(run.filed.size(), 2U);
    for (const FiledMember& member : run.filed) {
        // QFileInfo::path() gives the folder without a trailing slash while ArchiveTempFolder ends
        // with one, hence the added slash. Equality shows that the copy of "a/b/c.txt" lies
        // directly in the run folder, with no "a/b" made below it.
        EXPECT_EQ(QFileInfo(QString::fromStdString(member.tempPath)).path() + u'/', run.parameters.ArchiveTempFolder);
        // The copy's name may differ from the member's, but it keeps the extension.
        EXPECT_TRUE(member.tempPath.ends_with(".txt")) << member.tempPath;
    }
    // The inner folder survives only in the row, as the flat copy no longer shows it.
    EXPECT_EQ(run.Find("c.txt")->path, "a/b");
    EXPECT_EQ(ReadAll(run.Find("root.txt")->tempPath), "root");
    EXPECT_EQ(ReadAll(run.Find("c.txt")->tempPath), "nested");
}

TEST_F(ZipMembersTest, SizeLimitLeavesOutMembersOfAtLeastTheLimitOnlyWhenContentIsCompared)
{
    // The two sizes stand on either side of the limit of 1000: a member of exactly 1000 bytes is
    // left out, one of 999 is still taken.
    const std::string zip = Archive({{"at.bin", QByteArray(1000, 'x')}, {"below.bin", QByteArray(999, 'x')}});
    for (bool content : {true, false}) {
        ArchiveHarness run(content);
        // The switch comes first, then the limit in bytes. Without content comparison nothing is
        // unpacked, so the same limit has no effect and both members are listed.
        run.parameters.ExtractSizeLimit = {true, 1000};
        run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);
        if (content) {
            EXPECT_EQ(run.Names(), std::vector<std::string>{"below.bin"});
            EXPECT_EQ(ReadAll(run.Find("below.bin")->tempPath).size(), 999);
        } else {
            EXPECT_EQ(run.Names(), (std::vector<std::string>{"at.bin", "below.bin"}));
        }
    }
}

TEST_F(ZipMembersTest, FilterSeesTheInnerPathAndAnEmptyPathAtTheRoot)
{
    ArchiveHarness run(false);
    run.filters.FileFilterTable.Mode = 1;  // only matching files
    // Both entries are compared with the whole inner path. "keep/me.txt" matches its member; the
    // entry "me.txt" matches none, not even the root member of that name, because the filter is
    // given an empty path for it. "other/me.txt" shows that the name alone is not enough.
    run.filters.FileFilterTable.Entries = {{"keep/me.txt", FilterExactPath}, {"me.txt", FilterExactPath}};
    const std::string zip = Archive({{"me.txt", "root"}, {"keep/me.txt", "kept"}, {"other/me.txt", "other"}});
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    EXPECT_EQ(run.Names(), std::vector<std::string>{"keep/me.txt"});
}

TEST_F(ZipMembersTest, MemberThatFailsToExtractIsLoggedAndLeftOut)
{
    const std::string zip = fixtures.Path(QStringLiteral("bad.zip"));
    {
        // Must live until zip_close: zip_source_buffer with a last argument of 0 only refers to
        // the bytes, and libzip reads them when the archive is closed.
        const QByteArray payload(64, 'A');
        int error = 0;
        zip_t* archive = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_file_add(archive, "bad.txt", zip_source_buffer(archive, payload.constData(), 64, 0), 0);
        // Stored, not deflated, so that the 64 letters stand unchanged in the archive and can be
        // found and replaced below. Index 0 is the member added first.
        zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0);
        zip_file_add(archive, "good.txt", zip_source_buffer(archive, "good", 4, 0), 0);
        ASSERT_EQ(zip_close(archive), 0);
    }
    QByteArray bytes = ReadAll(zip);
    // The replacement has the same length, so all sizes and offsets in the headers still hold and
    // the checksum is the one thing that fails.
    bytes.replace(QByteArray(64, 'A'), QByteArray(64, 'B'));  // the stored bytes no longer match their CRC
    // Goes to the path `zip` already names, so the scan below reads the damaged archive.
    fixtures.Write(QStringLiteral("bad.zip"), bytes);

    ArchiveHarness run(true);
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    // The good member comes after the bad one: a failed extraction costs that member only, and the
    // listing goes on.
    EXPECT_EQ(run.Names(), std::vector<std::string>{"good.txt"});
    // Stops the test before errors[0] is read from an empty list.
    ASSERT_EQ(run.log.errors.size(), 1);
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("'bad.txt'"))) << run.log.errors[0].toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("CRC"))) << run.log.errors[0].toStdString();
    EXPECT_EQ(run.ScratchFiles().size(), 1) << "no partial copy is left behind";
}

TEST_F(ZipMembersTest, NamesThatLeaveTheFolderAndLinksAreNeverWritten)
{
    ArchiveHarness run(true);
    // The first five names are unsafe and give one error line each; the sixth entry is a link,
    // which is left out without a line. That makes 5 errors from 6 refused entries. The drive and
    // backslash forms are refused as well, though POSIX would see neither as leaving the folder.
    const std::string zip = Archive({{"../escape.txt", "x"},
                                     {"a/../../escape2.txt", "x"},
                                     {"/abs.txt", "x"},
                                     {"C:/drive.txt", "x"},
                                     {"..\\..\\win.txt", "x"},
                                     {"link", "/etc/passwd", true},
                                     {"fine.txt", "fine"}});
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    EXPECT_EQ(run.Names(), std::vector<std::string>{"fine.txt"});
    EXPECT_EQ(run.log.errors.size(), 5);
    for (const QString& line : run.log.errors)
        EXPECT_TRUE(line.contains(UnsafePathText())) << line.toStdString();
    // Cutting off the run folder's length leaves the bare file name, the form in which
    // ScratchFiles lists its entries. The copy of "fine.txt" must be the one file there.
    EXPECT_EQ(run.ScratchFiles(), QStringList{QFileInfo(QString::fromStdString(run.Find("fine.txt")->tempPath))
                                                  .absoluteFilePath()
                                                  .mid(run.parameters.ArchiveTempFolder.size())});
    EXPECT_FALSE(QFileInfo::exists(run.scratchParent.filePath(QStringLiteral("escape.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs.txt")));
}

// Each entry is read on its own: a member made on DOS after a link made on Unix is no link.
TEST_F(ZipMembersTest, AMemberAfterALinkIsFiledByItsOwnAttributes)
{
    ArchiveHarness run(false);
    // The third field marks a link, the fourth an entry made on DOS. Attributes carried over from
    // the first entry would make "after.txt" look like a link and drop it.
    const std::string zip = Archive({{"link", "/etc/passwd", true}, {"after.txt", "after", false, true}});
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    EXPECT_EQ(run.Names(), std::vector<std::string>{"after.txt"});
    EXPECT_TRUE(run.log.errors.isEmpty());
}

// Names that clash as paths (one name twice, "\\" beside "/", a file and then a folder of its name)
// and paths deeper than a path may be: every member is filed with a copy of its own.
TEST_F(ZipMembersTest, MembersWhosePathsClashOrRunDeepEachGetTheirOwnCopy)
{
    ArchiveHarness run(true);
    std::string deep;
    // 2500 times two characters gives a path of 5000, more than the 4096 Linux allows for one
    // path, so a copy that mirrored the inner folders could not be created.
    for (int level = 0; level < 2500; ++level)
        deep += "d/";
    const std::string first = Archive({{"dup/x.txt", "first"},
                                       {"dup\\x.txt", "second"},
                                       {"dup/x.tx3", "third"},
                                       {"x", "file"},
                                       {"x/y", "below the file"},
                                       {deep + "deep.txt", "deep"}},
                                      QStringLiteral("one.zip"));
    // libzip writes no name twice: the third member gets the first one's name afterwards.
    fixtures.Write(QStringLiteral("one.zip"), ReadAll(first).replace("dup/x.tx3", "dup/x.txt"));
    // Has the inner path of a member in the first archive, so copies must also stay apart between
    // archives that share one run folder.
    const std::string other = Archive({{"dup/x.txt", "other archive"}}, QStringLiteral("two.zip"));
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), first);
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), other);

    EXPECT_EQ(run.filed[2].name, "x.txt");
    EXPECT_TRUE(run.log.errors.isEmpty()) << run.log.errors.join(u'\n').toStdString();
    ASSERT_EQ(run.filed.size(), 7U);
    // In the order of filing: the six members of the first archive as they were added, then the
    // one of the second. The loop pairs them by index.
    const QByteArray expected[] = {"first", "second", "third", "file", "below the file", "deep", "other archive"};
    for (size_t i = 0; i < run.filed.size(); ++i)
        EXPECT_EQ(ReadAll(run.filed[i].tempPath), expected[i]) << run.filed[i].name;
    // The folder is kept in full without its last slash, 4999 of the 5000 characters.
    EXPECT_EQ(run.filed[5].path.size(), deep.size() - 1) << "the member's folder stays a text of its row";
    // Seven members and seven files: no copy overwrote another.
    EXPECT_EQ(run.ScratchFiles().size(), 7);
}

TEST_F(ZipMembersTest, UnreadableArchiveIsLoggedWithLibzipsText)
{
    ArchiveHarness run(false);
    // Plain text has no zip directory, so opening fails and the single error line concerns the
    // archive, not a member.
    const std::string path = fixtures.Write(QStringLiteral("no.zip"), "this is no archive");
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), path);

    EXPECT_TRUE(run.filed.empty());
    ASSERT_EQ(run.log.errors.size(), 1);
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("Not a zip archive"))) << run.log.errors[0].toStdString();
}

// Sets a little-endian field of every local and central header of a one-member archive.
void PatchHeaders(QByteArray& bytes, int localOffset, int centralOffset, uint32_t value, int width)
{
    for (const auto& [signature, offset] : {std::pair{QByteArray("PK\x03\x04", 4), localOffset},
                                            std::pair{QByteArray("PK\x01\x02", 4), centralOffset}}) {
        // Finds the first header of each kind only. In an archive with several members, the one
        // added first is changed and the others stay as they were.
        const qsizetype at = bytes.indexOf(signature);
        // ASSERT forms need a function returning void, which is why the bytes are changed in place
        // through the reference.
        ASSERT_GE(at, 0);
        // The lowest byte goes first: 1000 is 0x3E8 and becomes E8 03 00 00 at a width of 4.
        for (int i = 0; i < width; ++i)
            bytes[at + offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// A few bytes that unpack to far more than the header declares: the copy stops at the declared
// size and the member is left out as damaged.
TEST_F(ZipMembersTest, MemberThatUnpacksBeyondItsDeclaredSizeIsLeftOutAsDamaged)
{
    // A mebibyte of zeros deflates to very little, while "fine.txt" behind it shows that the scan
    // goes on after the damaged member.
    const std::string zip = Archive({{"bomb.bin", QByteArray(1 << 20, '\0')}, {"fine.txt", "fine"}});
    QByteArray bytes = ReadAll(zip);
    // A stored member would take over a million bytes here. The test needs one that grows while it
    // is unpacked.
    ASSERT_LT(bytes.size(), 8000) << "deflated";
    // Both headers get the same size, so they agree with each other; only the unpacked data,
    // 1048576 bytes against a declared 1000, gives the member away.
    PatchHeaders(bytes, 22, 24, 1000, 4);  // uncompressed size
    fixtures.Write(QStringLiteral("test.zip"), bytes);

    ArchiveHarness run(true);
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    EXPECT_EQ(run.Names(), std::vector<std::string>{"fine.txt"});
    ASSERT_EQ(run.log.errors.size(), 1) << run.log.errors.join(u'\n').toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("'bomb.bin'"))) << run.log.errors[0].toStdString();
    EXPECT_TRUE(run.log.errors[0].contains(OversizedMemberText())) << run.log.errors[0].toStdString();
    EXPECT_EQ(run.ScratchFiles().size(), 1);
}

// libzip unpacks no LZMA here: the member is left out and the line names the method.
TEST_F(ZipMembersTest, MemberOfAnUnsupportedMethodIsLoggedWithTheMethodsName)
{
    const std::string zip = Archive({{"packed.bin", QByteArray(100, 'x')}});
    QByteArray bytes = ReadAll(zip);
    // Only the number changes, to 0E 00 in both headers; the data stay as they were written.
    PatchHeaders(bytes, 8, 10, 14, 2);  // compression method 14, LZMA
    fixtures.Write(QStringLiteral("test.zip"), bytes);

    ArchiveHarness run(true);
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    EXPECT_TRUE(run.filed.empty());
    ASSERT_EQ(run.log.errors.size(), 1);
    EXPECT_TRUE(run.log.errors[0].contains(QStringLiteral("LZMA, method 14"))) << run.log.errors[0].toStdString();
}

// Copies that no comparison reads again (the member was not kept as a head) go during the run:
// many large members of one stream never pile up.
TEST_F(ZipMembersTest, CopiesNoLongerNeededAreRemovedDuringTheRun)
{
    std::vector<ZipItem> items;
    // Each member has exactly the size ReleasedAtOnce, and the test relies on copies of that size
    // going during the run rather than at its end.
    for (int i = 0; i < 16; ++i)
        items.push_back({"copy" + std::to_string(i) + ".bin", QByteArray(ArchiveScratchFolder::ReleasedAtOnce, 'z')});
    const std::string zip = Archive(items);

    ArchiveHarness run(true);
    int present = 0;
    // The return value tells whether the file is kept as a head, whose copy must stay for later
    // comparisons. The path is converted with its length given, so it needs no terminating zero.
    run.members.SetFileReceiver([&](const CandidateFile& file) {
        present += QFileInfo::exists(QString::fromUtf8(file.TempPath.data(), qsizetype(file.TempPath.size())));
        return file.Name == "copy0.bin";  // the first is kept as the head the others are compared with
    });
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    // All 16 copies existed when they were handed on, so a copy may go only after the receiver has
    // returned false for it. Only that of "copy0.bin" is left at the end.
    EXPECT_EQ(present, 16);
    ASSERT_EQ(run.ScratchFiles().size(), 1);
    EXPECT_TRUE(run.ScratchFiles()[0].endsWith(QStringLiteral(".bin")));
    EXPECT_TRUE(run.log.errors.isEmpty());
}

TEST_F(ZipMembersTest, CancelEndsTheListingAtTheNextMember)
{
    ArchiveHarness run(false);
    // Slices count from 1. The first passes and "1.txt" is filed; the second sets the cancel, so
    // neither "2.txt" nor "3.txt" follows. TearDown puts the state back.
    run.control.onSlice = [](int slice) {
        if (slice == 2)
            RunState = RunCancel;
    };
    const std::string zip = Archive({{"1.txt", "1"}, {"2.txt", "2"}, {"3.txt", "3"}});
    run.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);

    EXPECT_EQ(run.Names(), std::vector<std::string>{"1.txt"});
}

}  // namespace

namespace {

// Takes over the archive helper and the reset of RunState. Its tests run a search or set up a row
// by hand, then ask for a copy of that row's member.
class ZipMemberCopyTest : public ZipMembersTest {};

// The search's copy reaches the row as its "tmppath".
TEST_F(ZipMemberCopyTest, SearchCopyIsReusedWithoutOpeningTheArchive)
{
    ArchiveHarness search(true);
    const std::string zip = Archive({{"a/b.txt", "bytes"}});
    search.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);
    ASSERT_EQ(search.filed.size(), 1U);
    // With the archive gone, an attempt to open it would fail and show a message box. The empty
    // box list at the end thus proves that the search's copy was used.
    QFile::remove(QString::fromStdString(zip));

    // Built on the search's harness, so that both work in the same run folder.
    CopyHarness demand(search);
    ArchiveMemberRow row = MemberRow(zip, QStringLiteral("a"), QStringLiteral("b.txt"));
    row.TmpPath = QString::fromStdString(search.filed[0].tempPath);
    const QString copy = demand.copies.File_CreateTempFileFromZipByNode(row);

    EXPECT_EQ(copy.toStdString(), search.filed[0].tempPath);
    EXPECT_EQ(row.TmpPath, copy);
    EXPECT_TRUE(demand.view.boxes.isEmpty());
}

TEST_F(ZipMemberCopyTest, DeletedCopyIsForgottenAndExtractedAgain)
{
    ArchiveHarness search(true);
    const std::string zip = Archive({{"a/b.txt", "bytes"}, {"root.txt", "root"}});
    search.members.GetFiles_ScanZIP(fixtures.Folder().toStdString(), zip);
    // The rows keep naming these copies although the files are gone, which is the case under test.
    for (const FiledMember& member : search.filed)
        QFile::remove(QString::fromStdString(member.tempPath));

    CopyHarness demand(search);
    // One member in a folder and one at the root, whose inner path is empty and must not lead to a
    // name with a leading slash.
    for (const auto& [pathA, text, bytes] : {std::tuple{"a", "b.txt", "bytes"}, std::tuple{"", "root.txt", "root"}}) {
        ArchiveMemberRow row = MemberRow(zip, QString::fromUtf8(pathA), QString::fromUtf8(text));
        row.TmpPath = QString::fromStdString(search.Find(text)->tempPath);
        const QString copy = demand.copies.File_CreateTempFileFromZipByNode(row);
        // The new copy does not take over the old path, even though that file no longer exists.
        EXPECT_NE(copy.toStdString(), search.Find(text)->tempPath) << "a fresh copy of its own";
        EXPECT_EQ(QFileInfo(copy).path() + u'/', search.parameters.ArchiveTempFolder);
        EXPECT_EQ(ReadAll(copy.toStdString()), bytes);
        // The row is updated, so the next request can reuse this copy.
        EXPECT_EQ(row.TmpPath, copy);
    }
    EXPECT_TRUE(demand.view.statuses.contains(QStringLiteral("Entpacke Datei 'b.txt'...")));
    // The last status is empty: the text shown while unpacking is cleared again.
    EXPECT_EQ(demand.view.statuses.last(), QString());
}

TEST_F(ZipMemberCopyTest, MemberAtTheLimitGivesNothingWithoutOpeningTheArchive)
{
    ArchiveHarness search(false);
    search.parameters.ExtractSizeLimit = {true, 100};
    CopyHarness demand(search);
    // The row's size of 100 equals the limit, and the limit itself is already too large. The
    // archive does not exist, so no message box means that the size was judged from the row before
    // anything was opened.
    ArchiveMemberRow row = MemberRow(fixtures.Path(QStringLiteral("missing.zip")), QString(), QStringLiteral("x"), 100);

    EXPECT_EQ(demand.copies.File_CreateTempFileFromZipByNode(row), QString());
    EXPECT_TRUE(demand.view.boxes.isEmpty());
    EXPECT_TRUE(demand.view.statuses.isEmpty());
}

TEST_F(ZipMemberCopyTest, RowThatLeavesTheFolderIsRefusedWithAMessage)
{
    ArchiveHarness search(false);
    const std::string zip = Archive({{"x.txt", "x"}});
    CopyHarness demand(search);
    // The archive holds nothing unusual; it is the path in the row that climbs out. The names in a
    // row are therefore checked too, not only those read from an archive.
    ArchiveMemberRow row = MemberRow(zip, QStringLiteral("../.."), QStringLiteral("x.txt"));

    EXPECT_EQ(demand.copies.File_CreateTempFileFromZipByNode(row), QString());
    ASSERT_EQ(demand.view.boxes.size(), 1);
    EXPECT_TRUE(demand.view.boxes[0].contains(UnsafePathText()));
    EXPECT_TRUE(search.ScratchFiles().isEmpty());
}

TEST_F(ZipMemberCopyTest, MissingMemberIsReportedInAMessageBox)
{
    ArchiveHarness search(false);
    const std::string zip = Archive({{"x.txt", "x"}});
    CopyHarness demand(search);
    // The archive opens and only the member is absent, so the message names the member.
    ArchiveMemberRow row = MemberRow(zip, QString(), QStringLiteral("gone.txt"));

    EXPECT_EQ(demand.copies.File_CreateTempFileFromZipByNode(row), QString());
    ASSERT_EQ(demand.view.boxes.size(), 1);
    EXPECT_TRUE(demand.view.boxes[0].contains(QStringLiteral("'gone.txt'")));
    // What the user is shown is also logged as an error, with the same text.
    EXPECT_EQ(demand.log.errors, demand.view.boxes);
}

}  // namespace
