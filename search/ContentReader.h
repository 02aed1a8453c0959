#pragma once

#include "search/SearchTypes.h"

#include <cstdint>
#include <string>

// A part of a file that takes part in a comparison: from Start, Length bytes.
struct ByteRange {
    int64_t Start = 0;
    int64_t Length = 0;
};

struct Mp3Tags {
    int32_t ID3v1 = 0;  // 1 = the last 128 bytes begin with "TAG"
    int32_t ID3v2 = 0;  // length of a leading ID3v2 tag, header included; 0 = none
};

// Everything the grouping reads of a file's content. The real reader is ContentComparer; tests give
// the grouping a fake and see exactly which files were read.
class ContentReader {
public:
    virtual ~ContentReader() = default;

    // sDatei1 is the stored file, sDatei2 the new one; tags2 are the new file's MP3 tags.
    virtual CompareResult CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2, bool MP3Files,
                                           const Mp3Tags& tags2, bool JpegFiles, int64_t FileSize1,
                                           int64_t FileSize2) = 0;
    // Read failures are logged with their position tags and count as no tag.
    virtual Mp3Tags CheckForMP3IDTag(const std::string& path) = 0;
    // The offset of a JPEG file's compressed image data, or 0 (also on failure, which is logged).
    virtual int64_t GetExifDatablockSize(const std::string& path) = 0;
    // A hash of the start and the end of `range` and of its length, when the file still has
    // `expectedSize` bytes and can be read. Equal content gives equal signatures; unequal signatures
    // prove unequal content, so they only ever spare a comparison that would fail.
    virtual bool QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                                uint64_t& signature) = 0;
    // The file being grouped: from HoldFile to ReleaseFile the reads of `path` may share one open, so a
    // file read for its signature and then compared with several heads is opened once. With a
    // `folder` descriptor (else -1) that stays open for its grouping, the file is opened as `name` in
    // it, without walking its path again. A reader that opens the file for every read needs neither.
    virtual void HoldFile(const std::string& path, int folder, const std::string& name)
    {
        static_cast<void>(path);
        static_cast<void>(folder);
        static_cast<void>(name);
    }
    virtual void ReleaseFile() {}
    // Hints from the walk: the grouping will soon ask for this comparison (of a stored head with the
    // file sDatei2, whole files) or this signature. A reader may begin them early; what it answers
    // when asked is the same.
    virtual void ExpectComparison(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                                  int64_t FileSize2)
    {
        static_cast<void>(sDatei1);
        static_cast<void>(sDatei2);
        static_cast<void>(FileSize1);
        static_cast<void>(FileSize2);
    }
    // As ExpectComparison, for a file the walk reaches only later: a reader may begin it once it has
    // nothing nearer to do.
    virtual void ExpectComparisonFarAhead(const std::string& sDatei1, const std::string& sDatei2, int64_t FileSize1,
                                          int64_t FileSize2)
    {
        static_cast<void>(sDatei1);
        static_cast<void>(sDatei2);
        static_cast<void>(FileSize1);
        static_cast<void>(FileSize2);
    }
    // The file's signature of its whole content, and then, if a head of its group key `key` (a hash)
    // has the same signature, a comparison with the first such head: files of one key and signature
    // are most likely equal. A reader may compare the file early with the first head or earlier file
    // of that key and signature it knows of. Also asked for a head, whose signature the grouping
    // reads when it indexes the heads of its key.
    virtual void ExpectSignature(const std::string& path, int64_t expectedSize, uint64_t key)
    {
        static_cast<void>(path);
        static_cast<void>(expectedSize);
        static_cast<void>(key);
    }
    // A head of the key `key` (a hash) whose whole-content signature the grouping knows, in variant
    // order: the file later files of that key and signature are compared with first.
    virtual void KnowHeadSignature(const std::string& path, int64_t size, uint64_t key, uint64_t signature)
    {
        static_cast<void>(path);
        static_cast<void>(size);
        static_cast<void>(key);
        static_cast<void>(signature);
    }
    // After CompareFiles_API: true, with both files' quick signatures of the whole file, when that
    // comparison read both files whole, so knowing their signatures later costs no second read.
    virtual bool SignaturesOfLastPair(uint64_t& signature1, uint64_t& signature2)
    {
        static_cast<void>(signature1);
        static_cast<void>(signature2);
        return false;
    }
};

// A reader's hold on one file for a scope, also when the scope throws.
class HeldFile {
public:
    HeldFile(ContentReader& reader, const std::string& path, int folder = -1, const std::string& name = {})
        : m_reader(reader)
    {
        m_reader.HoldFile(path, folder, name);
    }
    ~HeldFile() { m_reader.ReleaseFile(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    ContentReader& m_reader;
};
