/*
 * Reads RAR archives through a separate process, sending commands down one pipe and taking framed
 * answers from another. Opening takes the idle helper or spawns one; after that each header read
 * is paired with a skip or an extraction until a header carries a nonzero result. In Extract mode
 * a command asks for each member, while in List and Scan the frames come unasked and are consumed
 * in order. A helper failure kills the process and its first code is repeated by later calls. A
 * helper whose pipe holds nothing unread is parked for the next archive, in a slot shared by the
 * whole process.
 */
#include "search/RarArchive.h"

#include "core/DiskName.h"
#include "platform/FindData.h"
#include "rarhelper/RarHelperProtocol.h"
#include "search/unrar.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

using namespace RarHelperProtocol;

namespace {

constexpr uint32_t HostUnix = 3;
constexpr uint32_t DosAttributeBits = AttrReadOnly | AttrHidden | AttrSystem | AttrArchive;
constexpr uint32_t SplitBefore = 0x01, SplitAfter = 0x02, Encrypted = 0x04, Directory = 0x20;
constexpr uint32_t LargestFrame = 64u << 20;
constexpr int SliceMs = 30;
constexpr char HelperName[] = "zorvex-unrar";

std::chrono::milliseconds stallTimeout{5000};

// A helper between two archives waits here for the next one: starting a process per archive would
// cost the search milliseconds each.
RarArchive::Helper idleHelper;

// Helpers told to end (their command pipe closed) and not yet reaped; one still alive a second
// later is stopped.
struct Ending {
    pid_t Pid;
    std::chrono::steady_clock::time_point Since;
};
std::vector<Ending> ending;

void ReapEndedHelpers()
{
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(ending, [&](const Ending& helper) {
        // Zero means the child is still running. A reaped child and an error such as an unknown
        // pid both give nonzero, and either way there is nothing left to wait for.
        if (waitpid(helper.Pid, nullptr, WNOHANG) != 0)
            return true;
        if (now - helper.Since < std::chrono::seconds(1))
            return false;
        kill(helper.Pid, SIGKILL);
        // SIGKILL cannot be ignored, so this blocking wait is short; it is repeated after a signal
        // so that no zombie stays behind.
        while (waitpid(helper.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return true;
    });
}

void CloseFd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        // The number may be given to another file at once, so forgetting it keeps a second call
        // from closing a stranger's descriptor.
        fd = -1;
    }
}

// A member call's failure from its result code.
ZxFailure MemberFailure(int code)
{
    return {code, unrar::RarProcessErrorText(code)};
}

ZxResult<void> Outcome(int code)
{
    if (code == 0)
        return {};
    return MemberFailure(code);
}

}  // namespace

int32_t RarEntry::Attributes() const
{
    if (HostOS == HostUnix) {
        const QString name = QString::fromStdString(Name);
        // Only the last path component is passed on: "a/.b" gives ".b". Without a slash
        // lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
        return static_cast<int32_t>(SynthesiseAttributes(FileAttr, QStringView(name).mid(name.lastIndexOf(u'/') + 1), 0, false));
    }
    const uint32_t dos = FileAttr & DosAttributeBits;
    return static_cast<int32_t>(dos != 0 ? dos : AttrNormal);
}

void RarArchive::SetStallTimeout(std::chrono::milliseconds timeout)
{
    // Wait reads this value afresh on each slice, so a change also applies to archives already
    // open.
    stallTimeout = timeout;
}

QString RarArchive::HelperProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(HelperName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(ZORVEX_BUILD_PROGRAM_DIR "/") + QLatin1String(HelperName);
}

ZxResult<RarArchive> RarArchive::Open(const QString& path, OpenMode mode, std::function<void()> whileWaiting,
                                      int64_t testLimit)
{
    RarArchive rar(std::move(whileWaiting));
    // When the library refuses the archive, the helper itself is still sound, and destroying this
    // object parks it for the next open.
    if (const int result = rar.Start(path, mode, testLimit); result != 0)
        return ZxFailure{result, unrar::RarOpenErrorText(result)};
    return rar;
}

// The source is left with a Pid of -1, so its destructor neither kills nor parks the helper that
// now belongs here.
RarArchive::RarArchive(RarArchive&& other) noexcept
    : m_helper(std::exchange(other.m_helper, Helper{})), m_in(std::move(other.m_in)), m_inAt(other.m_inAt),
      m_streaming(other.m_streaming), m_memberOpen(other.m_memberOpen), m_tested(other.m_tested),
      m_ended(other.m_ended), m_headerComing(other.m_headerComing), m_lastHeaderResult(other.m_lastHeaderResult),
      m_failure(other.m_failure), m_whileWaiting(std::move(other.m_whileWaiting)),
      m_lastProgress(other.m_lastProgress), m_lastBytesRead(other.m_lastBytesRead)
{
}

int RarArchive::Start(const QString& path, OpenMode mode, int64_t testLimit)
{
    if (!TakeHelper())
        return Fail(HelperFailed);
    const QByteArray name = DiskName::toByteArray(path);
    const auto length = static_cast<uint32_t>(name.size());
    std::string command(1, OpenArchive);
    command += mode == Extract ? ExtractMode : mode == Scan ? ScanMode : ListMode;
    // A negative limit becomes 0, as the unsigned conversion would otherwise turn it into a huge
    // one.
    const auto limit = static_cast<uint64_t>(std::max<int64_t>(testLimit, 0));
    command.append(reinterpret_cast<const char*>(&limit), sizeof limit);
    command.append(reinterpret_cast<const char*>(&length), sizeof length);
    // The command is two single bytes, an 8-byte limit, a 4-byte length and the name without a
    // terminator: a 10-byte name makes 24 bytes. The numbers go in native byte order, which both
    // ends share on one machine.
    command.append(name.constData(), length);
    // The stall clock starts with the request, so time spent before it is not held against the
    // helper.
    m_lastProgress = std::chrono::steady_clock::now();
    if (!Send(command))
        return m_failure;
    m_streaming = mode != Extract;
    const int result = ReadResult(Opened);
    // In Extract mode the first header follows a successful open without being asked for, so it
    // must be read even if the caller never wants it.
    m_headerComing = result == 0 && !m_streaming;
    // A refused archive has no frames to follow. Marking it ended lets the destructor keep a
    // streaming helper instead of killing it.
    m_ended = result != 0;
    return result;
}

RarArchive::~RarArchive()
{
    // An archive left before its end is still running ahead in the helper: it serves no other one.
    if (m_streaming && !m_ended && m_helper.Pid > 0)
        Fail(Left);
    // A header on its way goes before the helper serves another archive.
    if (m_headerComing && m_helper.Pid > 0) {
        // The caller's callback is dropped so that it is not run from a destructor. This read must
        // come before the check for unread bytes, since the awaited header may itself be lying in
        // the buffer.
        m_whileWaiting = {};
        char kind = 0;
        std::string payload;
        if (!ReadFrame(kind, payload) || kind != Header)
            Fail(HelperFailed);
    }
    // Bytes left unread belong to no answer the next archive could take for its own.
    if (m_inAt < m_in.size() && m_helper.Pid > 0)
        Fail(HelperFailed);
    // Fail resets the Pid, so a helper killed by one of the steps above ends here and is never
    // parked.
    if (m_helper.Pid <= 0)
        return;
    // A sound helper waits for the next archive; the archive itself is closed by the next open.
    if (idleHelper.Pid <= 0) {
        idleHelper = m_helper;
        return;
    }
    // The slot holds one helper, so a surplus one is told to end by closing its pipes. It is
    // reaped by a later TakeHelper, which spares this destructor the wait.
    CloseFd(m_helper.ToHelper);
    CloseFd(m_helper.FromHelper);
    ending.push_back({m_helper.Pid, std::chrono::steady_clock::now()});
}

bool RarArchive::TakeHelper()
{
    ReapEndedHelpers();
    if (idleHelper.Pid > 0) {
        m_helper = std::exchange(idleHelper, Helper{});
        // Zero means the parked helper is still alive. Otherwise this call has already reaped it,
        // and only its descriptors need closing before a new one is spawned.
        if (waitpid(m_helper.Pid, nullptr, WNOHANG) == 0)
            return true;
        CloseFd(m_helper.ToHelper);
        CloseFd(m_helper.FromHelper);
        m_helper = Helper{};
    }
    // The -1 values let the cleanup below tell open ends from ends never made, when the first pipe
    // succeeds and the second fails.
    int toHelper[2] = {-1, -1};
    int fromHelper[2] = {-1, -1};
    // Close-on-exec keeps these ends out of other child processes, where a stray copy would hold a
    // pipe open. The copies made by dup2 below do not carry the flag, so the helper keeps its
    // standard input and output.
    if (pipe2(toHelper, O_CLOEXEC) != 0 || pipe2(fromHelper, O_CLOEXEC) != 0) {
        for (int fd : {toHelper[0], toHelper[1], fromHelper[0], fromHelper[1]}) {
            if (fd >= 0)
                close(fd);
        }
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toHelper[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromHelper[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = QFile::encodeName(HelperProgram());
    char* argv[] = {const_cast<char*>(HelperName), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up the helper's ends: while it held the write end itself, reading would
    // never meet end of file after the helper died.
    close(toHelper[0]);
    close(fromHelper[1]);
    if (spawned != 0) {
        close(toHelper[1]);
        close(fromHelper[0]);
        return false;
    }
    // Read without blocking, so a silent helper is noticed; the helper's end stays blocking.
    fcntl(fromHelper[0], F_SETFL, fcntl(fromHelper[0], F_GETFL) | O_NONBLOCK);
    m_helper = {pid, toHelper[1], fromHelper[0]};
    return true;
}

int RarArchive::Fail(int code)
{
    // The first cause wins: a later failure does not replace the code that callers have already
    // been given.
    if (m_failure == 0)
        m_failure = code;
    if (m_helper.Pid > 0) {
        kill(m_helper.Pid, SIGKILL);
        while (waitpid(m_helper.Pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    CloseFd(m_helper.ToHelper);
    CloseFd(m_helper.FromHelper);
    m_helper = Helper{};
    return m_failure;
}

bool RarArchive::Send(std::string_view bytes)
{
    if (m_failure != 0)
        return false;
    // A helper that died meanwhile must not take the search with it: SIGPIPE is held back and,
    // when the write raised it, taken away again.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool sent = true;
    while (sent && !bytes.empty()) {
        const ssize_t written = write(m_helper.ToHelper, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // The pending signal must be consumed before the old mask returns, because unblocking
            // would deliver it. The zero timeout makes this a check that does not wait.
            if (errno == EPIPE) {
                const timespec now{0, 0};
                sigtimedwait(&pipeSignal, nullptr, &now);
            }
            sent = false;
            break;
        }
        // A pipe may accept only part of the bytes; the remainder goes out on the next turn.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!sent)
        Fail(HelperFailed);
    return sent;
}

int64_t RarArchive::BytesReadByHelper() const
{
    QFile io(QStringLiteral("/proc/%1/io").arg(m_helper.Pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = io.readAll();
    const qsizetype at = text.indexOf("rchar:");
    // For "rchar: 1234" at the start of the text, the cut begins at 6 and is 11 - 0 - 6 = 5
    // characters long, giving " 1234" before trimming. A missing or unreadable counter gives -1,
    // which Wait does not count as progress.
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
    // The counter is compared with its value at the previous expiry, and the first one differs
    // from the initial -1. A helper silent from the start with a readable but unmoving counter is
    // thus given up after two timeouts, about 10 seconds at the default 5000 ms.
    if (bytesRead >= 0 && bytesRead != m_lastBytesRead) {
        m_lastBytesRead = bytesRead;
        m_lastProgress = now;
        return true;
    }
    Fail(HelperStalled);
    return false;
}

// Reads through a buffer: the helper sends the frames of one turn at once.
bool RarArchive::ReadExactly(char* data, size_t length)
{
    constexpr size_t Chunk = 1 << 16;
    while (length > 0) {
        // Buffered bytes are used up before the pipe is read again, so the refill below never
        // overwrites any that are still wanted.
        if (m_inAt < m_in.size()) {
            const size_t take = std::min(length, m_in.size() - m_inAt);
            std::memcpy(data, m_in.data() + m_inAt, take);
            m_inAt += take;
            data += take;
            length -= take;
            continue;
        }
        m_in.resize(Chunk);
        m_inAt = 0;
        const ssize_t got = read(m_helper.FromHelper, m_in.data(), Chunk);
        // The buffer shrinks to what really arrived, so its size marks the end of valid bytes; end
        // of file or an error leaves it empty.
        m_in.resize(got > 0 ? static_cast<size_t>(got) : 0);
        if (got > 0) {
            m_lastProgress = std::chrono::steady_clock::now();
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd ready{m_helper.FromHelper, POLLIN, 0};
            // Only a slice without readiness counts as waiting. When poll reports the pipe ready,
            // even for a hang-up, the next read settles what happened.
            if (poll(&ready, 1, SliceMs) <= 0 && !Wait())
                return false;
            continue;
        }
        // End of file or a real read error: the helper is gone before the requested bytes were
        // complete.
        Fail(HelperFailed);
        return false;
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
    // The length is checked before the payload is allocated, so a corrupt frame head cannot ask
    // for more than 64 MiB (67108864 bytes). A length of 0 is valid and reads nothing.
    if (length > LargestFrame) {
        Fail(HelperFailed);
        return false;
    }
    payload.resize(length);
    return ReadExactly(payload.data(), length);
}

int RarArchive::ReadResult(char expected)
{
    char kind = 0;
    std::string payload;
    if (!ReadFrame(kind, payload))
        return m_failure;
    int32_t result = 0;
    // An answer of another kind or size means both sides have lost step in the stream, and there
    // is no way to find the next frame, so the helper is given up.
    if (kind != expected || payload.size() != sizeof result)
        return Fail(HelperFailed);
    std::memcpy(&result, payload.data(), sizeof result);
    return result;
}

ZxResult<RarEntry> RarArchive::ReadHeader()
{
    RarEntry entry;
    if (const int result = ReadHeaderCode(entry); result != 0)
        return MemberFailure(result);
    return entry;
}

ZxResult<void> RarArchive::Skip()
{
    return Outcome(SkipCode());
}

ZxResult<void> RarArchive::ExtractTo(RarDataSink& sink)
{
    return Outcome(ExtractCode(sink));
}

int RarArchive::ReadHeaderCode(RarEntry& entry)
{
    if (m_streaming) {
        // A member the caller did not take still has its frames ahead of the next header, so they
        // are drained first.
        if (m_memberOpen)
            TakeMember(nullptr);
        // Asking again after the end repeats the same answer, for example 10 for EndOfArchive,
        // instead of waiting for a frame that will not come.
        if (m_ended || m_failure != 0)
            return m_failure != 0 ? m_failure : m_lastHeaderResult;
    } else if (!m_headerComing) {
        return m_failure != 0 ? m_failure : m_lastHeaderResult;
    }
    m_headerComing = false;
    char kind = 0;
    std::string payload;
    if (!ReadFrame(kind, payload))
        return m_failure;
    HeaderFields fields;
    // The fixed part must be present before its name lengths can be trusted to exist; the exact
    // total is checked further down, before the names are cut out.
    if (kind != Header || payload.size() < sizeof fields)
        return Fail(HelperFailed);
    std::memcpy(&fields, payload.data(), sizeof fields);
    m_lastHeaderResult = fields.Result;
    if (fields.Result != 0) {
        m_ended = true;
        return fields.Result;
    }
    // Only a streaming helper sends the member's frames unasked, so only then is there something
    // to drain later.
    m_memberOpen = m_streaming;
    m_tested = fields.Tested != 0;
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
    // A file copy or hard link counts as a reference and not as a link; any other redirection is a
    // link, and its target is cleared below so that it is not taken for a member's name.
    entry.IsLink = fields.RedirType != RedirNone && !entry.IsReference;
    if (!entry.IsReference)
        entry.ReferenceTarget.clear();
    entry.IsContinuation = (fields.Flags & SplitBefore) != 0;
    entry.ContinuesInNextVolume = (fields.Flags & SplitAfter) != 0;
    entry.IsEncrypted = (fields.Flags & Encrypted) != 0;
    return 0;
}

// The helper sends the next header after every Done of a member whose header it read.
int RarArchive::Finished(int result)
{
    // After a header that reported an error or the end, no further header follows, and expecting
    // one would leave the next read waiting.
    m_headerComing = m_failure == 0 && m_lastHeaderResult == 0;
    // A member's own error does not touch the failure code, so the archive stays usable for the
    // members after it.
    return m_failure != 0 ? m_failure : result;
}

int RarArchive::SkipCode()
{
    if (m_streaming)
        return TakeMember(nullptr);
    const char command = RarHelperProtocol::Skip;
    if (!Send(std::string_view(&command, 1)))
        return m_failure;
    return Finished(ReadResult(Done));
}

int RarArchive::TakeMember(RarDataSink* sink)
{
    // With no member open this answers 0 on a sound archive, so a repeated skip does no harm and
    // reads nothing.
    if (!m_memberOpen)
        return m_failure;
    bool taking = sink != nullptr;
    for (;;) {
        char kind = 0;
        std::string payload;
        if (!ReadFrame(kind, payload))
            return m_failure;
        if (kind == Done) {
            m_memberOpen = false;
            int32_t result = 0;
            if (payload.size() != sizeof result)
                return Fail(HelperFailed);
            std::memcpy(&result, payload.data(), sizeof result);
            return result;
        }
        if (kind != Data)
            return Fail(HelperFailed);
        if (taking && !sink->OnData(payload.data(), payload.size())) {
            // The helper goes on sending whatever the sink says, so the remaining frames are still
            // read and dropped up to Done; the next header lies behind them.
            taking = false;
            // A cancel does not wait for the rest of the member.
            if (sink->LeaveArchive())
                return Fail(Left);
        }
    }
}

int RarArchive::ExtractCode(RarDataSink& sink)
{
    if (m_streaming) {
        if (!m_tested) {
            // The helper does not unpack this member, so there are no bytes to hand over. Its
            // frames are still taken, to stay in step, and the caller gets 103 instead of an
            // apparently empty success.
            TakeMember(nullptr);
            return m_failure != 0 ? m_failure : NotUnpacked;
        }
        return TakeMember(&sink);
    }
    const char command = Test;
    if (!Send(std::string_view(&command, 1)))
        return m_failure;
    bool stopped = false;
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
            return Finished(result);
        }
        if (kind != Data)
            return Fail(HelperFailed);
        // Bytes already on their way after a stop are dropped.
        if (!stopped && !sink.OnData(payload.data(), payload.size())) {
            // The stop is sent once, and the loop then runs on until Done, because the helper's
            // answer and the next header must still be read in order.
            stopped = true;
            const char stop = Stop;
            if (!Send(std::string_view(&stop, 1)))
                return m_failure;
        }
    }
}
