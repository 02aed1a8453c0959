/*
 * Converts a cell value between its typed form and the number, date and text forms other code asks
 * for. The type tag decides which of the three stored members counts: whole numbers and dates
 * share the 64-bit integer, fractions use the double and texts the string. Each conversion
 * switches on that tag and falls back to 0, an invalid date or an empty string instead of failing.
 */
#include "kit/CellValue.h"

#include <cmath>

CellValue::CellValue(const QDateTime& value)
{
    // An invalid date-time leaves the value Empty, so a Date value made here holds a real moment.
    if (value.isValid()) {
        m_type = CellType::Date;
        m_int = value.toMSecsSinceEpoch();
    }
}

CellValue CellValue::fromDateMs(int64_t msecs)
{
    CellValue value;
    value.m_type = CellType::Date;
    value.m_int = msecs;
    return value;
}

int64_t CellValue::toInt() const
{
    switch (m_type) {
    case CellType::Int:
    case CellType::Date:
        return m_int;
    case CellType::Double:
        return static_cast<int64_t>(std::nearbyint(m_double));
    case CellType::Text: {
        bool ok = false;
        const qlonglong whole = m_text.trimmed().toLongLong(&ok);
        if (ok)
            return whole;
        const double number = m_text.trimmed().toDouble(&ok);
        return ok ? static_cast<int64_t>(std::nearbyint(number)) : 0;
    }
    case CellType::Empty:
        break;
    }
    return 0;
}

double CellValue::toDouble() const
{
    switch (m_type) {
    case CellType::Int:
    case CellType::Date:
        return static_cast<double>(m_int);
    case CellType::Double:
        return m_double;
    case CellType::Text: {
        bool ok = false;
        const double number = m_text.trimmed().toDouble(&ok);
        return ok ? number : 0;
    }
    case CellType::Empty:
        break;
    }
    return 0;
}

QDateTime CellValue::toDateTime() const
{
    return m_type == CellType::Date ? QDateTime::fromMSecsSinceEpoch(m_int) : QDateTime();
}

QString CellValue::toText() const
{
    switch (m_type) {
    case CellType::Int:
        return QString::number(m_int);
    case CellType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes 0.3.
        return QString::number(m_double, 'g', 15);
    case CellType::Date:
        return toDateTime().toString(Qt::ISODate);
    case CellType::Text:
        return m_text;
    case CellType::Empty:
        break;
    }
    return {};
}

bool CellValue::operator==(const CellValue& other) const
{
    // No conversion between types: Int 1 and Double 1.0 are unequal.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case CellType::Int:
    case CellType::Date:
        return m_int == other.m_int;
    case CellType::Double:
        return m_double == other.m_double;
    case CellType::Text:
        return m_text == other.m_text;
    case CellType::Empty:
        break;
    }
    return true;
}
