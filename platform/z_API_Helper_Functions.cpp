/*
 * Turns errno values and byte counts into display text, and converts between packed integers,
 * texts and dates. The error functions share one stored code: KeepErrno or SetLastOsError fills
 * it, and GetAPIErrorText reads it back when the caller passes -1. The size functions let AutoUnit
 * choose a unit where none is given, then leave the wording to FormatInUnit.
 */
#include "platform/z_API_Helper_Functions.h"

#include <QDateTime>
#include <cerrno>
#include <system_error>

namespace z_API_Helper_Functions {

namespace {

// One code per thread, so a failure in one thread cannot replace the code another is about to
// report.
thread_local int32_t t_lastOsError = 0;

constexpr int64_t KB = 1024;
constexpr int64_t MB = KB * 1024;
constexpr int64_t GB = MB * 1024;
constexpr int64_t TB = GB * 1024;
// The automatic unit switches to gigabytes above 999 MB, not above 1 GB.
constexpr int64_t GigabyteThreshold = 999 * MB;

QString BytesText(int64_t value, const QLocale& locale)
{
    return locale.toString(static_cast<qlonglong>(value));
}

QString UnitText(int64_t value, int64_t divisor, const QLocale& locale)
{
    return locale.toString(static_cast<double>(value) / static_cast<double>(divisor), 'f', 2);
}

QString Suffixed(const QString& number, const char* suffix, bool showUnit)
{
    return showUnit ? number + QLatin1String(suffix) : number;
}

QString FormatInUnit(int32_t unit, int64_t value, bool showUnit, bool shortBytes, const QLocale& locale)
{
    switch (unit) {
    case UnitBytes:
        return Suffixed(BytesText(value, locale), shortBytes ? " BS" : " Bytes", showUnit);
    case UnitKB:
        return Suffixed(UnitText(value, KB, locale), " KB", showUnit);
    case UnitMB:
        return Suffixed(UnitText(value, MB, locale), " MB", showUnit);
    case UnitGB:
        return Suffixed(UnitText(value, GB, locale), " GB", showUnit);
    case UnitTB:
        return Suffixed(UnitText(value, TB, locale), " TB", showUnit);
    default:
        return QString();
    }
}

// The comparisons are strict: exactly 1024 bytes stay in bytes, while 1025 become 1.00 KB.
// Negative values also stay in bytes. Without terabytes, 2 TB come out as 2048 GB.
int32_t AutoUnit(int64_t value, bool withTerabytes)
{
    if (withTerabytes && value > TB)
        return UnitTB;
    if (value > GigabyteThreshold)
        return UnitGB;
    if (value > MB)
        return UnitMB;
    if (value > KB)
        return UnitKB;
    return UnitBytes;
}

}  // namespace

QString xLongPath(const QString& path)
{
    return path;
}

int32_t LastOsError()
{
    return t_lastOsError;
}

void SetLastOsError(int32_t code)
{
    t_lastOsError = code;
}

int32_t KeepErrno()
{
    t_lastOsError = errno;
    return t_lastOsError;
}

QString GetAPIErrorText(bool withNumber, int32_t& code, const QString& /*messageModule*/)
{
    if (code == -1)
        code = t_lastOsError;
    // Tested after the replacement above, so -1 with nothing stored ends here too. This text keeps
    // its "#0" even when withNumber is false.
    if (code == 0)
        return QStringLiteral("#0 - No information available");

    QString text = QString::fromStdString(std::generic_category().message(code)).trimmed();
    text.remove(QStringLiteral("\r\n"));
    text.remove(QChar(u'\0'));
    if (!withNumber)
        return text;
    return u'#' + QString::number(code) + QStringLiteral(" - ") + text;
}

QString FormatByteSize(int32_t unit, int64_t value, bool showUnit, bool shortBytes, const QLocale& locale)
{
    if (unit == UnitAuto)
        return FormatInUnit(AutoUnit(value, false), value, true, shortBytes, locale);
    return FormatInUnit(unit, value, showUnit, shortBytes, locale);
}

QString FormatByteSizeAuto(int64_t value, bool showUnit, const QLocale& locale)
{
    return FormatInUnit(AutoUnit(value, true), value, showUnit, false, locale);
}

double GetDoubleFromTwoLongs(int32_t high, int32_t low)
{
    // Each half passes through uint32_t first, so a low half of -1 adds 4294967295 instead of
    // taking 1 away. Above 2^53 a double can no longer hold every integer, and the result is
    // rounded.
    return static_cast<double>(static_cast<uint32_t>(high)) * 4294967296.0 +
           static_cast<double>(static_cast<uint32_t>(low));
}

double ByteArrayToDouble(const QByteArray& bytes)
{
    double value = 0;
    // Each step shifts the value so far up by one byte: the bytes 1, 2 give 1 * 256 + 2 = 258. An
    // empty array gives 0.
    for (const char byte : bytes)
        value = value * 256.0 + static_cast<double>(static_cast<uint8_t>(byte));
    return value;
}

int16_t HiWord(int32_t value)
{
    // The result is signed: a high word of 0xFFFF comes back as -1, not 65535.
    return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
}

int16_t LoWord(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}

int32_t MAKELONG(int32_t lowWord, int32_t highWord)
{
    // Without the masks a negative low word would set the whole upper half. MAKELONG(-1, 1) gives
    // 0x0001FFFF.
    const uint32_t packed = ((static_cast<uint32_t>(highWord) & 0xFFFFu) << 16) |
                            (static_cast<uint32_t>(lowWord) & 0xFFFFu);
    return static_cast<int32_t>(packed);
}

int32_t MAKELPARAM(int32_t lowWord, int32_t highWord)
{
    return MAKELONG(lowWord, highWord);
}

QString TrimAtNull(const QString& text)
{
    const qsizetype end = text.indexOf(QChar(u'\0'));
    return end < 0 ? text : text.left(end);
}

QString QuoteString(const QString& text)
{
    if (text.contains(u'"'))
        return text;
    return u'"' + text + u'"';
}

bool IsLetter(const QString& text)
{
    if (text.isEmpty())
        return false;
    const char16_t c = text.front().unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

double NowAsDouble()
{
    constexpr int64_t OleEpochToUnixSeconds = 25569LL * 86400;  // 1899-12-30 to 1970-01-01
    const QDateTime now = QDateTime::currentDateTime();
    // The UTC offset is added so that the fraction follows the local clock: 06:00 local time on
    // 1970-01-01 gives 25569.25.
    const int64_t localMs = now.toMSecsSinceEpoch() + int64_t{now.offsetFromUtc()} * 1000;
    return static_cast<double>(localMs + OleEpochToUnixSeconds * 1000) / 86400000.0;
}

void xInitCommonControls() {}

void InitPerformanceFrequency() {}

bool IsRunningInIDE()
{
    return false;
}

}  // namespace z_API_Helper_Functions
