/*
 * Decides whether two files hold the same bytes, trying the cheap answers first: open both, cut
 * tags or metadata off the ranges, compare the range lengths, then optionally the last bytes, then
 * growing blocks from the front. It also computes quick signatures and finds MP3 tags and the JPEG
 * image offset, with Open shared by all of these so that a held file is opened once. The block
 * buffers and held bytes outlive a call; m_lastPairLength and m_heldBytesLength say how much of
 * them still describes real file content. One instance therefore does one thing at a time, and
 * HoldFile is paired with ReleaseFile.
 */
#include "search/ContentComparer.h"

#include "core/ProcessState.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "search/ComparisonView.h"
#include "search/DeviceReadGate.h"
#include "search/JpegHeader.h"
#include "search/RegularFile.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"
#include "search/SearchText.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <xxhash.h>

namespace {

constexpr int32_t MaxBufferSize = 64 * 1024 * 1024;
constexpr int64_t SignatureBlock = 4096;
constexpr int64_t Id3v1Length = 128;

// A value under `lowest` takes the fallback instead of being raised to `lowest`: with lowest 1 and
// fallback 10000, 0 becomes 10000, while 100000000 is cut to 67108864.
int32_t Clamped(int32_t value, int32_t lowest, int32_t fallback)
{
    return value < lowest ? fallback : std::min(value, MaxBufferSize);
}

// The quick signature of a range held whole in memory: its first and last blocks and its length, the
// same bytes ContentComparer::QuickSignature reads from a file.
uint64_t SignatureOfWholeRange(const char* range, int64_t length)
{
    // The length is the seed, so long ranges that share both end blocks but differ in length are
    // hashed differently.
    const auto seed = static_cast<XXH64_hash_t>(length);
    // Up to 8192 bytes the two end blocks would touch or overlap, so the range is hashed as it is.
    // At 8193 the middle byte is the first to be left out.
    if (length <= 2 * SignatureBlock)
        return XXH3_64bits_withSeed(range, static_cast<size_t>(length), seed);
    char pieces[2 * SignatureBlock];
    std::memcpy(pieces, range, SignatureBlock);
    std::memcpy(pieces + SignatureBlock, range + length - SignatureBlock, SignatureBlock);
    return XXH3_64bits_withSeed(pieces, sizeof pieces, seed);
}

QString ErrorText(int error)
{
    int32_t code = error;
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

}  // namespace

CompareBufferSizes ClampedBufferSizes(const CompareBufferSizes& sizes)
{
    // A growth of 0 is valid and keeps every block at the first size. Initial may exceed Largest;
    // CompareBlocks copes with that.
    return {Clamped(sizes.Initial, 1, 10000), Clamped(sizes.Largest, 1, 100000), Clamped(sizes.Growth, 0, 10000)};
}

int32_t ClampedEndBlockSize(int32_t endBlockSize)
{
    // 0 switches the end check off, and a negative value counts as 0.
    return Clamped(endBlockSize, 0, 0);
}

ByteRange Mp3ComparedRange(int64_t size, const Mp3Tags& tags)
{
    // Size 5000 with an ID3v1 tag and an ID3v2 length of 1034 gives end 4872, start 1034 and
    // length 3838. The ID3v2 length is measured against the end already cut, so the range of a
    // non-empty file never becomes empty unless the ID3v1 tag is the whole file.
    const int64_t end = tags.ID3v1 == 1 && size >= Id3v1Length ? size - Id3v1Length : size;
    const int64_t start = tags.ID3v2 > 0 && tags.ID3v2 < end ? tags.ID3v2 : 0;
    return {start, end - start};
}

ByteRange JpegComparedRange(int64_t size, int64_t comparedSize)
{
    // The metadata is taken to lie in front: size 5000 with compared size 4200 starts at 800. A
    // negative compared size, or one not below the size, selects the whole file.
    const int64_t start = comparedSize >= 0 && comparedSize < size ? size - comparedSize : 0;
    return {start, size - start};
}

ContentComparer::ContentComparer(const CompareBufferSizes& sizes, int32_t endBlockSize, RunControl& control,
                                 SearchLog& log, ComparisonView& view)
    : m_sizes(ClampedBufferSizes(sizes)),
      m_endBlockSize(ClampedEndBlockSize(endBlockSize)),
      m_control(control),
      m_log(log),
      m_view(view)
{
}

CompareResult ContentComparer::CompareFiles_API(const std::string& sDatei1, const std::string& sDatei2,
                                                bool MP3Files, const Mp3Tags& tags2, bool JpegFiles,
                                                int64_t FileSize1, int64_t FileSize2)
{
    const CompareResult result = ZxTry(
        [&] { return Compare(sDatei1, sDatei2, MP3Files, tags2, JpegFiles, FileSize1, FileSize2); },
        [&](const ZxError& error) {
            LogFailure([&] { return z_Translate::TL(3761, QStringLiteral("'CompareFiles' Zeile %1, Fehler %2 - %3"),
                                           error.Line, error.Number, error.Description); });
            return CompareUnexpectedError;
        });
    // Runs after failed and trapped comparisons too, because both functions above end in a result.
    m_view.ShowIdle();
    return result;
}

// Only notes what to hold; Open does the opening. An earlier hold must be released first, since
// m_held is left alone here and its open file would be served under the new path.
void ContentComparer::HoldFile(const std::string& path, int folder, const std::string& name)
{
    m_holding = true;
    m_heldPath = path;
    m_heldFolder = folder;
    m_heldName = name;
    m_heldBytesLength = 0;
}

void ContentComparer::ReleaseFile()
{
    m_held.reset();
    m_holding = false;
    // A length of 0 is enough to retire the held bytes; the vector keeps its memory for the next
    // hold.
    m_heldBytesLength = 0;
}

bool ContentComparer::SignaturesOfLastPair(uint64_t& signature1, uint64_t& signature2)
{
    // Reads no file, so it must be called before the next comparison overwrites the buffers. On
    // false both outputs stay untouched.
    if (m_lastPairLength == 0)
        return false;
    signature1 = SignatureOfWholeRange(m_buffer1.data(), m_lastPairLength);
    signature2 = SignatureOfWholeRange(m_buffer2.data(), m_lastPairLength);
    return true;
}

// A failed open is not held, so the next read tries again as it would without the hold.
const RegularFile& ContentComparer::Open(const std::string& path, std::optional<RegularFile>& own)
{
    // The reference returned points into m_held or the caller's `own`, so it is good only while
    // that object lives and the hold is not released.
    const bool held = m_holding && path == m_heldPath;
    if (held && m_held && m_held->IsOpen())
        return *m_held;
    std::optional<RegularFile>& slot = held ? m_held : own;
    if (held && m_heldFolder >= 0)
        slot.emplace(m_heldFolder, m_heldName);
    else
        slot.emplace(path);
    // Counts failed attempts as well, but not a held file handed out again.
    ++m_counters.Opens;
    return *slot;
}

CompareResult ContentComparer::Compare(const std::string& path1, const std::string& path2, bool mp3Files,
                                       const Mp3Tags& tags2, bool jpegFiles, int64_t fileSize1, int64_t fileSize2)
{
    // Cleared before any early return, so that SignaturesOfLastPair cannot answer with the bytes
    // of an earlier pair.
    m_lastPairLength = 0;
    std::optional<RegularFile> own1;
    const RegularFile& file1 = Open(path1, own1);
    if (!file1.IsOpen()) {
        LogFailure([&] { return z_Translate::TL(3753, QStringLiteral("Die Datei '%1' konnte nicht geöffnet werden. Fehler: %2"),
                                       SearchText::ToQString(path1), ErrorText(file1.Error())); });
        return CompareOpenFailed1;
    }
    std::optional<RegularFile> own2;
    const RegularFile& file2 = Open(path2, own2);
    if (!file2.IsOpen()) {
        LogFailure([&] { return z_Translate::TL(3754, QStringLiteral("Die Datei '%1' konnte nicht geöffnet werden. Fehler: %2"),
                                       SearchText::ToQString(path2), ErrorText(file2.Error())); });
        return CompareOpenFailed2;
    }
    m_view.ShowPair(path1, path2, file1.Size());

    ByteRange range1{0, file1.Size()};
    ByteRange range2{0, file2.Size()};
    if (mp3Files) {
        // Only the first file's tags are read here; the caller brings those of the second, and for
        // JPEG files both compared sizes.
        range1 = Mp3ComparedRange(file1.Size(), ReadMp3Tags(file1, path1));
        range2 = Mp3ComparedRange(file2.Size(), tags2);
    } else if (jpegFiles) {
        range1 = JpegComparedRange(file1.Size(), fileSize1);
        range2 = JpegComparedRange(file2.Size(), fileSize2);
    }
    // Lengths are compared after the cut, so files of different size can still match: 5128 bytes
    // with an ID3v1 tag and 5000 without both leave 5000.
    if (range1.Length != range2.Length)
        return CompareDifferent;
    int64_t total = range1.Length;
    if (total == 0)
        return CompareEqual;

    // With total 10000 and an end block of 4096, bytes 5904 to 9999 of the range are compared here
    // and the 5904 before them go to CompareBlocks, so nothing is read twice. A total no larger
    // than the end block skips this step.
    if (m_endBlockSize > 0 && total > m_endBlockSize) {
        const CompareResult end = CompareFileAtEnd(file1, file2, range1.Start + total - 1, range2.Start + total - 1,
                                                   path1, path2);
        if (end != CompareEqual)
            return end;
        total -= m_endBlockSize;
    }
    return CompareBlocks(file1, file2, range1.Start, range2.Start, total, path1, path2);
}

CompareResult ContentComparer::ComparePart(const std::string& path1, const std::string& path2, int64_t size,
                                           const ByteRange& part)
{
    m_lastPairLength = 0;
    std::optional<RegularFile> own1;
    const RegularFile& file1 = Open(path1, own1);
    std::optional<RegularFile> own2;
    const RegularFile& file2 = Open(path2, own2);
    // Checked before reading because the parts were cut for files of exactly this size.
    if (!file1.IsOpen() || !file2.IsOpen() || file1.Size() != size || file2.Size() != size)
        return CompareStopped;
    return CompareBlocks(file1, file2, part.Start, part.Start, part.Length, path1, path2);
}

bool ContentComparer::Read(const RegularFile& file, char* buffer, int64_t length, int64_t offset, int& error)
{
    // m_heldBytes begins at file offset 0, so the offset indexes it directly. Objects are
    // compared, not paths, and a request reaching past the kept bytes goes to the file in full.
    // Bytes served here are not counted as read.
    if (m_heldBytesLength > 0 && m_held && &file == &*m_held && offset + length <= m_heldBytesLength) {
        std::memcpy(buffer, m_heldBytes.data() + offset, static_cast<size_t>(length));
        return true;
    }
    bool ok = false;
    if (!m_diskGate) {
        ok = file.ReadExactly(buffer, length, offset, error);
    } else {
        // If 16384 of 65536 bytes are cached, the gated read below fetches the other 49152 from
        // offset + 16384. A negative count matches neither branch and leaves the read failed.
        const int64_t cached = file.ReadCached(buffer, length, offset, error);
        if (cached == length) {
            ok = true;
        } else if (cached >= 0) {
            // The hold ends with this block, so the disk's turn is not kept while the bytes are
            // compared.
            const DeviceReadGate::Hold hold(*m_diskGate, file.Device());
            ok = file.ReadExactly(buffer + cached, length - cached, offset + cached, error);
        }
    }
    if (ok)
        m_counters.BytesRead += length;
    return ok;
}

CompareResult ContentComparer::CompareFileAtEnd(const RegularFile& file1, const RegularFile& file2, int64_t end1,
                                                int64_t end2, const std::string& path1, const std::string& path2)
{
    const int64_t length = m_endBlockSize;
    // The buffers only grow, as CompareBlocks uses the same ones at its own size.
    m_buffer1.resize(std::max<size_t>(m_buffer1.size(), length));
    m_buffer2.resize(std::max<size_t>(m_buffer2.size(), length));
    int error = 0;
    // end1 is the offset of the last byte, not one past it: 9999 with length 4096 reads from 5904.
    if (!Read(file1, m_buffer1.data(), length, end1 - length + 1, error)) {
        LogReadError(3757, path1, error);
        return CompareEndReadFailed1;
    }
    if (!Read(file2, m_buffer2.data(), length, end2 - length + 1, error)) {
        LogReadError(3758, path2, error);
        return CompareEndReadFailed2;
    }
    return std::memcmp(m_buffer1.data(), m_buffer2.data(), static_cast<size_t>(length)) == 0 ? CompareEqual
                                                                                               : CompareDifferent;
}

CompareResult ContentComparer::CompareBlocks(const RegularFile& file1, const RegularFile& file2, int64_t start1,
                                             int64_t start2, int64_t total, const std::string& path1,
                                             const std::string& path2)
{
    // The first block may be larger than Largest, so the buffers must fit whichever is greater.
    const size_t largestBlock = static_cast<size_t>(std::max(m_sizes.Initial, m_sizes.Largest));
    m_buffer1.resize(std::max(m_buffer1.size(), largestBlock));
    m_buffer2.resize(std::max(m_buffer2.size(), largestBlock));
    const int64_t interval = Process().ProgressIntervalMs;
    QElapsedTimer sinceRefresh;
    sinceRefresh.start();

    int64_t done = 0;
    int64_t block = std::min<int64_t>(m_sizes.Initial, total);
    for (;;) {
        int error = 0;
        if (!Read(file1, m_buffer1.data(), block, start1 + done, error)) {
            LogReadError(3757, path1, error);
            return CompareReadFailed1;
        }
        if (!Read(file2, m_buffer2.data(), block, start2 + done, error)) {
            LogReadError(3758, path2, error);
            return CompareReadFailed2;
        }
        // Set before the bytes are compared, so a pair found different still yields its
        // signatures. After an end check, or when the first block does not cover both files, the
        // block is shorter than a file and the length stays 0.
        if (done == 0 && start1 == 0 && start2 == 0 && block == file1.Size() && block == file2.Size())
            m_lastPairLength = block;
        done += block;
        if (std::memcmp(m_buffer1.data(), m_buffer2.data(), static_cast<size_t>(block)) != 0)
            return CompareDifferent;

        // Events get their chance after every block, but the labels are refreshed only once the
        // interval has passed.
        if (sinceRefresh.elapsed() > interval) {
            m_view.ShowProgress(done, total);
            m_control.RefreshNow();
            sinceRefresh.restart();
        } else {
            m_control.LetEventsThrough();
        }
        // Tested after the events above, which can change RunState, and before the end test, so a
        // cancel during the last block reports CompareStopped even for equal bytes. RunCancel is
        // left set for the callers.
        if (RunState == RunCancel)
            return CompareStopped;
        if (RunState == RunSkip && !m_readingAhead) {
            // A skip is used up here: it ends this pair only, and the run goes on.
            RunState = RunRunning;
            return CompareStopped;
        }
        if (done == total)
            return CompareEqual;

        // With sizes 10000, 100000 and growth 10000, a total of 35000 is read as 10000, 20000 and
        // 5000. Only the last block is cut to the remainder, so growth never continues from a cut
        // one. An Initial above Largest drops to Largest in the second round.
        if (block != m_sizes.Largest)
            block = std::min<int64_t>(block + m_sizes.Growth, m_sizes.Largest);
        block = std::min(block, total - done);
    }
}

// The text comes as a function so that the translation look-up is skipped when the line stays
// empty.
void ContentComparer::LogFailure(const std::function<QString()>& text)
{
    // Ahead of the window a failure is only counted: it is read and worded again where it is seen.
    m_log.LogError(m_readingAhead ? QString() : text());
}

void ContentComparer::LogAccessError(const std::string& path, int error, const QString& position)
{
    LogFailure([&] { return z_Translate::TL(3748, QStringLiteral("Beim Zugriff auf die Datei '%1' ist ein Fehler aufgetreten: %2 (%3)"),
                                   SearchText::ToQString(path), ErrorText(error), position); });
}

void ContentComparer::LogReadError(int32_t textId, const std::string& path, int error)
{
    LogFailure([&] { return z_Translate::TL(textId, QStringLiteral("Fehler beim Lesen der Datei '%1': %2"),
                                   SearchText::ToQString(path), ErrorText(error)); });
}

Mp3Tags ContentComparer::ReadMp3Tags(const RegularFile& file, const std::string& path)
{
    Mp3Tags tags;
    char bytes[10];
    int error = 0;
    // Trouble with the ID3v1 check is logged but does not end the method; the ID3v2 check at the
    // front is independent of it.
    if (file.Size() < Id3v1Length) {
        LogAccessError(path, EINVAL, QStringLiteral("Pos:3"));
    } else if (!Read(file, bytes, 3, file.Size() - Id3v1Length, error)) {
        LogAccessError(path, error, QStringLiteral("Pos:4"));
    } else {
        tags.ID3v1 = std::memcmp(bytes, "TAG", 3) == 0 ? 1 : 0;
    }

    // A file under 10 bytes is no error here, which is why the header test asks for got == 10.
    // This read bypasses Read, so its bytes are counted separately.
    const int64_t got = file.ReadUpTo(bytes, sizeof bytes, 0, error);
    if (got < 0) {
        LogAccessError(path, error, QStringLiteral("Pos:6"));
        return tags;
    }
    m_counters.BytesRead += got;
    // Unsigned bytes are needed: with a signed char, 0xFF would be -1 and the tests below would
    // misjudge it.
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // An ID3v2 size holds 7 bits per byte, so a byte of 0x80 or more means this is no tag. Size
    // bytes 0, 0, 2, 1 give 257, and the 10 header bytes make it 267.
    if (got == 10 && std::memcmp(b, "ID3", 3) == 0 && b[3] != 0xFF && b[4] != 0xFF && b[6] < 0x80 && b[7] < 0x80
        && b[8] < 0x80 && b[9] < 0x80)
        tags.ID3v2 = 10 + b[6] * 2097152 + b[7] * 16384 + b[8] * 128 + b[9];
    return tags;
}

Mp3Tags ContentComparer::CheckForMP3IDTag(const std::string& path)
{
    std::optional<RegularFile> own;
    const RegularFile& file = Open(path, own);
    if (!file.IsOpen()) {
        LogAccessError(path, file.Error(), QStringLiteral("Pos:8"));
        return {};
    }
    return ReadMp3Tags(file, path);
}

bool ContentComparer::QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                                     uint64_t& signature)
{
    std::optional<RegularFile> own;
    const RegularFile& file = Open(path, own);
    // A file that changed size since it was listed gets no signature, and nothing is logged.
    if (!file.IsOpen() || file.Size() != expectedSize)
        return false;
    int error = 0;
    // A short range is read whole in one call; the held file keeps those bytes for its comparisons.
    if (range.Length <= 2 * SignatureBlock) {
        // Only a range from offset 0 can be kept, because Read indexes the held bytes by file
        // offset.
        const bool keep = m_held && &file == &*m_held && range.Start == 0;
        char bytes[2 * SignatureBlock];
        if (keep)
            m_heldBytes.resize(2 * SignatureBlock);
        char* target = keep ? m_heldBytes.data() : bytes;
        if (!Read(file, target, range.Length, range.Start, error))
            return false;
        // Set only after the read succeeded; from here on Read can answer from memory.
        if (keep)
            m_heldBytesLength = range.Length;
        signature = SignatureOfWholeRange(target, range.Length);
        return true;
    }
    char pieces[2 * SignatureBlock];
    // A range of 20000 bytes starting at 1000 is read at 1000 and at 16904.
    if (!Read(file, pieces, SignatureBlock, range.Start, error)
        || !Read(file, pieces + SignatureBlock, SignatureBlock, range.Start + range.Length - SignatureBlock, error))
        return false;
    // Block layout and seed must match SignatureOfWholeRange, or equal content would get different
    // signatures depending on whether it came from the buffers or from a file.
    signature = XXH3_64bits_withSeed(pieces, sizeof pieces, static_cast<XXH64_hash_t>(range.Length));
    return true;
}

int64_t ContentComparer::GetExifDatablockSize(const std::string& path)
{
    std::optional<RegularFile> own;
    const RegularFile& file = Open(path, own);
    if (!file.IsOpen()) {
        LogAccessError(path, file.Error(), QStringLiteral("GetExifDatablockSize:1"));
        return 0;
    }
    const JpegScan scan = ScanJpegHeader(file);
    m_counters.BytesRead += scan.BytesRead;
    if (scan.FailedStep > 0)
        LogAccessError(path, scan.Error, QStringLiteral("GetExifDatablockSize:%1").arg(scan.FailedStep));
    // Returned as the scan left it, even when a step failed and was logged.
    return scan.ImageDataOffset;
}
