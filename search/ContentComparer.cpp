#include "search/ContentComparer.h"

#include "core/ProcessState.h"
#include "core/RunState.h"
#include "core/ZxError.h"
#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "search/ComparisonView.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"
#include "search/SearchText.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

constexpr int32_t MaxBufferSize = 64 * 1024 * 1024;
constexpr int64_t SignatureBlock = 4096;
constexpr int64_t Id3v1Length = 128;

int32_t Clamped(int32_t value, int32_t lowest, int32_t fallback)
{
    return value < lowest ? fallback : std::min(value, MaxBufferSize);
}

QString ErrorText(int error)
{
    int32_t code = error;
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

}  // namespace

CompareBufferSizes ClampedBufferSizes(const CompareBufferSizes& sizes)
{
    return {Clamped(sizes.Initial, 1, 10000), Clamped(sizes.Largest, 1, 100000), Clamped(sizes.Growth, 0, 10000)};
}

int32_t ClampedEndBlockSize(int32_t endBlockSize)
{
    return Clamped(endBlockSize, 0, 0);
}

ByteRange Mp3ComparedRange(int64_t size, const Mp3Tags& tags)
{
    const int64_t end = tags.ID3v1 == 1 && size >= Id3v1Length ? size - Id3v1Length : size;
    const int64_t start = tags.ID3v2 > 0 && tags.ID3v2 < end ? tags.ID3v2 : 0;
    return {start, end - start};
}

ByteRange JpegComparedRange(int64_t size, int64_t comparedSize)
{
    const int64_t start = comparedSize >= 0 && comparedSize < size ? size - comparedSize : 0;
    return {start, size - start};
}

// A regular file opened for reading, closed with the object. Opening refuses links, FIFOs, devices
// and folders; O_NONBLOCK keeps a FIFO from blocking the open itself.
class ContentComparer::OpenFile {
public:
    OpenFile(const std::string& path, ComparisonCounters& counters)
    {
        ++counters.Opens;
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            m_error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            m_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        } else {
            m_size = st.st_size;
            ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
            return;
        }
        ::close(m_fd);
        m_fd = -1;
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    int Error() const { return m_error; }
    int64_t Size() const { return m_size; }

private:
    int m_fd = -1;
    int m_error = 0;
    int64_t m_size = 0;
};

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
    try {
        const CompareResult result = Compare(sDatei1, sDatei2, MP3Files, tags2, JpegFiles, FileSize1, FileSize2);
        m_view.ShowIdle();
        return result;
    } catch (...) {
        const ZxError error = ZxError::FromCurrentException();
        m_log.LogError(z_Translate::TL(3761, QStringLiteral("'CompareFiles' Zeile %1, Fehler %2 - %3"), error.Line,
                                       error.Number, error.Description));
        m_view.ShowIdle();
        return CompareUnexpectedError;
    }
}

CompareResult ContentComparer::Compare(const std::string& path1, const std::string& path2, bool mp3Files,
                                       const Mp3Tags& tags2, bool jpegFiles, int64_t fileSize1, int64_t fileSize2)
{
    const OpenFile file1(path1, m_counters);
    if (!file1.IsOpen()) {
        m_log.LogError(z_Translate::TL(3753, QStringLiteral("Die Datei '%1' konnte nicht geöffnet werden. Fehler: %2"),
                                       SearchText::ToQString(path1), ErrorText(file1.Error())));
        return CompareOpenFailed1;
    }
    const OpenFile file2(path2, m_counters);
    if (!file2.IsOpen()) {
        m_log.LogError(z_Translate::TL(3754, QStringLiteral("Die Datei '%1' konnte nicht geöffnet werden. Fehler: %2"),
                                       SearchText::ToQString(path2), ErrorText(file2.Error())));
        return CompareOpenFailed2;
    }
    m_view.ShowPair(path1, path2, file1.Size());

    ByteRange range1{0, file1.Size()};
    ByteRange range2{0, file2.Size()};
    if (mp3Files) {
        range1 = Mp3ComparedRange(file1.Size(), ReadMp3Tags(file1, path1));
        range2 = Mp3ComparedRange(file2.Size(), tags2);
    } else if (jpegFiles) {
        range1 = JpegComparedRange(file1.Size(), fileSize1);
        range2 = JpegComparedRange(file2.Size(), fileSize2);
    }
    if (range1.Length != range2.Length)
        return CompareDifferent;
    int64_t total = range1.Length;
    if (total == 0)
        return CompareEqual;

    if (m_endBlockSize > 0 && total > m_endBlockSize) {
        const CompareResult end = CompareFileAtEnd(file1, file2, range1.Start + total - 1, range2.Start + total - 1,
                                                   path1, path2);
        if (end != CompareEqual)
            return end;
        total -= m_endBlockSize;
    }
    return CompareBlocks(file1, file2, range1.Start, range2.Start, total, path1, path2);
}

bool ContentComparer::ReadExactly(const OpenFile& file, char* buffer, int64_t length, int64_t offset, int& error)
{
    int64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(file.Fd(), buffer + done, static_cast<size_t>(length - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A file that ends early changed under us: a failed read, never a partial comparison.
            error = got < 0 ? errno : ENODATA;
            m_counters.BytesRead += done;
            return false;
        }
        done += got;
    }
    m_counters.BytesRead += done;
    return true;
}

CompareResult ContentComparer::CompareFileAtEnd(const OpenFile& file1, const OpenFile& file2, int64_t end1,
                                                int64_t end2, const std::string& path1, const std::string& path2)
{
    const int64_t length = m_endBlockSize;
    m_buffer1.resize(std::max<size_t>(m_buffer1.size(), length));
    m_buffer2.resize(std::max<size_t>(m_buffer2.size(), length));
    int error = 0;
    if (!ReadExactly(file1, m_buffer1.data(), length, end1 - length + 1, error)) {
        m_log.LogError(z_Translate::TL(3757, QStringLiteral("Fehler beim Lesen der Datei '%1': %2"),
                                       SearchText::ToQString(path1), ErrorText(error)));
        return CompareEndReadFailed1;
    }
    if (!ReadExactly(file2, m_buffer2.data(), length, end2 - length + 1, error)) {
        m_log.LogError(z_Translate::TL(3758, QStringLiteral("Fehler beim Lesen der Datei '%1': %2"),
                                       SearchText::ToQString(path2), ErrorText(error)));
        return CompareEndReadFailed2;
    }
    return std::memcmp(m_buffer1.data(), m_buffer2.data(), static_cast<size_t>(length)) == 0 ? CompareEqual
                                                                                               : CompareDifferent;
}

CompareResult ContentComparer::CompareBlocks(const OpenFile& file1, const OpenFile& file2, int64_t start1,
                                             int64_t start2, int64_t total, const std::string& path1,
                                             const std::string& path2)
{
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
        if (!ReadExactly(file1, m_buffer1.data(), block, start1 + done, error)) {
            m_log.LogError(z_Translate::TL(3757, QStringLiteral("Fehler beim Lesen der Datei '%1': %2"),
                                           SearchText::ToQString(path1), ErrorText(error)));
            return CompareReadFailed1;
        }
        if (!ReadExactly(file2, m_buffer2.data(), block, start2 + done, error)) {
            m_log.LogError(z_Translate::TL(3758, QStringLiteral("Fehler beim Lesen der Datei '%1': %2"),
                                           SearchText::ToQString(path2), ErrorText(error)));
            return CompareReadFailed2;
        }
        done += block;
        if (std::memcmp(m_buffer1.data(), m_buffer2.data(), static_cast<size_t>(block)) != 0)
            return CompareDifferent;

        if (sinceRefresh.elapsed() > interval) {
            m_view.ShowProgress(done, total);
            m_control.RefreshNow();
            sinceRefresh.restart();
        } else {
            m_control.LetEventsThrough();
        }
        if (RunState == RunCancel)
            return CompareStopped;
        if (RunState == RunSkip) {
            RunState = RunRunning;
            return CompareStopped;
        }
        if (done == total)
            return CompareEqual;

        if (block != m_sizes.Largest)
            block = std::min<int64_t>(block + m_sizes.Growth, m_sizes.Largest);
        block = std::min(block, total - done);
    }
}

void ContentComparer::LogAccessError(const std::string& path, int error, const char* position)
{
    m_log.LogError(z_Translate::TL(3748, QStringLiteral("Beim Zugriff auf die Datei '%1' ist ein Fehler aufgetreten: %2 (%3)"),
                                   SearchText::ToQString(path), ErrorText(error), QString::fromUtf8(position)));
}

Mp3Tags ContentComparer::ReadMp3Tags(const OpenFile& file, const std::string& path)
{
    Mp3Tags tags;
    char bytes[10];
    int error = 0;
    if (file.Size() < Id3v1Length) {
        LogAccessError(path, EINVAL, "Pos:3");
    } else if (!ReadExactly(file, bytes, 3, file.Size() - Id3v1Length, error)) {
        LogAccessError(path, error, "Pos:4");
    } else {
        tags.ID3v1 = std::memcmp(bytes, "TAG", 3) == 0 ? 1 : 0;
    }

    ssize_t got = 0;
    do {
        got = ::pread(file.Fd(), bytes, sizeof bytes, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        LogAccessError(path, errno, "Pos:6");
        return tags;
    }
    m_counters.BytesRead += got;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    if (got == 10 && std::memcmp(b, "ID3", 3) == 0 && b[3] != 0xFF && b[4] != 0xFF && b[6] < 0x80 && b[7] < 0x80
        && b[8] < 0x80 && b[9] < 0x80)
        tags.ID3v2 = 10 + b[6] * 2097152 + b[7] * 16384 + b[8] * 128 + b[9];
    return tags;
}

Mp3Tags ContentComparer::CheckForMP3IDTag(const std::string& path)
{
    const OpenFile file(path, m_counters);
    if (!file.IsOpen()) {
        LogAccessError(path, file.Error(), "Pos:8");
        return {};
    }
    return ReadMp3Tags(file, path);
}

bool ContentComparer::QuickSignature(const std::string& path, int64_t expectedSize, const ByteRange& range,
                                     uint64_t& signature)
{
    const OpenFile file(path, m_counters);
    if (!file.IsOpen() || file.Size() != expectedSize)
        return false;
    char bytes[2 * SignatureBlock];
    const int64_t head = std::min(range.Length, SignatureBlock);
    const int64_t tail = std::min(range.Length - head, SignatureBlock);
    int error = 0;
    if (!ReadExactly(file, bytes, head, range.Start, error)
        || !ReadExactly(file, bytes + head, tail, range.Start + range.Length - tail, error))
        return false;
    signature = XXH3_64bits_withSeed(bytes, static_cast<size_t>(head + tail), static_cast<XXH64_hash_t>(range.Length));
    return true;
}
