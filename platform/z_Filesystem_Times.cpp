/*
 * Converts between UTC file times, local times, DOS stamps and QDateTime, and copies modes and
 * times from one file to another. A LocalDateTime is a plain count of local seconds since
 * 1899-12-30 and carries no time zone, so the offset must be applied exactly once on the way in or
 * out. DaysFromCivil and CivilFromDays do the calendar arithmetic, and OleEpochDays shifts it to
 * that epoch. The getters for file dates go through DateOrLogged, which turns a date outside the
 * years 100 to 9999 into a log line and InvalidFileDate.
 */
#include "platform/z_Filesystem.h"

#include "core/DiskName.h"
#include "core/Trap.h"
#include "core/z_MainInit.h"
#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_FilesystemInternal.h"

#include <QDateTime>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace z_Filesystem {

using detail::Native;
using detail::OsErrorText;
using z_API_Helper_Functions::KeepErrno;

namespace {

constexpr const char* Module = "z_Filesystem";
constexpr int64_t SecondsPerDay = 86'400;

struct CivilDate {
    int64_t Year;
    int Month;
    int Day;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Years are counted from March, so that a leap day is the last day of its year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Division in C++ rounds towards zero, so negative years are shifted first: year -1 gives -400
    // / 400 = -1 and not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Months run from March = 0, and (153 * month + 2) / 5 is the number of days before the month:
    // for April (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Traced for 1970-01-01: the year becomes 1969, era 4, year of era 369, day of year 306. That
    // makes 135080 days in the era, and 584388 + 135080 - 719468 = 0.
    return era * 146'097 + doe - 719'468;
}

CivilDate CivilFromDays(int64_t z)
{
    z += 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    // The leap days are taken out before dividing by 365; otherwise the last days of a long span
    // would slip into the next year. The last term covers the final day of the 400 years.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get the 1 back. Day 0 comes
    // out as 1970-01-01 again.
    return {yoe + era * 400 + (month <= 2), month, day};
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    // Rounds down, also below zero: -1 / 86400 gives -1. A time before the epoch thus falls on the
    // previous day at second 86399 and not on a negative second of day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The value is -25569. The two limits below are computed from it, and such constants are
// initialised in the order of their definition, so it must stay above them.
const int64_t OleEpochDays = DaysFromCivil(1899, 12, 30);  // negative: days before 1970
const LocalDateTime FirstValidDate = (DaysFromCivil(100, 1, 1) - OleEpochDays) * SecondsPerDay;
const LocalDateTime EndOfValidDates = (DaysFromCivil(10000, 1, 1) - OleEpochDays) * SecondsPerDay;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Needs a month from 1 to 12, as it indexes the table directly; xDosDateTimeToDate tests the
    // month first.
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

// "Y…M…D…H…M…S…" of a local time in seconds since 1899-12-30.
QString DateDetail(LocalDateTime local)
{
    // A local time of -1 gives day -1 and second 86399, and so "Y1899M12D29H23M59S59".
    const int64_t days = FloorDiv(local, SecondsPerDay);
    const int64_t secondOfDay = local - days * SecondsPerDay;
    const CivilDate date = CivilFromDays(days + OleEpochDays);
    return QStringLiteral("Y%1M%2D%3H%4M%5S%6")
        .arg(date.Year)
        .arg(date.Month)
        .arg(date.Day)
        .arg(secondOfDay / 3600)
        .arg(secondOfDay / 60 % 60)
        .arg(secondOfDay % 60);
}

// `nameOf` gives the file's name for the log line, made only for an invalid date.
template <class NameOf>
LocalDateTime DateOrLogged(const FileTime& utc, const NameOf& nameOf, int32_t textId, const char* germanText)
{
    LocalDateTime local = 0;
    if (LocalDateFromUtc(utc.Seconds, CurrentUtcOffset(), local))
        return local;
    // LocalDateFromUtc sets `local` also when it returns false, so there is a date to print.
    z_MainInit::LogError(z_Translate::TL(textId, QString::fromUtf8(germanText), nameOf(), DateDetail(local)), true, true);
    return InvalidFileDate;
}

constexpr int32_t InvalidCreationDateText = 2445;
constexpr const char* InvalidCreationDate = "Die Datei '%1' besitzt ein ungültiges Datum. Error2: %2";
constexpr int32_t InvalidLastWriteDateText = 2446;
constexpr const char* InvalidLastWriteDate = "Die Datei '%1' besitzt ein ungültiges Datum. Error5: %2";

}  // namespace

// Checks nothing; the parts must already form a real date. 1970-01-01 00:00:00 gives 25569 * 86400
// = 2209161600.
LocalDateTime MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second)
{
    return (DaysFromCivil(year, month, day) - OleEpochDays) * SecondsPerDay + hour * 3600 + minute * 60 + second;
}

QDateTime ToQDateTime(LocalDateTime value)
{
    const int64_t days = FloorDiv(value, SecondsPerDay);
    const int secondOfDay = static_cast<int>(value - days * SecondsPerDay);
    // The QDateTime is in local time, so Qt finds the UTC offset that held on that date. addSecs
    // on a QTime wraps at midnight, so the second has to lie within the day, which FloorDiv
    // ensures.
    return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0).addSecs(secondOfDay));
}

// Remembers the UTC offset per local day, because asking Qt for each value is slow. A day counts
// as uniform if it starts with the same offset as the next one; on other days, such as those when
// the clocks change, each value goes through Qt.
int64_t LocalDateConverter::utcMs(LocalDateTime value)
{
    constexpr int32_t NoOffset = INT32_MIN;
    const int64_t day = FloorDiv(value, SecondsPerDay);
    // Entered as NoOffset first, so a day with a change of offset is remembered as such and not
    // examined again.
    const auto [entry, added] = m_dayOffsets.try_emplace(day, NoOffset);
    if (added) {
        const int32_t start = ToQDateTime(day * SecondsPerDay).offsetFromUtc();
        if (ToQDateTime((day + 1) * SecondsPerDay).offsetFromUtc() == start)
            entry->second = start;
    }
    if (entry->second == NoOffset)
        return ToQDateTime(value).toMSecsSinceEpoch();
    // With an offset of 3600, the value 2209161600 (1970-01-01 00:00 local) gives -3600 * 1000 ms,
    // one hour before the UTC epoch.
    return (value + OleEpochDays * SecondsPerDay - entry->second) * 1000;
}

bool LocalDateFromUtc(int64_t utcSeconds, int32_t offsetSeconds, LocalDateTime& result)
{
    // Time stamps come from the disk as they are: far-off values must not overflow.
    if (__builtin_add_overflow(utcSeconds, int64_t{offsetSeconds} - OleEpochDays * SecondsPerDay, &result)) {
        // On overflow the result becomes the nearest value outside the valid range, so it can
        // still be printed but cannot pass for a valid date.
        result = utcSeconds < 0 ? FirstValidDate - 1 : EndOfValidDates;
        return false;
    }
    // The upper limit is excluded: the last valid second is 9999-12-31 23:59:59.
    return result >= FirstValidDate && result < EndOfValidDates;
}

// Gives the offset in force now, not the one on a file's date, so the local time shown for a file
// shifts when the clocks change. The offset is looked up again only when the second has changed,
// which spares a call into Qt for each file of a long list.
int32_t CurrentUtcOffset()
{
    static time_t readAt = -1;
    static int32_t offset = 0;
    const time_t now = time(nullptr);
    if (now != readAt) {
        offset = QDateTime::currentDateTime().offsetFromUtc();
        readAt = now;
    }
    return offset;
}

uint32_t xGetFileAttributesWide(const QString& path)
{
    return ZxTrap(
        "xGetFileAttributesWide", Module,
        [&] {
            FindData data;
            // The result is not looked at: for a path that cannot be read, the caller gets
            // whatever Attributes holds after the attempt.
            FindDataOfPath(path, data);
            return data.Attributes;
        },
        path);
}

LocalDateTime xGetCreationDateByWFD(const FindData& data, const QString& fileName)
{
    return DateOrLogged(data.CreationTime, [&] { return fileName; }, InvalidCreationDateText, InvalidCreationDate);
}

LocalDateTime xGetCreationDateByWFD(const FindData& data, std::string_view fileName)
{
    // The raw name is converted inside the lambda, so files with a valid date do not pay for it.
    return DateOrLogged(data.CreationTime, [&] { return DiskName::toText(fileName); }, InvalidCreationDateText,
                        InvalidCreationDate);
}

LocalDateTime xGetLastWriteDateByWFD(const FindData& data, const QString& fileName)
{
    return DateOrLogged(data.LastWriteTime, [&] { return fileName; }, InvalidLastWriteDateText, InvalidLastWriteDate);
}

LocalDateTime xGetLastWriteDateByWFD(const FindData& data, std::string_view fileName)
{
    return DateOrLogged(data.LastWriteTime, [&] { return DiskName::toText(fileName); }, InvalidLastWriteDateText,
                        InvalidLastWriteDate);
}

// Same conversion as in the getters, but an invalid date is not logged.
LocalDateTime LocalFileDate(const FileTime& utc)
{
    LocalDateTime local = 0;
    return LocalDateFromUtc(utc.Seconds, CurrentUtcOffset(), local) ? local : InvalidFileDate;
}

LocalDateTime xDosDateTimeToDate(int32_t dosDate, int32_t dosTime)
{
    // Callers split 32-bit DOS stamps with the signed HiWord, so years from 2044 arrive negative.
    const uint32_t date = static_cast<uint32_t>(dosDate) & 0xFFFFu;
    const uint32_t time = static_cast<uint32_t>(dosTime) & 0xFFFFu;
    // The date holds 7 bits of year, 4 of month and 5 of day: 0x5921 gives 1980 + 44 = 2024, month
    // 9, day 1.
    const int year = 1980 + static_cast<int>(date >> 9);
    const int month = static_cast<int>((date >> 5) & 0x0F);
    const int day = static_cast<int>(date & 0x1F);
    const int hour = static_cast<int>(time >> 11);
    const int minute = static_cast<int>((time >> 5) & 0x3F);
    // DOS stores seconds in steps of two, so the field values 30 and 31 give 60 and 62 and fail
    // the test below.
    const int second = static_cast<int>(time & 0x1F) * 2;
    // The month must be tested before DaysInMonth is called, which would read outside its table
    // for 0 or for 13 and more.
    const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour <= 23 &&
                       minute <= 59 && second <= 59;
    // An unusable stamp, such as one of all zeros with month 0, becomes 1601-01-01, the zero point
    // of Windows file times.
    if (!valid)
        return MakeLocalDateTime(1601, 1, 1, 0, 0, 0);
    return MakeLocalDateTime(year, month, day, hour, minute, second);
}

QString xCopyFileAttributeW(const QString& source, const QString& target)
{
    return ZxTrap(
        "xCopyFileAttributeW", Module,
        [&] {
            struct stat st;
            // Follows a link at the source and takes the mode of what it points to, while the
            // target is not followed.
            if (stat(Native(source).constData(), &st) != 0) {
                return z_Translate::TL(
                    2898, QStringLiteral("Die Attribute der Quelle '%1' konnten nicht ermittelt werden: %2 (xCopyFileAttributeW)"),
                    source, OsErrorText(KeepErrno()));
            }
            if (fchmodat(AT_FDCWD, Native(target).constData(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW) != 0) {
                return z_Translate::TL(
                    2899, QStringLiteral("Die Attribute des Ziels '%1' konnten nicht geändert werden: %2 (xCopyFileAttributeW)"),
                    target, OsErrorText(KeepErrno()));
            }
            return QString();
        },
        source, target);
}

QString xCopyFileDate_W(const QString& source, const QString& target)
{
    return ZxTrap(
        "xCopyFileDate_W", Module,
        [&] {
            struct stat st;
            if (lstat(Native(source).constData(), &st) != 0)
                return QStringLiteral("FindFirstFile1: ") + OsErrorText(KeepErrno());
            const QByteArray native = Native(target);
            // The owner may set the times of a read-only file; nothing has to be unlocked first.
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            // Refused times do not end the function: the text is kept and the mode is still
            // copied.
            QString result;
            if (utimensat(AT_FDCWD, native.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
                result = QStringLiteral("SetFileTime: ") + OsErrorText(KeepErrno());
            // Like the times, the mode goes onto a link itself, never onto what it points to.
            if (!S_ISLNK(st.st_mode))
                fchmodat(AT_FDCWD, native.constData(), st.st_mode & 07777, AT_SYMLINK_NOFOLLOW);
            return result;
        },
        source, target);
}

QString xFormatFileAttribute(int32_t attributes, bool bracket, const QString& prefix)
{
    struct Letter {
        uint32_t Bit;
        char16_t Char;
    };
    // The order of this table is the order of the letters in the result.
    static constexpr Letter Letters[] = {
        {AttrArchive, u'A'},   {AttrSystem, u'S'},     {AttrHidden, u'H'},  {AttrReadOnly, u'R'},
        {AttrEncrypted, u'E'}, {AttrReparsePoint, u'L'}, {AttrTemporary, u'T'}, {AttrCompressed, u'C'},
        {AttrOffline, u'O'},   {AttrNotIndexed, u'I'}, {AttrSparse, u'P'},
    };
    // -1 is what Windows returns for attributes that cannot be read; taken as bits it would switch
    // on every letter.
    if (attributes == -1)
        return QString();
    const uint32_t word = static_cast<uint32_t>(attributes);
    QString letters;
    for (const Letter& letter : Letters)
        if (word & letter.Bit)
            letters += QChar(letter.Char);
    // The prefix appears only together with brackets and at least one letter: archive and
    // read-only with the prefix "x" give "x<AR>".
    if (bracket && !letters.isEmpty())
        return prefix + u'<' + letters + u'>';
    return letters;
}

}  // namespace z_Filesystem
