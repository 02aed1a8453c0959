#include "process/modMain_LogPruning.h"

#include "core/Clock.h"
#include "core/LogWriter.h"
#include "core/Trap.h"
#include "core/ValueText.h"
#include "core/z_Translate.h"
#include "platform/OsFile.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "process/ProgramLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


constexpr qint64 ProgressStepMs = 800;
constexpr qsizetype ChunkSize = 64 * 1024;

// The text before a dated line's date separator; " - " ends it, since the short dates of some
// locales, which logs of earlier builds carry, hold "-" themselves. Empty for a line without one.
QByteArrayView DateText(QByteArrayView line)
{
    const qsizetype separator = line.indexOf(QByteArrayView(" - "));
    return separator > 0 ? line.first(separator) : QByteArrayView();
}

// The date of a dated line: the log date the program writes, else (a log of an earlier build) the
// General Date of the current locale. Invalid for a line without one.
QDate LineDate(QByteArrayView line, const QLocale& locale)
{
    const QByteArrayView text = DateText(line);
    if (text.isEmpty())
        return {};
    if (const QDateTime written = LogWriter::ParseLogDate(text); written.isValid())
        return written.date();
    return ParseGeneralDate(QString::fromUtf8(text), locale).date();
}

bool IsYoung(QDate date, QDate today, int16_t keepDays)
{
    return date.daysTo(today) < keepDays;
}

// Finds the first young line. The locale's date parser is slow, and an old log holds many lines of
// each old day: a line in the locale's form that begins with the date text of an old day already
// seen and a blank is old or undated, and either way it goes, so it needs no parsing.
class YoungLineFinder {
public:
    YoungLineFinder(QDate today, int16_t keepDays, const QLocale& locale)
        : m_today(today), m_keepDays(keepDays), m_locale(locale)
    {
    }

    bool IsYoungLine(QByteArrayView line)
    {
        const QByteArrayView text = DateText(line);
        if (text.isEmpty())
            return false;
        if (const QDateTime written = LogWriter::ParseLogDate(text); written.isValid())
            return IsYoung(written.date(), m_today, m_keepDays);
        if (!m_oldDay.isEmpty() && text.size() > m_oldDay.size() && text.startsWith(m_oldDay) &&
            text.at(m_oldDay.size()) == ' ')
            return false;
        const QDate date = ParseGeneralDate(QString::fromUtf8(text), m_locale).date();
        if (!date.isValid())
            return false;
        if (IsYoung(date, m_today, m_keepDays))
            return true;
        m_oldDay = GeneralDate(date.startOfDay(), m_locale).toUtf8();
        return false;
    }

private:
    QDate m_today;
    int16_t m_keepDays;
    const QLocale& m_locale;
    QByteArray m_oldDay;
};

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

// Reads a file line by line through one buffer. A line keeps its line end (LF or CR LF) and stays
// valid until the next call.
class LineReader {
public:
    explicit LineReader(OsFile& file)
        : m_file(file)
    {
    }

    // False at the end and on a read failure, which leaves its errno in Error().
    bool Next(QByteArrayView& line)
    {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n', m_start);
            if (end >= 0)
                return Take(end + 1, line);
            if (m_atEnd)
                return m_start < m_buffer.size() && Take(m_buffer.size(), line);
            if (!Fill())
                return false;
        }
    }

    bool Rewind()
    {
        m_buffer.clear();
        m_start = 0;
        m_atEnd = false;
        return ::lseek(m_file.Fd(), 0, SEEK_SET) == 0 || Fail(errno);
    }

    int32_t Error() const { return m_error; }

private:
    bool Take(qsizetype end, QByteArrayView& line)
    {
        line = QByteArrayView(m_buffer).sliced(m_start, end - m_start);
        m_start = end;
        return true;
    }

    bool Fill()
    {
        m_buffer.remove(0, m_start);
        m_start = 0;
        const qsizetype kept = m_buffer.size();
        m_buffer.resize(kept + ChunkSize);
        const ZxResult<size_t> count = m_file.Read(m_buffer.data() + kept, ChunkSize);
        m_buffer.resize(kept + static_cast<qsizetype>(count.valueOr(0)));
        if (!count)
            return Fail(count.error());
        m_atEnd = *count == 0;
        return true;
    }

    bool Fail(int32_t code)
    {
        m_error = code;
        return false;
    }

    OsFile& m_file;
    QByteArray m_buffer;
    qsizetype m_start = 0;
    bool m_atEnd = false;
    int32_t m_error = 0;
};

// Writes the copy in chunks and checks every write, the flush to disk and the close; the errno of
// the first failure stays.
class CopyWriter {
public:
    explicit CopyWriter(OsFile& file)
        : m_file(file)
    {
    }

    bool Append(QByteArrayView line)
    {
        m_buffer += line;
        return m_buffer.size() < ChunkSize || Flush();
    }

    bool Finish()
    {
        if (!Flush())
            return false;
        if (::fsync(m_file.Fd()) != 0)
            return Fail(errno);
        const ZxResult<void> closed = m_file.Close();
        return closed || Fail(closed.error());
    }

    int32_t Error() const { return m_error; }

private:
    bool Flush()
    {
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t written = ::write(m_file.Fd(), data, static_cast<size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return Fail(written < 0 ? errno : ENOSPC);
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
    return z_API_Helper_Functions::GetAPIErrorText(true, code) + QStringLiteral(" (") + QLatin1StringView(step) +
           u' ' + path + u')';
}

void Discard(const QString& path)
{
    QString ignored;
    z_Filesystem::xDeleteFile(path, false, ignored);
}

}  // namespace

namespace modMain {

QString Cut_Logfile(const QString& logPath, int16_t keepDays, const StatusPane& statusBar)
{
    const QString tmpPath = logPath + QStringLiteral(".tmp");
    int64_t linesRead = 0;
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

            // The merge of a temporary log appends under the same lock, so no line of it can fall
            // between the copy and the rename.
            ZxResult<OsFile> opened = ProgramLog::OpenLocked(logPath, O_RDONLY);
            if (!opened)
                return Failure(opened.error(), "Open File", logPath);
            OsFile logFile = std::move(opened).value();
            LineReader log(logFile);
            const QLocale locale;
            const QDate today = Clock::Now().date();

            ProgressClock scanProgress;
            QByteArrayView line;
            QDate firstDate;
            while (!firstDate.isValid() && log.Next(line)) {
                if (scanProgress.Due())
                    LetEventsThrough();
                firstDate = LineDate(line, locale);
            }
            if (log.Error() != 0)
                return Failure(log.Error(), "Read File", logPath);
            if (!firstDate.isValid() || IsYoung(firstDate, today, keepDays))
                return {};
            if (!log.Rewind())
                return Failure(log.Error(), "Read File", logPath);

            QString deleteError;
            if (!z_Filesystem::xDeleteFile(tmpPath, true, deleteError))
                return deleteError + QStringLiteral(" (Delete Tempfile ") + tmpPath + u')';
            struct stat logStat {};
            const mode_t mode = ::fstat(logFile.Fd(), &logStat) == 0 ? (logStat.st_mode & 07777) : 0644;
            ZxResult<OsFile> created = OsFile::Open(tmpPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
            if (!created)
                return Failure(created.error(), "Open Tempfile1", tmpPath);
            OsFile tmpFile = std::move(created).value();
            ::fchmod(tmpFile.Fd(), mode);

            CopyWriter copy(tmpFile);
            YoungLineFinder finder(today, keepDays, locale);
            ProgressClock copyProgress;
            bool written = true;
            while (written && log.Next(line)) {
                ++linesRead;
                if (copyProgress.Due()) {
                    if (statusBar)
                        statusBar(progressPrefix + QString::number(linesRead));
                    LetEventsThrough();
                }
                youngFound = youngFound || finder.IsYoungLine(line);
                if (youngFound)
                    written = copy.Append(line);
            }
            const int32_t readError = log.Error();
            written = written && readError == 0 && copy.Finish();
            LetEventsThrough();
            if (statusBar)
                statusBar(QString());

            if (readError != 0) {
                Discard(tmpPath);
                return Failure(readError, "Read File", logPath);
            }
            if (!written) {
                Discard(tmpPath);
                return Failure(copy.Error(), "Write Tempfile", tmpPath);
            }
            if (::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(logPath).constData()) != 0) {
                const int32_t code = errno;
                Discard(tmpPath);
                return Failure(code, "Rename Tempfile", tmpPath);
            }
            return {};
        },
        logPath, tmpPath, keepDays, linesRead, youngFound);
}

}  // namespace modMain
