#pragma once

#include "core/ZxResult.h"
#include "search/ContentReader.h"
#include "search/SearchTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Texts of many candidates in large chunks, so storing a candidate costs no allocation of its own and
// a growing pool never copies what it holds. A text never spans two chunks.
class TextPool {
public:
    // 40 bits of offset (chunk number and place in the chunk) and 24 of length.
    struct Ref {
        uint64_t Offset : 40 = 0;
        uint64_t Length : 24 = 0;
    };
    // Fails with 6 (overflow) for a text of 16 MiB or more, or past a million chunks.
    ZxResult<Ref> Add(std::string_view text);
    std::string_view View(Ref ref) const
    {
        if (ref.Length == 0)
            return {};
        return {m_chunks[ref.Offset >> ChunkBits].get() + (ref.Offset & (ChunkSize - 1)), ref.Length};
    }

private:
    static constexpr int ChunkBits = 20;
    static constexpr uint64_t ChunkSize = uint64_t{1} << ChunkBits;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    uint64_t m_used = ChunkSize;  // bytes used of the last chunk; full while there is none
};

// Folders interned as numbers; the walk hands in one folder's files one after the other, so the last
// folder is checked first.
class FolderTable {
public:
    uint32_t Intern(std::string_view folder);
    std::string_view View(uint32_t index) const { return m_folders[index]; }
    // The device of a folder's files, as its first file gave it (a file is on its folder's device
    // unless it is mounted on its own, so a head keeps a bit, not its device). True when `device`
    // is that device.
    bool OnFolderDevice(uint32_t index, uint64_t device);
    uint64_t Device(uint32_t index) const { return m_devices[index]; }

private:
    static constexpr uint64_t NoDevice = UINT64_MAX;
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const;
    };
    std::vector<std::string> m_folders;
    std::vector<uint64_t> m_devices;
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> m_index;
    uint32_t m_last = UINT32_MAX;
};

// How a file's content is read when it meets another one of its kind.
enum class ContentMode : uint8_t { Whole = 0, Mp3 = 1, Jpeg = 2 };

// What only archive members and MP3 or JPEG heads need, kept apart so that the common head stays small.
struct CandidateDetail {
    TextPool::Ref InnerFolder;      // member: its folder inside the archive
    TextPool::Ref TempPath;         // member: its extracted copy
    int64_t ComparedSize = 0;
    Mp3Tags Tags;
    uint64_t TagFreeSignature = 0;  // memoised quick signature of the tag-free range
};

// The first file stored under a key and variant: the head that later files of that key are
// compared with, and the source of its file row when a group forms. A plain file compared whole has
// no detail: its compared size is its real size.
struct Candidate {
    static constexpr uint32_t NoDetail = UINT32_MAX;

    TextPool::Ref Name;          // with extension
    int64_t RealSize = 0;
    LocalDateTime Modified = 0;
    LocalDateTime Created = 0;
    uint64_t Inode = 0;
    uint64_t Signature = 0;      // memoised quick signature of the whole file
    uint32_t Folder = 0;         // folder, or the archive's path for a member
    int32_t SourceFolder = 0;
    int32_t Attributes = 0;
    int32_t LinkCount = -1;      // st_nlink, -1 when not known
    uint32_t Uid = 0;
    int32_t Group = -1;          // index in the grouping's group table, -1 while the key has no group
    uint32_t NextVariant = UINT32_MAX;
    uint32_t Detail = NoDetail;  // index of its CandidateDetail
    ArchiveKind Kind = ArchiveKind::PlainFile;
    ContentMode Mode = ContentMode::Whole;  // what the file counts as: an MP3 file, a JPEG file, neither
    // One byte for the flags, so that a head stays 88 bytes.
    bool StatKnown : 1 = false;   // link count, inode and owner came from the walk
    bool Unreadable : 1 = false;  // could not be opened or read once: never compared again
    bool DeviceApart : 1 = false; // not on its folder's device (FolderTable::Device): asked of the file
    bool HeadsAnticipated : 1 = false;  // the first head: the reader was told of its key's heads
    // Bit per signature (1 whole file, 2 tag-free range): computed, and computed and usable.
    uint8_t SignatureKnown = 0;
    uint8_t SignatureValid = 0;
};
static_assert(sizeof(Candidate) <= 88, "a head per file: its size is the walk's memory");

// The run's candidates: for every group key the chain of its content variants, in variant order,
// linked through Candidate::NextVariant. Keys are the grouping's encoded keys (compared as bytes,
// already lower-cased). The key table is flat (open addressing, the hash kept in the slot), so a
// look-up touches one slot in the common case, and key bytes live in the text pool.
class CandidateCollection {
public:
    static constexpr uint32_t None = UINT32_MAX;

    // Room for this many files without growing; a hint, the collection grows past it.
    void Reserve(size_t files);
    // The first head of a key, or None when the key is new.
    uint32_t Find(std::string_view key);
    // Starts the chain of a new key (not in the collection) with its first head.
    void AddKey(std::string_view key, const Candidate& head);
    // Appends a head after the last head of a chain, as the chain's next variant.
    void AddVariant(uint32_t last, const Candidate& head);

    // Keeps the detail of a head about to be added; the index goes into its Candidate::Detail.
    uint32_t AddDetail(const CandidateDetail& detail);
    CandidateDetail& DetailOf(const Candidate& head) { return m_details[head.Detail]; }
    const CandidateDetail& DetailOf(const Candidate& head) const { return m_details[head.Detail]; }
    int64_t ComparedSize(const Candidate& head) const
    {
        return head.Detail == Candidate::NoDetail ? head.RealSize : m_details[head.Detail].ComparedSize;
    }

    Candidate& operator[](uint32_t index) { return m_heads[index]; }
    const Candidate& operator[](uint32_t index) const { return m_heads[index]; }
    size_t Count() const { return m_heads.size(); }
    size_t KeyCount() const { return m_keyCount; }

    TextPool& Texts() { return m_texts; }
    const TextPool& Texts() const { return m_texts; }
    FolderTable& Folders() { return m_folders; }
    const FolderTable& Folders() const { return m_folders; }

private:
    // 16 bytes: 32 bits of hash place the key and spare most key comparisons of a probe.
    struct Slot {
        uint32_t Hash = 0;
        uint32_t First = None;  // None: the slot is free
        TextPool::Ref Key;
    };
    static uint32_t HashOf(std::string_view key);
    size_t HomeOf(uint32_t hash) const;
    size_t SlotOf(std::string_view key, uint32_t hash) const;  // the key's slot, or the free slot it would take
    void Grow(size_t slotCount);

    std::vector<Slot> m_slots;  // at most 7/10 full
    size_t m_keyCount = 0;
    uint32_t m_lastHash = 0;    // the last probe of Find
    size_t m_lastSlot = SIZE_MAX;
    std::vector<Candidate> m_heads;
    std::vector<CandidateDetail> m_details;
    TextPool m_texts;
    FolderTable m_folders;
};
