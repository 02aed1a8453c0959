#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cstdint>


// Small helpers under the file primitives: path form, OS error texts, size texts, word packing.
namespace z_API_Helper_Functions {

// Linux paths need no special form; the name stays so callers read as designed.
QString xLongPath(const QString& path);

// The last OS error of this thread. Every platform wrapper stores errno here right after a failing
// call, because almost any later library call (Qt's included) overwrites errno.
int32_t LastOsError();
void SetLastOsError(int32_t code);
// Stores the current errno as the last OS error and returns it.
int32_t KeepErrno();

// "#n - text" (or the text alone without the number flag) of an errno value; code -1 stands for
// LastOsError() and is replaced by it. The message module is ignored: errno texts have one source.
QString GetAPIErrorText(bool withNumber, int32_t& code, const QString& messageModule = QString());

// Size units of FormatByteSize.
enum SizeUnit : int32_t { UnitBytes = 0, UnitKB = 1, UnitMB = 2, UnitGB = 3, UnitAuto = 4, UnitTB = 5 };

// A byte count in the given unit; the automatic unit always shows its suffix and never uses TB.
QString FormatByteSize(int32_t unit, int64_t value, bool showUnit, bool shortBytes,
                       const QLocale& locale = QLocale());
// A byte count in the largest fitting unit, terabytes included; the suffix only with showUnit.
QString FormatByteSizeAuto(int64_t value, bool showUnit, const QLocale& locale = QLocale());

// The unsigned 64-bit value of two 32-bit halves.
double GetDoubleFromTwoLongs(int32_t high, int32_t low);
// The big-endian unsigned value of the bytes.
double ByteArrayToDouble(const QByteArray& bytes);

int16_t HiWord(int32_t value);
int16_t LoWord(int32_t value);
int32_t MAKELONG(int32_t lowWord, int32_t highWord);
int32_t MAKELPARAM(int32_t lowWord, int32_t highWord);

QString TrimAtNull(const QString& text);
// The text in double quotes, unless it already holds a double quote anywhere.
QString QuoteString(const QString& text);
// True when the first character is an ASCII letter.
bool IsLetter(const QString& text);

// The local date and time now as OLE days (days since 1899-12-30, the fraction being the time).
double NowAsDouble();


// Start-up steps that have nothing to do on Linux.
void xInitCommonControls();
void InitPerformanceFrequency();
bool IsRunningInIDE();

}  // namespace z_API_Helper_Functions
