#include "core/ValueText.h"

QString GeneralDate(const QDateTime& when, const QLocale& locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    return date + u' ' + locale.toString(when.time(), QLocale::LongFormat);
}

QString ValueText(const QVariant& value, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        QString text = QString::number(number, 'g', 15);
        return text.replace(u'.', locale.decimalPoint());
    }
    case QMetaType::QDateTime:
        return GeneralDate(value.toDateTime(), locale);
    case QMetaType::QDate:
        return GeneralDate(value.toDate().startOfDay(), locale);
    default:
        return value.toString();
    }
}
