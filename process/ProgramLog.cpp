/*
 * Opens the program log under an exclusive lock and merges a run's temporary log into it.
 * SaveTmpLog reads the whole temporary log before it asks for the lock, so a failed read never
 * touches the program log. The temporary log is deleted only when it is empty or after the program
 * log was written and closed; until then it is kept for another merge.
 */
#include "process/ProgramLog.h"

#include "core/ProcessState.h"
#include "platform/z_Filesystem.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ProgramLog {

namespace {

// A write may take fewer bytes than offered, so the loop moves on by what was taken. A return of 0
// counts as failure, since repeating it might never end.
bool writeAll(int fd, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// The lines with CR LF ends, a last line without an end included.
QByteArray withLineEnds(const QByteArray& text)
{
    QByteArray lines;
    lines.reserve(text.size() + 2);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        // Drops the CR of a CR LF end so that it is not doubled; end > start keeps an empty line
        // from testing a byte outside itself.
        if (end > start && text.at(end - 1) == '\r')
            --end;
        lines += QByteArrayView(text).sliced(start, end - start);
        lines += "\r\n";
        start = next;
    }
    return lines;
}

void deleteTmpLog(const QString& tmpLog)
{
    QString ignored;
    z_Filesystem::xDeleteFile(tmpLog, true, ignored);
}

}  // namespace

QString Path()
{
    return Process().DataFolder + QStringLiteral("/Zorvex.log");
}

ZxResult<OsFile> OpenLocked(const QString& path, int flags, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    for (;;) {
        ZxResult<OsFile> opened = OsFile::Open(path, flags, mode);
        if (!opened)
            return opened;
        OsFile file = std::move(opened).value();
        if (::flock(file.Fd(), LOCK_EX | LOCK_NB) != 0)
            return ZxFailure{errno, QStringLiteral("flock ") + path};
        struct stat held {};
        struct stat current {};
        if (::fstat(file.Fd(), &held) != 0)
            return file;
        if (::stat(native.constData(), &current) == 0) {
            // Device and inode together identify a file. After a pruning's rename the path leads
            // to a new inode, and lines appended to the locked old one would be lost.
            if (held.st_dev == current.st_dev && held.st_ino == current.st_ino)
                return file;
        } else if (errno == ENOENT && !(flags & O_CREAT)) {
            // Without O_CREAT another round would not create the file, so its absence is the
            // result; with it, the next Open makes a new one.
            return ZxFailure{ENOENT, path};
        }
        // Replaced or removed meanwhile: lock the file that is there now.
    }
}

MergeResult SaveTmpLog(const QString& tmpLog, const QString& programLog, int tries, std::chrono::milliseconds pause)
{
    QFile source(tmpLog);
    if (!source.exists() || source.size() == 0) {
        deleteTmpLog(tmpLog);
        return {MergeOutcome::NothingToMerge, {}};
    }
    if (!source.open(QIODevice::ReadOnly))
        return {MergeOutcome::Failed, {EIO, tmpLog + QStringLiteral(": ") + source.errorString()}};
    const QByteArray text = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return {MergeOutcome::Failed, {EIO, tmpLog + QStringLiteral(": ") + source.errorString()}};
    source.close();

    ZxResult<OsFile> log = ZxFailure{EWOULDBLOCK, programLog};
    for (int attempt = 1; attempt <= tries; ++attempt) {
        log = OpenLocked(programLog, O_WRONLY | O_APPEND | O_CREAT);
        // Any failure is tried again, not just a held lock, and the last try is not followed by a
        // pause.
        if (log || attempt == tries)
            break;
        std::this_thread::sleep_for(pause);
    }
    if (!log)
        return {log.error() == EWOULDBLOCK ? MergeOutcome::Locked : MergeOutcome::Failed, log.failure()};
    // Under the lock nobody else appends: the length before is where our lines begin.
    struct stat before {};
    // A write that returns 0 sets no errno; clearing it keeps a code left by the lock attempts out
    // of the failure reported below.
    errno = 0;
    const bool measured = ::fstat(log->Fd(), &before) == 0;
    if (!writeAll(log->Fd(), withLineEnds(text))) {
        const int code = errno != 0 ? errno : ENOSPC;
        // Cutting needs the measured length: an unfilled st_size is 0 and would empty the whole
        // log.
        if (measured)
            static_cast<void>(::ftruncate(log->Fd(), before.st_size));
        return {MergeOutcome::Failed, {code, programLog}};
    }
    if (ZxResult<void> closed = log->Close(); !closed)
        return {MergeOutcome::Failed, closed.failure()};
    deleteTmpLog(tmpLog);
    return {MergeOutcome::Merged, {}};
}

}  // namespace ProgramLog
