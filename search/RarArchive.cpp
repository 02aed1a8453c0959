#include "search/RarArchive.h"

#include "platform/FindData.h"
#include "rarhelper/RarHelperProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace RarHelperProtocol;

namespace {

constexpr uint32_t HostUnix = 3;
constexpr uint32_t DosAttributeBits = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
constexpr uint32_t SplitBefore = 0x01, SplitAfter = 0x02, Encrypted = 0x04, Directory = 0x20;
constexpr int OpenFailed = 15;          // ERAR_EOPEN
constexpr uint32_t LargestFrame = 64u << 20;
constexpr int SliceMs = 30;
constexpr char HelperName[] = "zorvex-unrar";

std::chrono::milliseconds stallTimeout{5000};

}  // namespace

int32_t RarEntry::Attributes() const
{
    if (HostOS == HostUnix) {
        const QString name = QString::fromStdString(Name);
        return static_cast<int32_t>(SynthesiseAttributes(FileAttr, QStringView(name).mid(name.lastIndexOf(u'/') + 1), 0, false));
    }
    const uint32_t dos = FileAttr & DosAttributeBits;
    return static_cast<int32_t>(dos != 0 ? dos : AttrNormal);
}

void RarArchive::SetStallTimeout(std::chrono::milliseconds timeout)
{
    stallTimeout = timeout;
}

QString RarArchive::HelperProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(HelperName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(ZORVEX_BUILD_PROGRAM_DIR "/") + QLatin1String(HelperName);
}

RarArchive::RarArchive(const QString& path, OpenMode mode, std::function<void()> whileWaiting)
    : m_whileWaiting(std::move(whileWaiting))
{
    if (!Start(path, mode))
        return;
    char kind = 0;
    std::string payload;
    if (!ReadFrame(kind, payload)) {
        m_openResult = m_failure;
        return;
    }
    int32_t result = HelperFailed;
    if (kind == Opened && payload.size() == sizeof result)
        std::memcpy(&result, payload.data(), sizeof result);
    m_openResult = result;
    if (result != 0)
        Fail(result);
}

RarArchive::~RarArchive()
{
    Fail(HelperFailed);
}

bool RarArchive::Start(const QString& path, OpenMode mode)
{
    // Only a regular file reaches the library; a FIFO or device is refused before anything waits on it.
    const QByteArray name = QFile::encodeName(path);
    const int archive = open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (archive < 0 || fstat(archive, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (archive >= 0)
            close(archive);
        m_openResult = OpenFailed;
        return false;
    }
    fcntl(archive, F_SETFL, fcntl(archive, F_GETFL) & ~O_NONBLOCK);
    int toHelper[2] = {-1, -1};
    int fromHelper[2] = {-1, -1};
    if (pipe2(toHelper, O_CLOEXEC) != 0 || pipe2(fromHelper, O_CLOEXEC) != 0) {
        for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1], archive}) {
            if (fd >= 0)
                close(fd);
        }
        m_openResult = HelperFailed;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toHelper[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromHelper[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, archive, ArchiveFd);
    const QByteArray program = QFile::encodeName(HelperProgram());
    char* argv[] = {const_cast<char*>(HelperName),
                    const_cast<char*>(mode == Extract ? ExtractArgument : ListArgument), nullptr};
    const int spawned = posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toHelper[0]);
    close(fromHelper[1]);
    close(archive);
    m_toHelper = toHelper[1];
    m_fromHelper = fromHelper[0];
    if (spawned != 0) {
        m_pid = -1;
        m_openResult = Fail(HelperFailed);
        return false;
    }
    m_lastProgress = std::chrono::steady_clock::now();
    return true;
}

int RarArchive::Fail(int code)
{
    if (m_failure == 0)
        m_failure = code;
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    for (int* fd : {&m_toHelper, &m_fromHelper}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    return m_failure;
}

bool RarArchive::Send(char command)
{
    if (m_failure != 0)
        return false;
    for (;;) {
        const ssize_t written = write(m_toHelper, &command, 1);
        if (written == 1)
            return true;
        if (written < 0 && errno == EINTR)
            continue;
        Fail(HelperFailed);
        return false;
    }
}

int64_t RarArchive::BytesReadByHelper() const
{
    QFile io(QStringLiteral("/proc/%1/io").arg(m_pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = io.readAll();
    const qsizetype at = text.indexOf("rchar:");
    return at < 0 ? -1 : text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().toLongLong();
}

// One slice of waiting for the helper; false when it is to be given up.
bool RarArchive::Wait()
{
    if (m_whileWaiting)
        m_whileWaiting();
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastProgress < stallTimeout)
        return true;
    // Reading the archive is progress too: a long skip inside a solid archive says nothing meanwhile.
    const int64_t bytesRead = BytesReadByHelper();
    if (bytesRead >= 0 && bytesRead != m_lastBytesRead) {
        m_lastBytesRead = bytesRead;
        m_lastProgress = now;
        return true;
    }
    Fail(HelperStalled);
    return false;
}

bool RarArchive::ReadExactly(char* data, size_t length)
{
    while (length > 0) {
        pollfd ready{m_fromHelper, POLLIN, 0};
        const int polled = poll(&ready, 1, SliceMs);
        if (polled == 0 || (polled < 0 && errno == EINTR)) {
            if (!Wait())
                return false;
            continue;
        }
        const ssize_t got = read(m_fromHelper, data, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            Fail(HelperFailed);
            return false;
        }
        data += got;
        length -= static_cast<size_t>(got);
        m_lastProgress = std::chrono::steady_clock::now();
    }
    return true;
}

bool RarArchive::ReadFrame(char& kind, std::string& payload)
{
    if (m_failure != 0)
        return false;
    char head[FrameHeadSize];
    if (!ReadExactly(head, sizeof head))
        return false;
    kind = head[0];
    uint32_t length = 0;
    std::memcpy(&length, head + 1, sizeof length);
    if (length > LargestFrame) {
        Fail(HelperFailed);
        return false;
    }
    payload.resize(length);
    return ReadExactly(payload.data(), length);
}

int RarArchive::ReadResult()
{
    char kind = 0;
    std::string payload;
    if (!ReadFrame(kind, payload))
        return m_failure;
    int32_t result = 0;
    if (kind != Done || payload.size() != sizeof result)
        return Fail(HelperFailed);
    std::memcpy(&result, payload.data(), sizeof result);
    return result;
}

int RarArchive::ReadHeader(RarEntry& entry)
{
    if (!Send(NextHeader))
        return m_failure;
    char kind = 0;
    std::string payload;
    if (!ReadFrame(kind, payload))
        return m_failure;
    HeaderFields fields;
    if (kind != Header || payload.size() < sizeof fields)
        return Fail(HelperFailed);
    std::memcpy(&fields, payload.data(), sizeof fields);
    if (fields.Result != 0)
        return fields.Result;
    if (payload.size() != sizeof fields + fields.NameLength + fields.RedirNameLength)
        return Fail(HelperFailed);
    entry.Name.assign(payload, sizeof fields, fields.NameLength);
    entry.ReferenceTarget.assign(payload, sizeof fields + fields.NameLength, fields.RedirNameLength);
    entry.Size = fields.UnpackedSize;
    entry.FileTime = fields.FileTime;
    entry.FileAttr = fields.FileAttr;
    entry.HostOS = fields.HostOS;
    entry.IsFolder = (fields.Flags & Directory) != 0;
    entry.IsReference = fields.RedirType == RedirFileCopy || fields.RedirType == RedirHardLink;
    entry.IsLink = fields.RedirType != RedirNone && !entry.IsReference;
    if (!entry.IsReference)
        entry.ReferenceTarget.clear();
    entry.IsContinuation = (fields.Flags & SplitBefore) != 0;
    entry.ContinuesInNextVolume = (fields.Flags & SplitAfter) != 0;
    entry.IsEncrypted = (fields.Flags & Encrypted) != 0;
    return 0;
}

int RarArchive::Skip()
{
    if (!Send(RarHelperProtocol::Skip))
        return m_failure;
    return ReadResult();
}

int RarArchive::ExtractTo(RarDataSink& sink)
{
    if (!Send(Test))
        return m_failure;
    for (;;) {
        char kind = 0;
        std::string payload;
        if (!ReadFrame(kind, payload))
            return m_failure;
        if (kind == Done) {
            int32_t result = 0;
            if (payload.size() != sizeof result)
                return Fail(HelperFailed);
            std::memcpy(&result, payload.data(), sizeof result);
            return result;
        }
        if (kind != Data)
            return Fail(HelperFailed);
        const bool more = sink.OnData(payload.data(), payload.size());
        if (!Send(more ? Continue : Stop))
            return m_failure;
    }
}
