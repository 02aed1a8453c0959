/*
 * Formats and parses log dates and appends text to log files. LogDate and ParseLogDate share one
 * fixed layout, so a change to one needs the same change in the other and in the length constants.
 * DatedLine only builds a line; Append opens the file and passes the text to Write, while callers
 * that want several attempts use OpenForAppend and Write themselves.
 */
#include "core/LogWriter.h"

#include "core/Clock.h"
#include "core/DiskName.h"

namespace LogWriter {

namespace {

constexpr qsizetype DateLength = 10;      // dd.MM.yyyy
constexpr qsizetype DateTimeLength = 19;  // dd.MM.yyyy HH:mm:ss

// The number of `count` digits at `at`; -1 when one of them is no digit.
int Digits(QByteArrayView text, qsizetype at, qsizetype count)
{
    // The caller must have checked that the whole range lies inside the text.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

QString LogDate(const QDateTime& when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString text = QString::asprintf("%02d.%02d.%04d", date.day(), date.month(), date.year());
    // The comparison includes milliseconds, so half a second past midnight is still written with
    // 00:00:00.
    if (time != QTime(0, 0))
        text += QString::asprintf(" %02d:%02d:%02d", time.hour(), time.minute(), time.second());
    return text;
}

QDateTime ParseLogDate(QByteArrayView text)
{
    // Must come first: the fixed positions read below exist only at these two lengths.
    if (text.size() != DateLength && text.size() != DateTimeLength)
        return {};
    if (text[2] != '.' || text[5] != '.')
        return {};
    // Only the year needs its own test; a day or month of -1 already makes the QDate invalid.
    const int year = Digits(text, 6, 4);
    // A negative year would be a valid QDate.
    const QDate date = year < 0 ? QDate() : QDate(year, Digits(text, 3, 2), Digits(text, 0, 2));
    if (!date.isValid())
        return {};
    if (text.size() == DateLength)
        return date.startOfDay();
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return {};
    // A part that is no number arrives as -1 and makes the time invalid.
    const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QString DatedLine(const QString& text)
{
    return LogDate(Clock::Now()) + QStringLiteral(" - ") + text + QStringLiteral("\r\n");
}

bool OpenForAppend(QFile& file, int attempts)
{
    for (int attempt = 0; attempt < attempts; ++attempt)
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            return true;
    return false;
}

bool Write(QFile& file, const QString& text)
{
    const QByteArray bytes = DiskName::toByteArray(text);
    // The flush hands Qt's buffer to the system, so a failure there is reported here and not lost
    // when the file closes.
    return file.write(bytes) == bytes.size() && file.flush();
}

bool Append(const QString& path, const QString& text)
{
    // Closed by its destructor on every way out.
    QFile file(path);
    return OpenForAppend(file, 1) && Write(file, text);
}

}  // namespace LogWriter
