#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One file header of a RAR archive as the listers need it.
struct RarEntry {
    std::string Name;        // UTF-8, cut at the first NUL
    int64_t Size = 0;        // unpacked, both halves unsigned
    uint32_t FileTime = 0;   // DOS date (high word) and time (low word), local
    uint32_t FileAttr = 0;   // DOS attributes, or the Unix mode for archives made on Unix
    uint32_t HostOS = 0;
    bool IsFolder = false;   // the header's directory flag (not attribute bit 0x10)
    bool IsLink = false;     // a redirection (link) member: never extracted
    // The rest of a member that begins in an earlier volume, where it is listed.
    bool IsContinuation = false;
    // Needs a password, which is never given.
    bool IsEncrypted = false;

    // The synthesised attribute word of the member.
    int32_t Attributes() const;
};

// Receives the unpacked bytes of the member being extracted; returns false to stop the library.
class RarDataSink {
public:
    virtual ~RarDataSink() = default;
    virtual bool OnData(const char* data, size_t length) = 0;
};

// A RAR archive opened through libunrar by its wide name, closed with the object. Members are never
// written by the library: an extraction runs in test mode and hands the bytes to a sink, which
// writes the copy itself (see MemberCopyFile). A request for the next volume or a password is
// refused, so such a member fails to extract.
class RarArchive {
public:
    enum OpenMode : uint32_t { List = 0, Extract = 1 };
    static constexpr int EndOfArchive = 10;
    static constexpr int MissingPassword = 22;

    RarArchive(const QString& path, OpenMode mode);
    ~RarArchive();
    RarArchive(const RarArchive&) = delete;
    RarArchive& operator=(const RarArchive&) = delete;

    // 0 when the archive is open, else the library's result code.
    int OpenResult() const { return m_openResult; }
    // 0, EndOfArchive, or the library's result code.
    int ReadHeader(RarEntry& entry);
    int Skip();
    int ExtractTo(RarDataSink& sink);

private:
    static int Callback(unsigned int message, long userData, long p1, long p2);

    void* m_handle = nullptr;
    int m_openResult = 0;
    RarDataSink* m_sink = nullptr;
};
