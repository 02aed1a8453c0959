#pragma once

#include "search/CandidateCollection.h"
#include "search/CandidateFile.h"
#include "search/FlatTable.h"
#include "search/ResultSink.h"
#include "search/SearchParameters.h"
#include "search/SearchTypes.h"

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class ContentReader;
class SearchLog;

// `name` with every ignored character removed, each in turn, compared exactly.
std::string GetFiles_ReplaceFileNameChars(std::string_view name, const std::vector<std::string>& ignoredChars);

// Sorts the files found into groups of duplicates: forms each file's group key, keeps the first file
// of every key and content variant as a candidate, compares contents with the heads of the variants in
// variant order, and writes group and file rows when files match.
class FileGrouping {
public:
    struct GroupEntry {
        ResultSink::GroupId Id = 0;
        int32_t Count = 0;
        int64_t Size = 0;
        int32_t SourceFolder = 0;  // GroupSourceFolder: -1 once files of two source folders met
    };
    struct SourceFolderCount {
        int32_t Files = 0;
        int64_t Bytes = 0;
    };

    FileGrouping(const SearchParameters& parameters, ContentReader& reader, ResultSink& sink, SearchLog& log,
                 SearchStatistics& statistics);

    // Groups one plain file or archive member; returns its extension in lower case (also when it
    // takes no part and after an error).
    std::string GetFiles_CheckFile(const CandidateFile& file);
    // Tells the reader which read the grouping of this plain file will most likely ask for, if the
    // candidates stay as they are until then: the comparison with the one head of its key, or its
    // own signature once the key has several (and the heads' own, before they are indexed). A key
    // without a head yet gets as its head the first file anticipated with it, so copies within one
    // listing are compared ahead too. Reads nothing and changes nothing the grouping reads.
    void anticipate(const CandidateFile& file);
    // The same for a file of a listing the walk reaches only later, as far as the files before it
    // seldom change it: the comparison with the one head its key has now.
    void anticipateFarAhead(const CandidateFile& file);

    const std::vector<GroupEntry>& groups() const { return m_groups; }
    // Per source folder: the file rows contributed and their real size.
    const std::vector<SourceFolderCount>& sourceFolderCounts() const { return m_sourceCounts; }
    const CandidateCollection& candidates() const { return m_candidates; }
    // Room for the files the count found, so the walk does not grow the collection step by step.
    void reserve(size_t files) { m_candidates.Reserve(files); }

private:
    struct Current;
    void groupFile(const CandidateFile& file, Current& current);
    // Builds the key of a plain file whose reads can be anticipated; false for any other.
    bool anticipatable(const CandidateFile& file, Current& current);
    void anticipateWithoutHead(const Current& current);
    void anticipateIndex(uint32_t first);
    bool buildKey(const CandidateFile& file, Current& current);
    bool certainlyDiffers(Candidate& head, Current& current, bool tagFreeRange);
    bool headHasSignature(Candidate& head);
    // The file's own signature of slot 0 (whole file) or 1 (tag-free range), read once.
    bool fileHasSignature(Current& current, int slot);
    void keepSignaturesOfPair(Candidate& head, Current& current);
    void groupFileThroughIndex(uint32_t first, const CandidateFile& file, Current& current);
    // An indexed head: its place in variant order (from 1) and the next head of its key and signature.
    struct IndexEntry {
        uint32_t Head = 0;
        uint32_t Ordinal = 0;
        uint32_t NextSame = CandidateCollection::None;
    };
    struct SameSignature {
        uint32_t First = 0;  // entries
        uint32_t Last = 0;
    };
    // Three 32-bit words, so that a table slot takes 24 bytes rather than 32.
    struct SignatureKey {
        uint32_t SignatureLow = 0;
        uint32_t SignatureHigh = 0;
        uint32_t Index = 0;  // the key's variant index
        SignatureKey(uint64_t signature, uint32_t index)
            : SignatureLow(static_cast<uint32_t>(signature)), SignatureHigh(static_cast<uint32_t>(signature >> 32)),
              Index(index)
        {
        }
        SignatureKey() = default;
        bool operator==(const SignatureKey&) const = default;
        friend uint64_t FlatHash(const SignatureKey& key)
        {
            return FlatHash((uint64_t{key.SignatureHigh} << 32 | key.SignatureLow) + key.Index * 0x9E3779B97F4A7C15ULL);
        }
    };
    struct VariantIndex {
        std::vector<uint32_t> Unsigned;  // entries of heads without a signature
        uint32_t Last = 0;
        uint32_t Count = 0;
        uint32_t Unreadable = 0;  // heads that are never compared again
    };
    std::vector<IndexEntry> m_indexEntries;
    std::vector<VariantIndex> m_variantIndexes;
    FlatTable<uint32_t, uint32_t> m_indexOfChain;                // the chain's first head → its variant index
    FlatTable<SignatureKey, SameSignature> m_sameSignature;      // an index's heads of one signature
    const std::string& storedPath(const Candidate& head);
    // The key last built, hashed for the reader's hints.
    uint64_t keyHash() const;
    // The part of a head its quick signature covers.
    ByteRange headRange(const Candidate& head, bool tagFreeRange) const;
    Candidate makeCandidate(const CandidateFile& file, const Current& current);
    void addToGroupOf(uint32_t headIndex, const CandidateFile& file, const Current& current);
    GroupRowData groupRow(const CandidateFile& file, const Current& current) const;
    FileRowData currentRow(const CandidateFile& file, const Current& current);
    FileRowData headRow(const Candidate& head) const;
    SourceFolderCount& countOf(int32_t sourceFolder);

    const SearchParameters& m_parameters;
    ContentReader& m_reader;
    ResultSink& m_sink;
    SearchLog& m_log;
    SearchStatistics& m_statistics;
    std::vector<std::string> m_ignoredChars;  // UTF-8, in the order given
    CandidateCollection m_candidates;
    std::vector<GroupEntry> m_groups;
    std::vector<SourceFolderCount> m_sourceCounts;
    // Buffers kept between files so that grouping one allocates nothing once they have grown.
    std::string m_key;
    std::string m_namePart;
    std::string m_contentPath;
    std::string m_fileName;
    std::string m_storedPath;
    // The folder of the grouped file's last row as text: the walk hands on its files folder by folder,
    // so the text is mostly made once per folder.
    struct FolderText {
        std::string folder;
        QString text;
        bool known = false;
        const QString& of(std::string_view path);
    };
    FolderText m_currentFolderText;
    // The first file anticipated of each key that had no head then, by the key's hash: the head the
    // files after it will most likely be compared with. One place per hash's remainder, which a later
    // key takes over, as it only guides reads ahead; a path keeps its room for the next.
    struct PendingHead {
        bool known = false;
        uint64_t key = 0;
        std::string path;
        int64_t comparedSize = 0;
        uint32_t comparisonsNamed = 0;
    };
    std::vector<PendingHead> m_pendingHeads = std::vector<PendingHead>(1024);
};
