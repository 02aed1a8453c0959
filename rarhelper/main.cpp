// zorvex-unrar: runs libunrar for the search in a process of its own, so an archive that crashes
// or hangs the library costs that archive alone. One archive per process, read from descriptor
// ArchiveFd; commands on standard input, frames on standard output (RarHelperProtocol.h).
//
// The library gets the archive as /proc/self/fd/N: every other name it derives from that one (a
// next or first volume always carries an extension) does not exist there, so it never opens a
// file but the one the search checked. The helper writes no file: members are tested and their
// bytes streamed.

#include "rarhelper/RarHelperProtocol.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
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

bool WriteAll(const void* data, size_t length)
{
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool SendFrame(FrameKind kind, const void* payload, uint32_t length)
{
    char head[FrameHeadSize];
    head[0] = kind;
    std::memcpy(head + 1, &length, sizeof length);
    return WriteAll(head, sizeof head) && (length == 0 || WriteAll(payload, length));
}

bool SendResult(FrameKind kind, int32_t result)
{
    return SendFrame(kind, &result, sizeof result);
}

int ReadByte()
{
    char byte = 0;
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 1)
            return static_cast<unsigned char>(byte);
        if (got < 0 && errno == EINTR)
            continue;
        return -1;
    }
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

bool testing = false;  // a Test command is running: data goes out
bool broken = false;   // the search went away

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
        if (!SendFrame(Data, reinterpret_cast<const void*>(p1), static_cast<uint32_t>(p2))) {
            broken = true;
            return -1;
        }
        return ReadByte() == Continue ? 1 : -1;
    default:
        return 0;
    }
}

bool SendHeader(HANDLE archive)
{
    static RARHeaderDataEx header;
    static wchar_t redirName[NameCapacity];
    std::memset(&header, 0, sizeof header);
    header.RedirName = redirName;
    header.RedirNameSize = NameCapacity;
    redirName[0] = 0;
    HeaderFields fields;
    fields.Result = RARReadHeaderEx(archive, &header);
    if (fields.Result != 0)
        return SendFrame(Header, &fields, sizeof fields);
    const std::string name = Utf8(header.FileNameW, std::size(header.FileNameW));
    const std::string redir = Utf8(redirName, NameCapacity);
    fields.UnpackedSize = static_cast<int64_t>(static_cast<uint64_t>(header.UnpSizeHigh) << 32 | header.UnpSize);
    fields.FileTime = header.FileTime;
    fields.FileAttr = header.FileAttr;
    fields.HostOS = header.HostOS;
    fields.Flags = header.Flags;
    fields.RedirType = header.RedirType;
    fields.NameLength = static_cast<uint32_t>(name.size());
    fields.RedirNameLength = static_cast<uint32_t>(redir.size());
    std::string payload(reinterpret_cast<const char*>(&fields), sizeof fields);
    payload += name;
    payload += redir;
    return SendFrame(Header, payload.data(), static_cast<uint32_t>(payload.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    // Names reach the library as UTF-8 whatever the caller's locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGPIPE, SIG_IGN);
    if (argc != 2 || getppid() == 1)
        return 2;
    const bool extract = std::strcmp(argv[1], ExtractArgument) == 0;

    struct stat st {};
    if (fstat(ArchiveFd, &st) != 0 || !S_ISREG(st.st_mode))
        return SendResult(Opened, ERAR_EOPEN) ? 0 : 1;
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"/proc/self/fd/%d", ArchiveFd);
    RAROpenArchiveDataEx data{};
    data.ArcNameW = name;
    data.OpenMode = extract ? RAR_OM_EXTRACT : RAR_OM_LIST;
    static char comment[16384];
    data.CmtBuf = comment;
    data.CmtBufSize = sizeof comment;
    data.Callback = Callback;
    HANDLE archive = RAROpenArchiveEx(&data);
    int32_t result = static_cast<int32_t>(data.OpenResult);
    if (result == 0 && !archive)
        result = ERAR_EOPEN;
    if (!SendResult(Opened, result) || result != 0)
        return 0;

    for (int command; !broken && (command = ReadByte()) >= 0;) {
        bool sent = true;
        if (command == NextHeader) {
            sent = SendHeader(archive);
        } else if (command == Skip) {
            sent = SendResult(Done, RARProcessFileW(archive, RAR_SKIP, nullptr, nullptr));
        } else if (command == Test) {
            testing = true;
            const int tested = RARProcessFileW(archive, RAR_TEST, nullptr, nullptr);
            testing = false;
            sent = !broken && SendResult(Done, tested);
        } else {
            break;
        }
        if (!sent)
            break;
    }
    RARCloseArchive(archive);
    return 0;
}
