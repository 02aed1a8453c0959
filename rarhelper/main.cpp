// zorvex-unrar: runs libunrar for the search in a process of its own, so an archive that crashes
// or hangs the library costs that archive alone (the search then starts a new helper). Commands on
// standard input, frames on standard output (RarHelperProtocol.h).
//
// An archive is opened here without following a link and only when it is a regular file, then
// handed to the library as /proc/self/fd/N: every other name the library derives from that one (a
// next or first volume always carries an extension) does not exist there, so it never opens a file
// but the one checked, and never waits on a FIFO. The helper writes no file: members are tested and
// their bytes streamed.

#include "rarhelper/RarHelperProtocol.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#define _UNIX
#include <unrar/dll.hpp>

using namespace RarHelperProtocol;

namespace {

constexpr size_t NameCapacity = 2048;
constexpr uint32_t LongestPath = 1 << 16;

// Frames wait here until the helper is about to wait for a command, or enough have gathered: the
// search then wakes once per turn, not once per frame.
std::string pending;
constexpr size_t FlushSize = 1 << 16;

bool Flush()
{
    const char* bytes = pending.data();
    size_t length = pending.size();
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    pending.clear();
    return true;
}

bool SendFrame(FrameKind kind, const void* payload, uint32_t length)
{
    char head[FrameHeadSize];
    head[0] = kind;
    std::memcpy(head + 1, &length, sizeof length);
    pending.append(head, sizeof head);
    pending.append(static_cast<const char*>(payload), length);
    return pending.size() < FlushSize || Flush();
}

bool SendResult(FrameKind kind, int32_t result)
{
    return SendFrame(kind, &result, sizeof result);
}

bool ReadAll(void* data, size_t length)
{
    if (!Flush())
        return false;
    char* bytes = static_cast<char*>(data);
    while (length > 0) {
        const ssize_t got = read(STDIN_FILENO, bytes, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

// wchar_t holds UTF-32 on Linux.
std::string Utf8(const wchar_t* text, size_t capacity)
{
    std::string out;
    for (size_t i = 0; i < capacity && text[i] != 0; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

bool testing = false;    // a test is running: data goes out
bool streaming = false;  // ListMode or ScanMode: no command comes during a test
bool broken = false;     // the search went away
uint64_t declared = 0;   // the size the tested member's header declares
uint64_t given = 0;      // its bytes sent so far

// A Stop byte waiting on standard input (anything else cannot come during a test).
bool StopAsked()
{
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0)
        return false;
    char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 1) {
        broken = true;
        return true;
    }
    return byte == Stop;
}

int CALLBACK Callback(UINT message, LPARAM, LPARAM p1, LPARAM p2)
{
    switch (message) {
    case UCM_CHANGEVOLUME:
    case UCM_CHANGEVOLUMEW:
    case UCM_NEEDPASSWORD:
    case UCM_NEEDPASSWORDW:
        return -1;  // no next volume, no password
    case UCM_PROCESSDATA:
        if (!testing)
            return 1;
        if (!streaming && StopAsked())
            return -1;
        // More than the header declares: a damaged member, stopped here.
        if (static_cast<uint64_t>(p2) > declared - given)
            return -1;
        given += static_cast<uint64_t>(p2);
        if (!SendFrame(Data, reinterpret_cast<const void*>(p1), static_cast<uint32_t>(p2))) {
            broken = true;
            return -1;
        }
        return 1;
    default:
        return 0;
    }
}

constexpr uint32_t SplitBefore = 0x01, SplitAfter = 0x02, Encrypted = 0x04, Directory = 0x20;

// Sends the next header; `more` tells whether one was read (the archive goes on). With a test
// limit (ScanMode), `test` tells whether the member is to be tested: a plain file member that
// needs no other volume, no password and no earlier member, of at most that size.
bool SendHeader(HANDLE archive, bool& more, const uint64_t* testLimit = nullptr, bool* test = nullptr)
{
    more = false;
    static RARHeaderDataEx header;
    static wchar_t redirName[NameCapacity];
    HeaderFields fields;
    if (!archive) {
        fields.Result = ERAR_EOPEN;
        return SendFrame(Header, &fields, sizeof fields);
    }
    std::memset(&header, 0, sizeof header);
    header.RedirName = redirName;
    header.RedirNameSize = NameCapacity;
    redirName[0] = 0;
    fields.Result = RARReadHeaderEx(archive, &header);
    if (fields.Result != 0)
        return SendFrame(Header, &fields, sizeof fields);
    more = true;
    const std::string name = Utf8(header.FileNameW, std::size(header.FileNameW));
    const std::string redir = Utf8(redirName, NameCapacity);
    fields.UnpackedSize = static_cast<int64_t>(static_cast<uint64_t>(header.UnpSizeHigh) << 32 | header.UnpSize);
    fields.FileTime = header.FileTime;
    fields.FileAttr = header.FileAttr;
    fields.HostOS = header.HostOS;
    fields.Flags = header.Flags;
    fields.RedirType = header.RedirType;
    declared = static_cast<uint64_t>(fields.UnpackedSize);
    given = 0;
    if (test)
        *test = false;
    if (testLimit && test) {
        *test = !(header.Flags & (SplitBefore | SplitAfter | Encrypted | Directory)) && header.RedirType == 0
                && declared <= *testLimit;
        fields.Tested = *test ? 1 : 0;
    }
    fields.NameLength = static_cast<uint32_t>(name.size());
    fields.RedirNameLength = static_cast<uint32_t>(redir.size());
    std::string payload(reinterpret_cast<const char*>(&fields), sizeof fields);
    payload += name;
    payload += redir;
    return SendFrame(Header, payload.data(), static_cast<uint32_t>(payload.size()));
}

// Closes the archive open before, opens the next one; the library's open result.
int32_t Open(const std::string& path, bool extract, HANDLE& archive)
{
    if (archive) {
        RARCloseArchive(archive);
        archive = nullptr;
    }
    close(ArchiveFd);
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (fd != ArchiveFd && dup2(fd, ArchiveFd) != ArchiveFd)) {
        if (fd >= 0)
            close(fd);
        return ERAR_EOPEN;
    }
    if (fd != ArchiveFd)
        close(fd);
    fcntl(ArchiveFd, F_SETFL, fcntl(ArchiveFd, F_GETFL) & ~O_NONBLOCK);
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"/proc/self/fd/%d", ArchiveFd);
    static char comment[16384];
    RAROpenArchiveDataEx data{};
    data.ArcNameW = name;
    data.OpenMode = extract ? RAR_OM_EXTRACT : RAR_OM_LIST;
    data.CmtBuf = comment;
    data.CmtBufSize = sizeof comment;
    data.Callback = Callback;
    archive = RAROpenArchiveEx(&data);
    auto result = static_cast<int32_t>(data.OpenResult);
    if (result == 0 && !archive)
        result = ERAR_EOPEN;
    if (result != 0 && archive) {
        RARCloseArchive(archive);
        archive = nullptr;
    }
    return result;
}

}  // namespace

int main()
{
    // Names reach the library as UTF-8 whatever the caller's locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGPIPE, SIG_IGN);
    if (getppid() == 1)
        return 2;

    HANDLE archive = nullptr;
    bool more = false;  // the last header was read: the archive goes on
    char command = 0;
    while (!broken && ReadAll(&command, 1)) {
        bool sent = true;
        if (command == OpenArchive) {
            char mode = 0;
            uint64_t testLimit = 0;
            uint32_t length = 0;
            if (!ReadAll(&mode, 1) || !ReadAll(&testLimit, sizeof testLimit) || !ReadAll(&length, sizeof length)
                || length > LongestPath)
                break;
            std::string path(length, '\0');
            if (!ReadAll(path.data(), length))
                break;
            const int32_t opened = Open(path, mode != ListMode, archive);
            sent = SendResult(Opened, opened);
            more = false;
            streaming = mode == ListMode || mode == ScanMode;
            if (opened != 0 || !sent) {
            } else if (!streaming) {
                sent = SendHeader(archive, more);
            } else {
                // The whole archive by itself: its decisions need no answer of the search.
                const uint64_t* limit = mode == ScanMode ? &testLimit : nullptr;
                bool test = false;
                sent = SendHeader(archive, more, limit, &test);
                while (sent && more) {
                    testing = test;
                    const int result = RARProcessFileW(archive, testing ? RAR_TEST : RAR_SKIP, nullptr, nullptr);
                    testing = false;
                    sent = !broken && SendResult(Done, result) && SendHeader(archive, more, limit, &test);
                }
            }
        } else if (command == Skip || command == Test) {
            int result = ERAR_EOPEN;
            if (archive && more) {
                testing = command == Test;
                result = RARProcessFileW(archive, testing ? RAR_TEST : RAR_SKIP, nullptr, nullptr);
                testing = false;
            }
            sent = !broken && SendResult(Done, result);
            if (sent && more)
                sent = SendHeader(archive, more);
        }
        // A Stop byte that arrived after its test ended asks for nothing.
        if (!sent)
            break;
    }
    if (archive)
        RARCloseArchive(archive);
    return 0;
}
