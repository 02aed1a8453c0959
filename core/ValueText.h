#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <cstdint>

// The locale's "General Date" pattern: its short date with a four-digit year, a blank, and its long
// time without the time-zone field. Value texts and the error report use it; log lines carry the
// fixed LogWriter::LogDate instead (the pruning still reads this form in logs of earlier builds).
QString GeneralDatePattern(const QLocale& locale = QLocale());

// A date and time in the General Date form; a time of exactly 00:00:00 shows the date alone.
QString GeneralDate(const QDateTime& when, const QLocale& locale = QLocale());

// The reverse of GeneralDate (a date alone reads as midnight); invalid when the text is neither form.
QDateTime ParseGeneralDate(const QString& text, const QLocale& locale = QLocale());

// The text form of a value for reports and debug lines: numbers in decimal (the locale's decimal
// separator when there is a fraction), "True"/"False", dates in General Date, texts unchanged,
// an empty value as an empty text.
QString ValueText(const QVariant& value, const QLocale& locale = QLocale());

// Elapsed whole seconds as "h:mm:ss" (a negative count as 0); the hours take at least hourDigits
// digits and run past 24.
QString clockText(int64_t seconds, int hourDigits = 1);
