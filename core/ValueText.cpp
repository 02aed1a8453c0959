/*
 * Builds date patterns from the locale's own and uses them to turn values into texts and dates
 * back into values. Writing and reading share the same two patterns, so a change to one of them
 * changes both directions.
 */
#include "core/ValueText.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Any run of "y" becomes four: "dd.MM.yy" turns into "dd.MM.yyyy".
QString DatePattern(const QLocale& locale)
{
    static const QRegularExpression year(QStringLiteral("y+"));
    return locale.dateFormat(QLocale::ShortFormat).replace(year, QStringLiteral("yyyy"));
}

// The zone field goes together with the blanks around it; the one blank put back keeps its
// neighbours apart, and trimming removes it at either end.
QString TimePattern(const QLocale& locale)
{
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    return locale.timeFormat(QLocale::LongFormat).replace(zone, QStringLiteral(" ")).trimmed();
}

}  // namespace

QString GeneralDatePattern(const QLocale& locale)
{
    return DatePattern(locale) + u' ' + TimePattern(locale);
}

QString GeneralDate(const QDateTime& when, const QLocale& locale)
{
    if (when.time() == QTime(0, 0))
        return locale.toString(when.date(), DatePattern(locale));
    return locale.toString(when, GeneralDatePattern(locale));
}

QDateTime ParseGeneralDate(const QString& text, const QLocale& locale)
{
    // The longer form is tried first; the date alone is what GeneralDate writes for midnight.
    const QDateTime full = locale.toDateTime(text, GeneralDatePattern(locale));
    if (full.isValid())
        return full;
    return locale.toDate(text, DatePattern(locale)).startOfDay();
}

QString ValueText(const QVariant& value, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        return QString::number(value.toDouble(), 'g', 15).replace(u'.', locale.decimalPoint());
    case QMetaType::QDateTime:
        return GeneralDate(value.toDateTime(), locale);
    case QMetaType::QDate:
        return GeneralDate(value.toDate().startOfDay(), locale);
    default:
        return value.toString();
    }
}

// 3725 seconds give "1:02:05", and 90000 give "25:00:00".
QString clockText(int64_t seconds, int hourDigits)
{
    const int64_t s = std::max<int64_t>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, hourDigits, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}
