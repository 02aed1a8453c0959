#pragma once

#include "core/ZxResult.h"

#include <QString>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

// One file header of a RAR archive as the listers need it.
struct RarEntry {
    std::string Name;        // UTF-8, cut at the first NUL
    int64_t Size = 0;        // unpacked, both halves unsigned
    uint32_t FileTime = 0;   // DOS date (high word) and time (low word), local
    uint32_t FileAttr = 0;   // DOS attributes, or the Unix mode for archives made on Unix
    uint32_t HostOS = 0;
    bool IsFolder = false;   // the header's directory flag (not attribute bit 0x10)
    bool IsLink = false;     // a symbolic link or junction member: never extracted
    // A reference to an identical earlier member (a file copy or hard link): a regular member whose
    // bytes are those of the member named in ReferenceTarget.
    bool IsReference = false;
    std::string ReferenceTarget;
    // The rest of a member that begins in an earlier volume, where it is listed.
    bool IsContinuation = false;
    // A member whose rest is in the next volume, which is never opened.
    bool ContinuesInNextVolume = false;
    // Needs a password, which is never given.
    bool IsEncrypted = false;

    // The synthesised attribute word of the member.
    int32_t Attributes() const;
};

// Receives the unpacked bytes of the member being extracted; returns false to take no more of them.
class RarDataSink {
public:
    virtual ~RarDataSink() = default;
    virtual bool OnData(const char* data, size_t length) = 0;
    // After a refusal: the whole archive is to be left (a cancel), not only this member.
    virtual bool LeaveArchive() const { return false; }
};

// A RAR archive read through libunrar in our helper process (zorvex-unrar, in the program folder).
// The helper opens the archive without following a link and only as a regular file. Members are
// never written by the library: an extraction runs in test mode and the helper streams the bytes to
// a sink, which writes the copy itself. A request for the next volume or a password is refused.
//
// A helper that crashes, or makes no progress (no answer and no byte read from the archive) for
// StallTimeout, is killed: the call and every later one answer HelperFailed or HelperStalled, so
// a bad archive costs that archive alone; the next archive gets a new helper. A sound helper waits
// for the next archive. While waiting, `whileWaiting` is called about every 30 ms.
//
// A failure carries the library's result code or one of ours below, and the English text of it.
class RarArchive {
public:
    struct Helper {
        pid_t Pid = -1;
        int ToHelper = -1;
        int FromHelper = -1;
    };

    // List: headers only. Extract: members extracted on request, one round trip each (for one
    // member out of an archive). Scan: every header and, with no round trip, the bytes of every
    // plain file member of at most `testLimit` bytes (for the search, which takes a member's bytes
    // or leaves them).
    enum OpenMode : uint32_t { List = 0, Extract = 1, Scan = 2 };
    static constexpr int EndOfArchive = 10;
    static constexpr int MissingPassword = 22;
    // Beyond the library's codes: our helper process failed, or a member was not unpacked.
    static constexpr int HelperFailed = 101;
    static constexpr int HelperStalled = 102;
    static constexpr int NotUnpacked = 103;
    static constexpr int Left = 104;

    static ZxResult<RarArchive> Open(const QString& path, OpenMode mode, std::function<void()> whileWaiting = {},
                                     int64_t testLimit = INT64_MAX);
    ~RarArchive();
    RarArchive(RarArchive&& other) noexcept;
    RarArchive& operator=(RarArchive&&) = delete;
    RarArchive(const RarArchive&) = delete;
    RarArchive& operator=(const RarArchive&) = delete;

    // The next header, or a failure: EndOfArchive after the last one. Every header read is followed
    // by one Skip or (opened for extraction) one ExtractTo before the next.
    ZxResult<RarEntry> ReadHeader();
    ZxResult<void> Skip();
    ZxResult<void> ExtractTo(RarDataSink& sink);
    // False once the helper is gone: every later call fails.
    bool Usable() const { return m_failure == 0; }

    // How long a helper may make no progress; tests shorten it.
    static void SetStallTimeout(std::chrono::milliseconds timeout);
    // The helper program: beside the running program, else in the build's program folder.
    static QString HelperProgram();

private:
    explicit RarArchive(std::function<void()> whileWaiting) : m_whileWaiting(std::move(whileWaiting)) {}
    // Opens the archive in the helper: 0, else the library's result code or a helper failure.
    int Start(const QString& path, OpenMode mode, int64_t testLimit);
    int ReadHeaderCode(RarEntry& entry);
    int SkipCode();
    int ExtractCode(RarDataSink& sink);
    bool TakeHelper();
    int Finished(int result);
    // Scan and List: takes the rest of the current member's frames; the result of its Done.
    int TakeMember(RarDataSink* sink);
    bool Send(std::string_view bytes);
    // Reads a frame; false when the helper failed (m_failure set).
    bool ReadFrame(char& kind, std::string& payload);
    bool ReadExactly(char* data, size_t length);
    bool Wait();
    int64_t BytesReadByHelper() const;
    // Kills the helper; the failure code, kept for every later call.
    int Fail(int code);
    int ReadResult(char expected);

    Helper m_helper;
    std::string m_in;  // read from the helper and not yet taken
    size_t m_inAt = 0;
    bool m_streaming = false;     // List and Scan: the helper goes through the archive by itself
    bool m_memberOpen = false;    // streaming: the current member's frames are still to come
    bool m_tested = false;        // streaming: the helper unpacks the current member
    bool m_ended = false;         // streaming: the last header (an error or the end) was read
    bool m_headerComing = false;  // Extract: the helper has sent, or is sending, the next header
    int m_lastHeaderResult = 0;
    int m_failure = 0;
    std::function<void()> m_whileWaiting;
    std::chrono::steady_clock::time_point m_lastProgress;
    int64_t m_lastBytesRead = -1;
};
