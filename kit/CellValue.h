#pragma once

#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>

enum class CellType : uint8_t { Empty = 0, Int = 1, Double = 2, Date = 3, Text = 4 };

// One value of a tree-grid cell or row text: empty, a whole number, a number with a fraction, a
// date-time or a text. Empty counts as 0 in arithmetic and comparisons.
class CellValue {
public:
    CellValue() = default;
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    CellValue(T value) : m_type(CellType::Int), m_int(static_cast<int64_t>(value))
    {
    }
    CellValue(double value) : m_type(CellType::Double), m_double(value) {}
    CellValue(const QDateTime& value);
    CellValue(QString value) : m_type(CellType::Text), m_text(std::move(value)) {}
    CellValue(const char16_t* value) : CellValue(QString::fromUtf16(value)) {}

    // A date from its stored form (milliseconds since the epoch, UTC).
    static CellValue fromDateMs(int64_t msecs);

    CellType type() const { return m_type; }
    bool isEmpty() const { return m_type == CellType::Empty; }

    // Numbers as they are, a date as milliseconds since the epoch, a text by its number form
    // ("12" → 12, anything else 0); a fraction rounds half to even, as the system's conversions do.
    int64_t toInt() const;
    double toDouble() const;
    QDateTime toDateTime() const;
    int64_t dateMs() const { return m_type == CellType::Date ? m_int : 0; }
    // Plain text form: numbers in C notation, dates as ISO 8601 local time, texts as they are.
    QString toText() const;
    // The text of a text value, without a copy; empty for every other type.
    QStringView textView() const { return m_text; }

    bool operator==(const CellValue& other) const;

private:
    CellType m_type = CellType::Empty;
    int64_t m_int = 0;
    double m_double = 0;
    QString m_text;
};
