/*
 * Sorts files into groups of duplicates: the chosen criteria are packed into one binary key, files
 * with equal keys share a chain of heads, and a file joins the group of the first head it matches
 * or becomes a head itself. GetFiles_CheckFile takes one file through this by way of groupFile,
 * which builds the key, finds the chain, compares content if that is a criterion and sends rows to
 * the sink. The anticipate methods build the same key beforehand, only to tell the reader which
 * reads to expect. A group reaches the sink with its second file, together with the head's row.
 * m_key, m_contentPath and m_storedPath are shared buffers that later calls overwrite.
 */
#include "search/FileGrouping.h"

#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "platform/FileOwner.h"
#include "platform/FindData.h"
#include "platform/UserAccounts.h"
#include "platform/z_Filesystem.h"
#include "search/ContentComparer.h"
#include "search/ContentReader.h"
#include "search/SearchLog.h"
#include "search/SearchText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

// Both views point into the name that was split, so they live no longer than its storage.
struct NameParts {
    std::string_view base;
    std::string_view ext;
};

// The extension is the text after the last "."; "archive.tar.gz" has "gz", "name." has none and keeps
// its dot in the base.
NameParts SplitName(std::string_view name)
{
    // A leading dot counts like any other: ".profile" gives an empty base and the extension
    // "profile".
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return {name, {}};
    // For "archive.tar.gz" the last dot is at 11, so the base is "archive.tar" and the extension
    // starts at 12.
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Writes the value in the machine's byte order at the full width of T. The type of the argument
// therefore fixes the field's width in the key, and has to be the same for all files whose keys
// are compared.
template <class T>
void AppendBinary(std::string& key, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    key.append(bytes, sizeof value);
}

// A single link and the unknown count -1 both become 0, which buildKey takes as "not hard-linked";
// 2 and above pass unchanged.
int32_t ReportedLinkCount(int32_t nlink)
{
    return nlink > 1 ? nlink : 0;
}

// Gets the identity text from the numbers alone, through a FindData filled with just these fields,
// so no path is needed. The count returned by the call is not used.
QString FileIdentity(uint64_t device, uint64_t inode)
{
    FindData data;
    data.Mode = S_IFREG;
    data.Dev = device;
    data.Ino = inode;
    QString identity;
    z_Filesystem::xGetHardlinkCount(data, &identity);
    return identity;
}

// groupRow checks the result for being empty and then shows a text of its own.
QString AttributeLetters(int32_t attributes)
{
    return z_Filesystem::xFormatFileAttribute(attributes, false, QString());
}

// The slash is put in whatever the folder ends with; storedPath joins the same two parts as bytes.
QString JoinPath(std::string_view folder, std::string_view name)
{
    return SearchText::ToQString(folder) + u'/' + SearchText::ToQString(name);
}

// What a file row needs of either the current file or a stored head.
struct RowFacts {
    // The views and folderText are borrowed. currentRow and headRow fill the struct and pass it on
    // at once, and MakeFileRow turns what the row keeps into QStrings.
    std::string_view folder;
    const QString* folderText = nullptr;  // the folder as text, when it was made already
    std::string_view name;
    std::string_view innerFolder;
    ArchiveKind kind = ArchiveKind::PlainFile;
    int64_t realSize = 0;
    LocalDateTime modified = 0;
    LocalDateTime created = 0;
    int32_t attributes = 0;
    int32_t linkCount = -1;  // st_nlink, -1 when not known
    uint64_t device = 0;
    uint64_t inode = 0;
    uint32_t uid = 0;
    bool statKnown = false;
};

// Fills the optional cells only when the parameters ask for them; the others keep the defaults of
// FileRowData. Owner and hard links are given for plain files alone.
FileRowData MakeFileRow(const RowFacts& f, const SearchParameters& p)
{
    FileRowData row;
    row.Text = SearchText::ToQString(f.name);
    row.Archiv = f.kind;
    // currentRow passes a folder text it has cached, which saves a conversion per row; headRow
    // leaves the pointer null and has the folder converted here.
    row.Path = f.folderText ? *f.folderText : SearchText::ToQString(f.folder);
    const bool plain = f.kind == ArchiveKind::PlainFile;
    if (!plain) {
        row.ForeColour = ArchiveMemberForeColour;
        row.PathA = SearchText::ToQString(f.innerFolder);
    }
    const ResultCellFlags& flags = p.CellFlags;
    if (flags.FileRowSize)
        row.Size = f.realSize;
    if (flags.FileRowDate)
        row.Date = f.modified;
    if (flags.FileRowDateE)
        row.DateE = f.created;
    if (flags.FileRowAttr) {
        row.Attr = f.attributes;
        if (p.ShowAttributes)
            row.Attr2 = AttributeLetters(f.attributes);
    }
    // With stat data at hand the owner comes from the uid; otherwise the file is asked for by its
    // path.
    if (plain && p.ShowOwner)
        row.Owner = f.statKnown ? UserAccounts::NameOfUid(f.uid) : modMain::GetFileOwner(JoinPath(f.folder, f.name));
    if (plain && p.ShowHardlinks) {
        // A known count comes with its device and inode, so both cells follow from stored numbers.
        // With -1 the file itself is asked by path, which headRow also uses to force a fresh
        // look-up.
        if (f.linkCount >= 0) {
            row.Hardlinks = ReportedLinkCount(f.linkCount);
            row.Id = FileIdentity(f.device, f.inode);
        } else {
            QString errorText;
            QString identity;
            row.Hardlinks = z_Filesystem::xGetHardlinkCount(JoinPath(f.folder, f.name), errorText, &identity);
            row.Id = identity;
        }
    }
    return row;
}

// The part of a file a comparison reads: the whole file, or its tag-free range when both files of the
// pair are MP3 (or both JPEG) files with the option on.
ByteRange SignatureRange(ContentMode mode, bool tagFreeRange, int64_t realSize, int64_t comparedSize,
                         const Mp3Tags& tags)
{
    if (!tagFreeRange)
        return {0, realSize};
    // Callers ask for the tag-free range only for MP3 or JPEG files, so whatever is not Mp3 here
    // is a JPEG.
    return mode == ContentMode::Mp3 ? Mp3ComparedRange(realSize, tags) : JpegComparedRange(realSize, comparedSize);
}

// A quick signature read at most once: `known` and `valid` hold a bit per signature slot, and the
// first question for a slot reads it. True when it could be read.
template <class Read>
bool memoisedSignature(uint8_t& known, uint8_t& valid, uint8_t bit, Read&& read)
{
    // The known bit is set before the read, so a failure is remembered as well: known without
    // valid means "tried, no signature", and the file is not read again for that slot.
    if (!(known & bit)) {
        known |= bit;
        if (read())
            valid |= bit;
    }
    return valid & bit;
}

}  // namespace

// Removes every occurrence of each entry. The position stays put after an erase, so neighbours are
// caught: "a--b" without "-" goes to "a-b" and then "ab". No entry may be empty, since find would
// then succeed for ever.
std::string GetFiles_ReplaceFileNameChars(std::string_view name, const std::vector<std::string>& ignoredChars)
{
    std::string result(name);
    for (const std::string& ch : ignoredChars) {
        size_t at = 0;
        while ((at = result.find(ch, at)) != std::string::npos)
            result.erase(at, ch.size());
    }
    return result;
}

// The working values of the file being grouped.
struct FileGrouping::Current {
    // Views into the candidate's name, so a Current must not outlive the CandidateFile it was made
    // from.
    NameParts parts;
    std::string extLower;
    int64_t realSize = 0;
    // Equal to realSize unless tags are left out. It goes into the key, so it has to be settled
    // before buildKey runs.
    int64_t comparedSize = 0;
    ContentMode mode = ContentMode::Whole;
    Mp3Tags tags;
    int32_t linkCount = -1;  // st_nlink
    uint64_t device = 0;
    uint64_t inode = 0;
    uint32_t uid = 0;
    bool statKnown = false;
    // Slot 0 belongs to the whole file and slot 1 to its tag-free range; their bits in the two
    // masks below are 1 and 2.
    uint64_t signature[2] = {0, 0};
    uint8_t signatureKnown = 0;
    uint8_t signatureValid = 0;
};

FileGrouping::FileGrouping(const SearchParameters& parameters, ContentReader& reader, ResultSink& sink,
                           SearchLog& log, SearchStatistics& statistics)
    : m_parameters(parameters), m_reader(reader), m_sink(sink), m_log(log), m_statistics(statistics)
{
    if (parameters.IgnoreChars.Enabled) {
        for (const QChar ch : parameters.IgnoreChars.Chars) {
            // Half of a surrogate pair has no UTF-8 form of its own, so characters above U+FFFF
            // are not among the ignored ones. The rest are stored as UTF-8 because names are cut
            // as bytes.
            if (!ch.isSurrogate())
                m_ignoredChars.push_back(QString(ch).toStdString());
        }
    }
}

// Returns the lower-cased extension whether or not the file ended up in a group. The extension is
// worked out before ZxTrapOr is entered, as it is both an argument of that call and the result.
std::string FileGrouping::GetFiles_CheckFile(const CandidateFile& file)
{
    Current current;
    current.parts = SplitName(file.Name);
    current.extLower = SearchText::LowerUtf8(current.parts.ext);
    return ZxTrapOr("GetFiles_CheckFile", "frmDuplikateSuchen", current.extLower, [&] {
        groupFile(file, current);
        return std::move(current.extLower);
    }, [&] {
        // Built inside a lambda, so the conversions cost nothing unless ZxTrapOr calls it.
        return std::vector<QVariant>{SearchText::ToQString(file.Folder), SearchText::ToQString(file.Name),
                                     SearchText::ToQString(file.Path), QVariant::fromValue(file.Size),
                                     QVariant::fromValue(file.Modified), QVariant::fromValue(file.Created),
                                     file.Attributes, static_cast<int32_t>(file.Kind),
                                     SearchText::ToQString(file.TempPath)};
    });
}

// Tells whether the file's reads can be named ahead. On true, m_key and m_contentPath are set for
// the caller; on false, the key may be half built and the path still that of an earlier file, so
// neither may be used.
bool FileGrouping::anticipatable(const CandidateFile& file, Current& current)
{
    const SearchParameters& p = m_parameters;
    if (!p.Has(CriterionContent) || file.Kind != ArchiveKind::PlainFile)
        return false;
    current.parts = SplitName(file.Name);
    // A file whose compared size needs its tags read first is not anticipated.
    if (p.IgnoreMp3Tags || p.IgnoreExif) {
        // Needed for this test alone: buildKey lower-cases the extension for itself.
        current.extLower = SearchText::LowerUtf8(current.parts.ext);
        if ((p.IgnoreMp3Tags && current.extLower == "mp3")
            || (p.IgnoreExif && (current.extLower == "jpg" || current.extLower == "jpeg")))
            return false;
    }
    current.realSize = file.Size;
    current.comparedSize = file.Size;
    // Without link data buildKey might have to ask the file system for it, so such a file is left
    // to groupFile.
    if (file.LinkCount < 0 || !buildKey(file, current))
        return false;
    m_contentPath.assign(file.Path);
    return true;
}

// Names to the reader what groupFile is likely to ask for this file: a comparison while the key
// has one head, a signature once it has several. It adds no head, group or count.
void FileGrouping::anticipate(const CandidateFile& file)
{
    const SearchParameters& p = m_parameters;
    Current current;
    if (!anticipatable(file, current))
        return;
    const uint32_t first = m_candidates.Find(m_key);
    if (first == CandidateCollection::None) {
        anticipateWithoutHead(current);
        return;
    }
    const Candidate& head = m_candidates[first];
    // The same split as in groupFile. A lone head that is unreadable gets no comparison there, so
    // none is named here.
    if (head.NextVariant == CandidateCollection::None) {
        if (!head.Unreadable)
            m_reader.ExpectComparison(storedPath(head), m_contentPath, m_candidates.ComparedSize(head), file.Size);
    } else if (!p.IgnoreMp3Tags && !p.IgnoreExif) {
        // The heads come first and the file second, the order in which groupFileThroughIndex asks
        // for their signatures.
        anticipateIndex(first);
        m_reader.ExpectSignature(m_contentPath, file.Size, keyHash());
    }
}

// Before the key's heads are indexed, which the next file of the key does, the reader learns their
// signatures, known or to be read, so that the signatures of the files after them are followed by
// the comparisons with them.
void FileGrouping::anticipateIndex(uint32_t first)
{
    // The first head stands for the whole chain, because new heads are added at its end. The flag
    // on it makes the walk below happen once per key.
    Candidate& firstHead = m_candidates[first];
    if (firstHead.HeadsAnticipated)
        return;
    firstHead.HeadsAnticipated = true;
    // Building the index has already given the reader each head signature that could be read.
    if (m_indexOfChain.Find(first))
        return;
    const uint64_t key = keyHash();
    for (uint32_t i = first; i != CandidateCollection::None; i = m_candidates[i].NextVariant) {
        const Candidate& head = m_candidates[i];
        // A head with a detail is an archive member or an MP3 or JPEG file with a compared range
        // of its own; only plain files read whole are named here.
        if (head.Unreadable || head.Kind != ArchiveKind::PlainFile || head.Detail != Candidate::NoDetail)
            continue;
        // Bit 1 is the whole-file signature. A head whose signature was tried and could not be
        // read falls through both branches, and nothing is named for it.
        if (!(head.SignatureKnown & 1u))
            m_reader.ExpectSignature(storedPath(head), head.RealSize, key);
        else if (head.SignatureValid & 1u)
            m_reader.KnowHeadSignature(storedPath(head), head.RealSize, key, head.Signature);
    }
}

// A narrower form of anticipate: it names only a comparison with a lone, readable head. Keys with
// no head or several are passed over, and m_pendingHeads is left untouched.
void FileGrouping::anticipateFarAhead(const CandidateFile& file)
{
    Current current;
    if (!anticipatable(file, current))
        return;
    const uint32_t first = m_candidates.Find(m_key);
    if (first == CandidateCollection::None)
        return;
    const Candidate& head = m_candidates[first];
    if (head.NextVariant == CandidateCollection::None && !head.Unreadable)
        m_reader.ExpectComparisonFarAhead(storedPath(head), m_contentPath, m_candidates.ComparedSize(head), file.Size);
}

// The key has no head yet: the first file anticipated with it is about to become that head.
void FileGrouping::anticipateWithoutHead(const Current& current)
{
    // Copies come in twos and threes; a key shared by many files of one listing mostly gets many
    // heads, whose comparisons go through signatures, so the comparisons named are only the first few.
    constexpr uint32_t ComparisonsPerPendingHead = 2;
    const uint64_t key = keyHash();
    // Each hash has one possible slot. A different hash landing there takes it over and the
    // earlier pending head is forgotten, which loses hints but changes no grouping.
    PendingHead& head = m_pendingHeads[key % m_pendingHeads.size()];
    if (!head.known || head.key != key) {
        head.known = true;
        head.key = key;
        head.path.assign(m_contentPath);
        head.comparedSize = current.comparedSize;
        head.comparisonsNamed = 0;
    } else if (head.comparisonsNamed < ComparisonsPerPendingHead) {
        // With the limit of 2, the first file of a key fills the slot, the second and third each
        // name a comparison with it, and the fourth names none.
        ++head.comparisonsNamed;
        m_reader.ExpectComparison(head.path, m_contentPath, head.comparedSize, current.comparedSize);
    }
}

// Works from cheap to dear: the key, the look-up of its heads, then content. It ends with the file
// in a group, as a new head, or left out because its key or its content could not be had.
void FileGrouping::groupFile(const CandidateFile& file, Current& current)
{
    const SearchParameters& p = m_parameters;
    current.realSize = file.Size;
    current.comparedSize = file.Size;
    const bool contentRead = p.Has(CriterionContent);
    // Set before anything is read, and left alone until the method ends: the signatures, the
    // comparisons and the index all read the file by this path. Heads' paths go to a buffer of
    // their own.
    m_contentPath.assign(file.ContentPath());
    // With an open folder the reader gets the descriptor and the bare name as well; otherwise -1
    // and an empty name leave it the full path.
    const bool inFolder = file.Kind == ArchiveKind::PlainFile && file.FolderFd >= 0;
    m_fileName.assign(inFolder ? file.Name : std::string_view());
    // A named local, so that it lasts until the method returns and spans the tag reads, signatures
    // and comparisons below.
    const HeldFile held(m_reader, m_contentPath, inFolder ? file.FolderFd : -1, m_fileName);
    if (p.IgnoreMp3Tags && current.extLower == "mp3") {
        current.mode = ContentMode::Mp3;
        current.tags = m_reader.CheckForMP3IDTag(m_contentPath);
        current.comparedSize = Mp3ComparedRange(file.Size, current.tags).Length;
    } else if (p.IgnoreExif && (current.extLower == "jpg" || current.extLower == "jpeg")) {
        // A JPEG of 5000 bytes with an offset of 1200 and one of 4300 bytes with an offset of 500
        // both have a compared size of 3800, so they can share a key although their file sizes
        // differ.
        current.mode = ContentMode::Jpeg;
        const int64_t offset = m_reader.GetExifDatablockSize(m_contentPath);
        // An offset the file does not reach is not the file's: the whole file is compared.
        if (offset > 0 && offset < file.Size)
            current.comparedSize = file.Size - offset;
    }
    if (!buildKey(file, current))
        return;

    const uint32_t first = m_candidates.Find(m_key);
    // The first file of a key is only stored. No row is sent until a second file matches it.
    if (first == CandidateCollection::None) {
        m_candidates.AddKey(m_key, makeCandidate(file, current));
        return;
    }
    // Equal keys are all that is asked here, so without the content criterion a chain never gets a
    // second head.
    if (!contentRead) {
        addToGroupOf(first, file, current);
        return;
    }
    // With one head the comparison itself is the cheapest test; signatures pay once heads pile up.
    const bool useSignatures = m_candidates[first].NextVariant != CandidateCollection::None;
    // The index knows whole-file signatures only. When a tag option is on, a pair may need its
    // tag-free ranges compared, so the heads are gone through one by one below.
    if (useSignatures && !p.IgnoreMp3Tags && !p.IgnoreExif) {
        groupFileThroughIndex(first, file, current);
        return;
    }
    uint32_t last = first;
    // Heads are tried in the order they were added and the first equal one wins. `last` moves on
    // even over unreadable heads, so that it ends at the tail, where a new head is attached.
    for (uint32_t index = first; index != CandidateCollection::None; index = m_candidates[index].NextVariant) {
        Candidate& head = m_candidates[index];
        last = index;
        if (head.Unreadable)
            continue;
        // Counted before the signature test, so a pair told apart by signatures alone is a
        // comparison too.
        ++m_statistics.Comparisons;
        // Tags are left out only when both files are of the same kind; any other pair is compared
        // whole.
        const bool mp3Files = current.mode == ContentMode::Mp3 && head.Mode == ContentMode::Mp3;
        const bool jpegFiles = current.mode == ContentMode::Jpeg && head.Mode == ContentMode::Jpeg;
        if (useSignatures && certainlyDiffers(head, current, mp3Files || jpegFiles))
            continue;
        const CompareResult result = m_reader.CompareFiles_API(storedPath(head), m_contentPath, mp3Files, current.tags,
                                                               jpegFiles, m_candidates.ComparedSize(head),
                                                               current.comparedSize);
        if (result == CompareEqual) {
            addToGroupOf(index, file, current);
            return;
        }
        // Either file's failure was logged once by the reader; an unreadable new file is no head.
        if (SecondFileFailed(result))
            return;
        // An unreadable head stays in the chain but is skipped from now on, so its failure does
        // not recur for each later file.
        head.Unreadable = FirstFileFailed(result);
        keepSignaturesOfPair(head, current);
    }
    // No head matched, so the file becomes one, taking along the signatures read for it in the
    // loop.
    m_candidates.AddVariant(last, makeCandidate(file, current));
}

// The group key: the name part (lower-cased, NUL-terminated parts, since NUL occurs in no name) and
// fixed-width binary fields of the other criteria, so no two different values can run together.
// False when the file takes no part (the hard-link criterion and a single link).
bool FileGrouping::buildKey(const CandidateFile& file, Current& current)
{
    // With name, extension and size chosen, "Photo.JPG" gives "photo", NUL, "jpg", NUL and the
    // eight bytes of the compared size, 18 bytes in all. Besides the key it fills the link data in
    // `current`, which rows and heads use later.
    const SearchParameters& p = m_parameters;
    m_key.clear();
    if (p.Has(CriterionName) || p.Has(CriterionExtension)) {
        m_namePart.clear();
        if (p.Has(CriterionName)) {
            // Only the base loses the ignored characters, the extension never does. They are cut
            // before lower-casing, so an ignored "x" does not remove an "X".
            if (m_ignoredChars.empty())
                m_namePart.append(current.parts.base);
            else
                m_namePart.append(GetFiles_ReplaceFileNameChars(current.parts.base, m_ignoredChars));
            m_namePart.push_back('\0');
        }
        if (p.Has(CriterionExtension)) {
            m_namePart.append(current.parts.ext);
            m_namePart.push_back('\0');
        }
        SearchText::LowerUtf8(m_namePart, m_key);
    }
    // Files of different compared size cannot have equal content, so content alone also puts the
    // size in the key. All heads of a chain then have the file's own compared size.
    if (p.Has(CriterionSize) || p.Has(CriterionContent))
        AppendBinary(m_key, current.comparedSize);
    // With the time ignored, two files changed on the same day get the same field.
    if (p.Has(CriterionModified))
        AppendBinary(m_key, p.IgnoreTime ? WholeDay(file.Modified) : file.Modified);
    if (p.Has(CriterionCreated))
        AppendBinary(m_key, p.IgnoreTime ? WholeDay(file.Created) : file.Created);
    if (p.Has(CriterionAttributes))
        AppendBinary(m_key, file.Attributes);

    // Copied whether or not hard links are a criterion, since the owner and hard-link cells are
    // made from these values.
    current.linkCount = file.LinkCount;
    current.device = file.Device;
    current.inode = file.Inode;
    current.uid = file.Uid;
    current.statKnown = file.LinkCount >= 0;
    if (p.Has(CriterionHardlink)) {
        // The file system is asked only when the candidate came without stat data. A failure is
        // logged and leaves the file out of the search's groups.
        if (!current.statKnown) {
            const QString path = SearchText::ToQString(file.Path);
            QString errorText;
            const int32_t count = z_Filesystem::xGetHardlinkCount(path, errorText);
            if (!errorText.isEmpty()) {
                m_log.Log(errorText, false, false);
                return false;
            }
            FindData data;
            // The count is tested first, so a file with a single link is spared the second
            // look-up.
            if (count < 2 || !FindDataOfPath(path, data))
                return false;
            current.linkCount = static_cast<int32_t>(data.Nlink);
            current.device = data.Dev;
            current.inode = data.Ino;
            current.uid = data.Uid;
            current.statKnown = true;
        }
        if (ReportedLinkCount(current.linkCount) == 0)
            return false;
        // An inode number is unique only within its device, so both are needed to name one file.
        AppendBinary(m_key, current.device);
        AppendBinary(m_key, current.inode);
    }
    return true;
}

// A tag-free range belongs to an MP3 or JPEG head, which always has a detail.
bool FileGrouping::certainlyDiffers(Candidate& head, Current& current, bool tagFreeRange)
{
    // Only two signatures that were both read and differ prove anything. An equal or missing one
    // gives false, and the caller goes on to the full comparison.
    const int slot = tagFreeRange ? 1 : 0;
    const auto bit = static_cast<uint8_t>(1u << slot);
    // A reference, so that the value read below is stored with the head and serves later files
    // too.
    uint64_t& headSignature = tagFreeRange ? m_candidates.DetailOf(head).TagFreeSignature : head.Signature;
    const bool headSigned = memoisedSignature(head.SignatureKnown, head.SignatureValid, bit, [&] {
        return m_reader.QuickSignature(storedPath(head), head.RealSize, headRange(head, tagFreeRange), headSignature);
    });
    // The file's own signature is read only if the head has one to set against it.
    return headSigned && fileHasSignature(current, slot) && headSignature != current.signature[slot];
}

// Reads by m_contentPath, which must still be the path of the file that `current` describes.
bool FileGrouping::fileHasSignature(Current& current, int slot)
{
    return memoisedSignature(current.signatureKnown, current.signatureValid, static_cast<uint8_t>(1u << slot), [&] {
        const ByteRange range =
            SignatureRange(current.mode, slot == 1, current.realSize, current.comparedSize, current.tags);
        return m_reader.QuickSignature(m_contentPath, current.realSize, range, current.signature[slot]);
    });
}

// A comparison that read both files whole leaves their signatures, which the key's index will ask for
// once a third file arrives.
void FileGrouping::keepSignaturesOfPair(Candidate& head, Current& current)
{
    uint64_t headSignature = 0;
    uint64_t ownSignature = 0;
    if (!m_reader.SignaturesOfLastPair(headSignature, ownSignature))
        return;
    // Slot 0 on both sides. A slot tried before keeps its result, so nothing already known is
    // replaced.
    if (!(head.SignatureKnown & 1u)) {
        head.SignatureKnown |= 1u;
        head.SignatureValid |= 1u;
        head.Signature = headSignature;
    }
    if (!(current.signatureKnown & 1u)) {
        current.signatureKnown |= 1u;
        current.signatureValid |= 1u;
        current.signature[0] = ownSignature;
    }
}

// Returns the shared buffer, so the path of one head is gone once another head's is asked for. Use
// it, or copy it, before the next call.
const std::string& FileGrouping::storedPath(const Candidate& head)
{
    // An archive member's content is read from its temporary file; a plain head's path is put
    // together from its pooled folder and name.
    if (head.Kind != ArchiveKind::PlainFile) {
        m_storedPath.assign(m_candidates.Texts().View(m_candidates.DetailOf(head).TempPath));
    } else {
        m_storedPath.assign(m_candidates.Folders().View(head.Folder));
        m_storedPath.push_back('/');
        m_storedPath.append(m_candidates.Texts().View(head.Name));
    }
    return m_storedPath;
}

// Hashes m_key as it stands, so it has to be called while that holds the file's key. It only
// labels keys for the reader and the pending heads; candidates are looked up with the key itself.
uint64_t FileGrouping::keyHash() const
{
    return std::hash<std::string_view>()(m_key);
}

ByteRange FileGrouping::headRange(const Candidate& head, bool tagFreeRange) const
{
    // No detail means a plain file compared whole, so there is no other range to choose.
    if (head.Detail == Candidate::NoDetail)
        return {0, head.RealSize};
    const CandidateDetail& detail = m_candidates.DetailOf(head);
    return SignatureRange(head.Mode, tagFreeRange, head.RealSize, detail.ComparedSize, detail.Tags);
}

// Puts the file's texts into the pools, as the head must outlast the views in CandidateFile. It
// only builds the head; the caller attaches it to a key or a chain.
Candidate FileGrouping::makeCandidate(const CandidateFile& file, const Current& current)
{
    TextPool& texts = m_candidates.Texts();
    Candidate head;
    head.Name = texts.Add(file.Name).value();
    head.Folder = m_candidates.Folders().Intern(file.Folder);
    // A head stores no device number, and headRow takes its folder's instead. This flag marks a
    // file whose device is another one.
    if (file.Kind == ArchiveKind::PlainFile)
        head.DeviceApart = !m_candidates.Folders().OnFolderDevice(head.Folder, current.device);
    if (file.Kind != ArchiveKind::PlainFile || current.mode != ContentMode::Whole) {
        CandidateDetail detail;
        if (file.Kind != ArchiveKind::PlainFile) {
            // For an archive member, Path is the folder inside the archive, which currentRow shows
            // as the inner folder.
            detail.InnerFolder = texts.Add(file.Path).value();
            detail.TempPath = texts.Add(file.TempPath).value();
        }
        detail.ComparedSize = current.comparedSize;
        detail.Tags = current.tags;
        head.Detail = m_candidates.AddDetail(detail);
    }
    head.RealSize = file.Size;
    head.Modified = file.Modified;
    head.Created = file.Created;
    head.SourceFolder = file.SourceFolder;
    head.Attributes = file.Attributes;
    head.LinkCount = current.linkCount;
    head.Uid = current.uid;
    head.Inode = current.inode;
    head.Kind = file.Kind;
    head.Mode = current.mode;
    head.StatKnown = current.statKnown;
    // Signatures already read for the file are the head's, so it is not read again for them.
    head.SignatureKnown = current.signatureKnown;
    head.SignatureValid = current.signatureValid;
    head.Signature = current.signature[0];
    // Slot 1 is read only for MP3 and JPEG files, which got a detail above, so a head without one
    // has no such signature to lose.
    if (head.Detail != Candidate::NoDetail)
        m_candidates.DetailOf(head).TagFreeSignature = current.signature[1];
    return head;
}

// Negative numbers are counted under folder 0, and the table grows as needed: number 3 makes it at
// least four long. Treat the reference as good only until the next call, which may resize the
// table.
FileGrouping::SourceFolderCount& FileGrouping::countOf(int32_t sourceFolder)
{
    const auto index = static_cast<size_t>(std::max(sourceFolder, 0));
    if (index >= m_sourceCounts.size())
        m_sourceCounts.resize(index + 1);
    return m_sourceCounts[index];
}

// Adds the file to the head's group, or opens the group if the file is the head's first match.
// Source-folder counts, group totals and statistics are all moved on here.
void FileGrouping::addToGroupOf(uint32_t headIndex, const CandidateFile& file, const Current& current)
{
    const bool trackSourceFolders = m_parameters.DifferentSourceFoldersOnly == 1;
    SourceFolderCount& count = countOf(file.SourceFolder);
    ++count.Files;
    count.Bytes += file.Size;

    Candidate& head = m_candidates[headIndex];
    // Group is an index into m_groups, not the sink's id; a negative one means that no file has
    // matched this head yet.
    if (head.Group >= 0) {
        GroupEntry& group = m_groups[static_cast<size_t>(head.Group)];
        ++group.Count;
        // -1 stands for mixed folders and is final. Files from folders 0, 0 and 1 leave it at 0, 0
        // and then -1, and the sink is told once.
        if (trackSourceFolders && group.SourceFolder != -1 && group.SourceFolder != file.SourceFolder) {
            group.SourceFolder = -1;
            m_sink.SetGroupSourceFolder(group.Id, -1);
        }
        group.Size += file.Size;
        m_sink.AddFile(group.Id, currentRow(file, current));
        m_sink.SetGroupTotals(group.Id, group.Count, group.Size);
        ++m_statistics.DuplicateFiles;
        m_statistics.DuplicateBytes += file.Size;
        return;
    }

    // The head was not counted when it was stored, as a file alone is no duplicate. It is counted
    // here, once, when its group begins.
    SourceFolderCount& headCount = countOf(head.SourceFolder);
    ++headCount.Files;
    headCount.Bytes += head.RealSize;
    GroupRowData row = groupRow(file, current);
    row.Count = 2;
    // Summed from the real sizes, which can differ within a group when tags are ignored: 5000 and
    // 4300 bytes give 9300.
    row.Size = head.RealSize + file.Size;
    const int32_t sourceFolder = head.SourceFolder == file.SourceFolder ? file.SourceFolder : -1;
    if (trackSourceFolders)
        row.SourceFolder = sourceFolder;
    const ResultSink::GroupId id = m_sink.AddGroup(row);
    ++m_statistics.Groups;
    head.Group = static_cast<int32_t>(m_groups.size());
    m_groups.push_back({id, 2, row.Size, sourceFolder});
    // The group has to exist first, as its id is needed for the rows; then the head goes in ahead
    // of the file that matched it.
    m_sink.AddFile(id, headRow(head));
    m_sink.AddFile(id, currentRow(file, current));
    // Two at once, the head and the file; later files of the group add one each.
    m_statistics.DuplicateFiles += 2;
    m_statistics.DuplicateBytes += head.RealSize + file.Size;
}

// The row is made from the second file, whose arrival opens the group. Keys are lower-cased, so a
// name shown here can be spelt in other letter case than the head's.
GroupRowData FileGrouping::groupRow(const CandidateFile& file, const Current& current) const
{
    const SearchParameters& p = m_parameters;
    GroupRowData row;
    switch (p.GroupMode) {
    case GroupByBaseName:
        row.Text = SearchText::ToQString(current.parts.base);
        break;
    case GroupByName:
        row.Text = SearchText::ToQString(file.Name);
        break;
    case GroupByExtension:
        // An empty extension would leave the group without a caption, so a translated text stands
        // in; the attributes case does the same.
        row.Text = current.parts.ext.empty() ? z_Translate::TL(3695, QStringLiteral("[Ohne Dateiendung]"))
                                             : SearchText::ToQString(current.parts.ext);
        break;
    case GroupBySize:
        row.Text = QString::number(file.Size);
        break;
    case GroupByModified:
        row.TreeDate = file.Modified;
        break;
    case GroupByCreated:
        row.TreeDate = file.Created;
        break;
    case GroupByAttributes: {
        const QString letters = AttributeLetters(file.Attributes);
        row.Text = letters.isEmpty() ? z_Translate::TL(3696, QStringLiteral("[Keine Attribute]")) : letters;
        break;
    }
    case GroupByHardlink:
        row.Text = FileIdentity(current.device, current.inode) + QStringLiteral(" (") +
                   QString::number(ReportedLinkCount(current.linkCount)) + u')';
        break;
    default:
        break;
    }
    const ResultCellFlags& flags = p.CellFlags;
    if (flags.GroupRowSizeG)
        row.SizeG = file.Size;
    // When times are ignored the files may agree in the day only, so the row shows no more than
    // that.
    if (flags.GroupRowDate)
        row.Date = p.IgnoreTime ? WholeDay(file.Modified) : file.Modified;
    if (flags.GroupRowDateE)
        row.DateE = p.IgnoreTime ? WholeDay(file.Created) : file.Created;
    if (flags.GroupRowAttr2)
        row.Attr2 = AttributeLetters(file.Attributes);
    return row;
}

const QString& FileGrouping::FolderText::of(std::string_view path)
{
    // Remembers one folder, so a run of files from the same folder converts it once. `known` is
    // needed because an empty path would otherwise look already converted on the first call.
    if (!known || path != folder) {
        folder.assign(path);
        text = SearchText::ToQString(path);
        known = true;
    }
    return text;
}

FileRowData FileGrouping::currentRow(const CandidateFile& file, const Current& current)
{
    RowFacts facts;
    facts.folder = file.Folder;
    // Points at the cached text, which stays as it is until another folder is asked for; the row
    // is finished before that.
    facts.folderText = &m_currentFolderText.of(file.Folder);
    facts.name = file.Name;
    // Set for plain files as well, for which MakeFileRow does not use it.
    facts.innerFolder = file.Path;
    facts.kind = file.Kind;
    facts.realSize = file.Size;
    facts.modified = file.Modified;
    facts.created = file.Created;
    facts.attributes = file.Attributes;
    facts.linkCount = current.linkCount;
    facts.device = current.device;
    facts.inode = current.inode;
    facts.uid = current.uid;
    facts.statKnown = current.statKnown;
    return MakeFileRow(facts, m_parameters);
}

// Rebuilds from the pools and the stored fields what currentRow takes from the file itself. It is
// needed once per head, when its group is opened.
FileRowData FileGrouping::headRow(const Candidate& head) const
{
    const TextPool& texts = m_candidates.Texts();
    RowFacts facts;
    facts.folder = m_candidates.Folders().View(head.Folder);
    facts.name = texts.View(head.Name);
    // Asked only for archive members, since a plain head may have no detail at all.
    if (head.Kind != ArchiveKind::PlainFile)
        facts.innerFolder = texts.View(m_candidates.DetailOf(head).InnerFolder);
    facts.kind = head.Kind;
    facts.realSize = head.RealSize;
    facts.modified = head.Modified;
    facts.created = head.Created;
    facts.attributes = head.Attributes;
    // A head mounted apart from its folder has its link data read from the file now.
    facts.linkCount = head.DeviceApart ? -1 : head.LinkCount;
    // Right for each head that is not mounted apart; for one that is, the count of -1 above keeps
    // this number from being used.
    facts.device = m_candidates.Folders().Device(head.Folder);
    facts.inode = head.Inode;
    facts.uid = head.Uid;
    facts.statKnown = head.StatKnown;
    return MakeFileRow(facts, m_parameters);
}

// Heads of one key by signature: a file is compared only with the heads whose signature equals its
// own (and those without one), in variant order, so the first equal head is the one a full scan
// would find. Comparisons still counts every head the scan would have tested.
bool FileGrouping::headHasSignature(Candidate& head)
{
    // Bit 1 is the whole-file signature, the only kind the index holds.
    return memoisedSignature(head.SignatureKnown, head.SignatureValid, 1u, [&] {
        return m_reader.QuickSignature(storedPath(head), head.RealSize, headRange(head, false), head.Signature);
    });
}

// Expects m_key and m_contentPath to be the file's, and neither tag option to be on. The first
// call for a chain enters all its heads in a new index; later calls add only the heads that they
// create.
void FileGrouping::groupFileThroughIndex(uint32_t first, const CandidateFile& file, Current& current)
{
    const auto [number, created] = m_indexOfChain.Insert(first);
    if (created) {
        *number = static_cast<uint32_t>(m_variantIndexes.size());
        m_variantIndexes.emplace_back();
    }
    const uint32_t indexNumber = *number;
    VariantIndex& index = m_variantIndexes[indexNumber];
    const uint64_t key = keyHash();
    // `path` is the head's stored path.
    const auto enter = [this, &index, indexNumber, key](uint32_t head, bool hasSignature, uint64_t signature,
                                                         const std::string& path) {
        const auto entry = static_cast<uint32_t>(m_indexEntries.size());
        // Ordinals start at 1 and follow the chain, so a lower one means an earlier head.
        m_indexEntries.push_back({head, ++index.Count});
        index.Last = head;
        // Nothing can be ruled out for a head without a signature, so it goes to a list that every
        // file is checked against until one matches.
        if (!hasSignature) {
            index.Unsigned.push_back(entry);
            return;
        }
        m_reader.KnowHeadSignature(path, m_candidates.ComparedSize(m_candidates[head]), key, signature);
        // One table serves all chains, hence the index number beside the signature. Entries with
        // the same pair are linked through NextSame in rising ordinal order.
        const auto [same, fresh] = m_sameSignature.Insert({signature, indexNumber});
        if (fresh)
            same->First = entry;
        else
            m_indexEntries[same->Last].NextSame = entry;
        same->Last = entry;
    };
    if (created) {
        for (uint32_t i = first; i != CandidateCollection::None; i = m_candidates[i].NextVariant) {
            // Asked in a statement of its own because it may fill in the head's Signature, and the
            // order in which a call's arguments are evaluated is not fixed.
            const bool hasSignature = headHasSignature(m_candidates[i]);
            enter(i, hasSignature, m_candidates[i].Signature, storedPath(m_candidates[i]));
            index.Unreadable += m_candidates[i].Unreadable;
        }
    }
    const bool signedFile = fileHasSignature(current, 0);
    bool fileUnreadable = false;
    // True when the file's grouping ends with this head: it matched, or the file could not be read.
    const auto matches = [&](uint32_t headIndex, uint32_t ordinal) {
        Candidate& head = m_candidates[headIndex];
        if (head.Unreadable)
            return false;
        const CompareResult result = m_reader.CompareFiles_API(storedPath(head), m_contentPath, false, current.tags,
                                                               false, m_candidates.ComparedSize(head),
                                                               current.comparedSize);
        // The head was readable on arrival here, so a failure adds 1 to the index's count exactly
        // once per head.
        head.Unreadable = FirstFileFailed(result);
        index.Unreadable += head.Unreadable;
        fileUnreadable = SecondFileFailed(result);
        if (result != CompareEqual && !fileUnreadable)
            return false;
        // A match with the fifth head adds 5, even if signatures ruled out the four before it
        // without a comparison.
        m_statistics.Comparisons += ordinal;
        if (!fileUnreadable)
            addToGroupOf(headIndex, file, current);
        return true;
    };
    if (!signedFile) {
        // No signature of its own: every head is a candidate, in variant order.
        uint32_t ordinal = 1;
        for (uint32_t i = first; i != CandidateCollection::None; i = m_candidates[i].NextVariant, ++ordinal) {
            if (matches(i, ordinal))
                return;
        }
    } else {
        const SameSignature* found = m_sameSignature.Find({current.signature[0], indexNumber});
        uint32_t same = found ? found->First : CandidateCollection::None;
        size_t unsignedAt = 0;
        // Merges two lists that are each sorted by ordinal. With equal signatures at 2 and 7 and
        // an unsigned head at 4, the heads are tried as 2, 4, 7, which keeps the earliest match
        // first.
        while (same != CandidateCollection::None || unsignedAt < index.Unsigned.size()) {
            const bool takeSame = unsignedAt == index.Unsigned.size()
                || (same != CandidateCollection::None
                    && m_indexEntries[same].Ordinal < m_indexEntries[index.Unsigned[unsignedAt]].Ordinal);
            const IndexEntry entry = m_indexEntries[takeSame ? same : index.Unsigned[unsignedAt]];
            if (takeSame)
                same = entry.NextSame;
            else
                ++unsignedAt;
            if (matches(entry.Head, entry.Ordinal))
                return;
        }
    }
    // No match: all readable heads count as compared, so six heads with one unreadable add 5.
    m_statistics.Comparisons += index.Count - index.Unreadable;
    // Has to come before `enter`, which replaces index.Last, the old tail needed here, with the
    // new head and looks that head up among the candidates.
    m_candidates.AddVariant(index.Last, makeCandidate(file, current));
    // The new head is the file being grouped: its stored path is the one its content is read by.
    enter(static_cast<uint32_t>(m_candidates.Count() - 1), signedFile, current.signature[0], m_contentPath);
}
