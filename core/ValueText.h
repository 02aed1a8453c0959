#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// The General Date form of the locale: short date, a blank, long time; midnight shows the date alone.
QString GeneralDate(const QDateTime& when, const QLocale& locale = QLocale());

// The text form of a value for reports and debug lines: numbers in decimal (the locale's decimal
// separator when there is a fraction), "True"/"False", dates in General Date, texts unchanged,
// an empty value as an empty text.
QString ValueText(const QVariant& value, const QLocale& locale = QLocale());
