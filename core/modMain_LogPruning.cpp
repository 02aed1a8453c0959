/*
 * Shortens a log by dropping everything before its first young line. A first pass looks for the
 * first dated line and stops the work if that is young already. Otherwise a second pass copies the
 * rest into a ".tmp" file beside the log, which then takes the log's place by a rename. Until that
 * rename the log is only read, so a failure on the way leaves its contents as they were. The
 * result is an empty text when all went well or nothing was to be done, else the failure's
 * description.
 */
#include "core/modMain_LogPruning.h"

#include "core/Clock.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/z_Translate.h"
#include "platform/OsFile.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using z_API_Helper_Functions::LastOsError;

constexpr qint64 ProgressStepMs = 800;
constexpr qsizetype WriteChunk = 64 * 1024;

// The date of a dated line; invalid for a line without one. " - " ends the date, since short dates
// of some locales hold "-" themselves.
QDate LineDate(const QByteArray& line, const QLocale& locale)
{
    const qsizetype separator = line.indexOf(" - ");
    if (separator <= 0)
        return {};
    return ParseGeneralDate(QString::fromUtf8(line.first(separator)), locale).date();
}

// With keepDays 7 and today the 10th, the 4th is 6 days back and young, the 3rd is 7 days back and
// old. A date in the future gives a negative count and is young.
bool IsYoung(QDate date, QDate today, int16_t keepDays)
{
    return date.daysTo(today) < keepDays;
}

void LetEventsThrough()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Due on the first line and then on every line read at least ProgressStepMs after the last refresh.
class ProgressClock {
  public:
    bool Due()
    {
        if (m_timer.isValid() && m_timer.elapsed() < ProgressStepMs)
            return false;
        m_timer.start();
        return true;
    }

  private:
    QElapsedTimer m_timer;
};

// The next line with its line end (LF or CR LF); false at the end or on a read failure.
bool ReadLine(QFile& file, QByteArray& line)
{
    // The end and a failure look alike to the caller, which has to ask the file's error after its
    // loop.
    if (file.atEnd())
        return false;
    line = file.readLine();
    return !line.isEmpty();
}

// Writes the copy in chunks and checks every write, the flush to disk and the close; the errno of
// the first failure stays.
class CopyWriter {
  public:
    explicit CopyWriter(OsFile& file) : m_file(file) {}

    // True may mean no more than buffered; the last lines reach the file only through Finish.
    bool Append(const QByteArray& line)
    {
        m_buffer += line;
        return m_buffer.size() < WriteChunk || Flush();
    }

    // The order matters: the data must be on disk and the close must have succeeded before the
    // caller renames the copy over the log.
    bool Finish()
    {
        if (!Flush())
            return false;
        if (::fsync(m_file.Fd()) != 0)
            return Fail(errno);
        return m_file.Close() || Fail(LastOsError());
    }

    int32_t Error() const { return m_error; }

  private:
    bool Flush()
    {
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t written = ::write(m_file.Fd(), data, static_cast<size_t>(left));
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (written < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno and would repeat forever, so it is reported as a
            // full disk.
            if (written <= 0)
                return Fail(written < 0 ? errno : ENOSPC);
            // One call may take only part of the data; the loop goes on behind it.
            data += written;
            left -= written;
        }
        m_buffer.clear();
        return true;
    }

    bool Fail(int32_t code)
    {
        m_error = code;
        return false;
    }

    OsFile& m_file;
    QByteArray m_buffer;
    int32_t m_error = 0;
};

QString Failure(int32_t code, const char* step, const QString& path)
{
    return z_API_Helper_Functions::GetAPIErrorText(true, code) + QStringLiteral(" (") + QLatin1StringView(step) + u' ' +
           path + u')';
}

QString ReadFailure(const QFile& log, const QString& path)
{
    return log.errorString() + QStringLiteral(" (Read File ") + path + u')';
}

// The outcome of the deletion is dropped because the caller already has an error to return.
void Discard(const QString& path)
{
    QString ignored;
    z_Filesystem::xDeleteFile(path, false, ignored);
}

} // namespace

namespace modMain {

QString Cut_Logfile(const QString& logPath, int16_t keepDays, const StatusPane& statusBar)
{
    const QString tmpPath = logPath + QStringLiteral(".tmp");
    // These two live outside the body because the trap holds references to them and reports their
    // values as they stand at the failure.
    QByteArray line;
    bool youngFound = false;
    return ZxTrap(
        "Cut_Logfile", "modMain",
        [&]() -> QString {
            if (!z_Filesystem::xExistFile(logPath))
                return {};
            const QString progressPrefix = z_Translate::TL(3841, QStringLiteral("Entferne Protokolleinträge: "));
            if (statusBar)
                statusBar(z_Translate::TL(3842, QStringLiteral("Überprüfe Protokolldatei %1"), logPath));
            LetEventsThrough();

            OsFile logFile = OsFile::Open(logPath, O_RDONLY);
            if (!logFile.IsOpen())
                return Failure(LastOsError(), "Open File", logPath);
            QFile log;
            // The descriptor belongs to logFile; DontCloseHandle keeps the QFile from closing it
            // as well.
            log.open(logFile.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
            const QLocale locale;
            const QDate today = Clock::Now().date();

            ProgressClock scanProgress;
            QDate firstDate;
            while (!firstDate.isValid() && ReadLine(log, line)) {
                if (scanProgress.Due())
                    LetEventsThrough();
                firstDate = LineDate(line, locale);
            }
            // Must come before the date test, since a failed read would otherwise pass for a log
            // without dates.
            if (log.error() != QFileDevice::NoError)
                return ReadFailure(log, logPath);
            // Only the first date counts here, which takes the log to be in time order. A log
            // without any dated line is left alone.
            if (!firstDate.isValid() || IsYoung(firstDate, today, keepDays))
                return {};
            log.seek(0);

            QString deleteError;
            // O_EXCL below refuses an existing file, so a copy left behind by an earlier run has
            // to go first.
            if (!z_Filesystem::xDeleteFile(tmpPath, true, deleteError))
                return deleteError + QStringLiteral(" (Delete Tempfile ") + tmpPath + u')';
            struct stat logStat {};
            // The copy replaces the log and so takes over its permission bits, or 0644 if they
            // cannot be read. The fchmod after the open restores bits that the umask took away.
            const mode_t mode = ::fstat(logFile.Fd(), &logStat) == 0 ? (logStat.st_mode & 07777) : 0644;
            OsFile tmpFile = OsFile::Open(tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
            if (!tmpFile.IsOpen())
                return Failure(LastOsError(), "Open Tempfile1", tmpPath);
            ::fchmod(tmpFile.Fd(), mode);

            CopyWriter copy(tmpFile);
            ProgressClock copyProgress;
            int64_t linesRead = 0;
            bool written = true;
            while (written && ReadLine(log, line)) {
                ++linesRead;
                if (copyProgress.Due()) {
                    if (statusBar)
                        statusBar(progressPrefix + QString::number(linesRead));
                    LetEventsThrough();
                }
                // From the first young line on, no date is parsed and every line is copied. Of the
                // lines old, undated, young, undated, the last two stay; if none is young, the
                // copy and thus the new log are empty.
                if (!youngFound) {
                    const QDate date = LineDate(line, locale);
                    youngFound = date.isValid() && IsYoung(date, today, keepDays);
                }
                if (youngFound)
                    written = copy.Append(line);
            }
            const bool readFailed = log.error() != QFileDevice::NoError;
            // Taken before log.close(), which clears the error text.
            const QString readFailure = readFailed ? ReadFailure(log, logPath) : QString();
            // Finish is skipped after a failed read or write, so copy.Error() keeps the first
            // cause.
            written = written && !readFailed && copy.Finish();
            log.close();
            logFile.Close();
            LetEventsThrough();
            if (statusBar)
                statusBar(QString());

            if (readFailed) {
                Discard(tmpPath);
                return readFailure;
            }
            if (!written) {
                Discard(tmpPath);
                return Failure(copy.Error(), "Write Tempfile", tmpPath);
            }
            // The rename replaces the log in one step, so its name refers to either the old file
            // or the complete copy.
            if (::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(logPath).constData()) != 0) {
                // Saved at once, because the deletion may overwrite errno.
                const int32_t code = errno;
                Discard(tmpPath);
                return Failure(code, "Rename Tempfile", tmpPath);
            }
            return {};
        },
        logPath, tmpPath, keepDays, line, youngFound);
}

} // namespace modMain
