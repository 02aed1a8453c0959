/*
 * Turns stored setting texts into numbers, truth values and colours. The strict readers build on
 * number, which demands that the whole trimmed text is a number, and report failure as nullopt or
 * the caller's default. wholeNumber and colour go through RoundedWithin, so their casts only see
 * values in range. leadingNumber stands apart: it accepts a number followed by other text.
 */
#include "core/StoredValue.h"

#include <cmath>
#include <limits>

namespace {

std::optional<double> HexNumber(QStringView digits)
{
    // A closing ampersand is allowed, so "&HFF&" is 255.
    if (digits.endsWith(u'&'))
        digits.chop(1);
    // Eight hex digits fill the 32 bits; this also ensures that front() below has a character.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint32_t value = digits.toUInt(&ok, 16);
    // toUInt would accept a sign, which has no place behind the prefix.
    if (!ok || digits.front() == u'+' || digits.front() == u'-')
        return std::nullopt;
    return static_cast<double>(static_cast<int32_t>(value));  // a 32-bit pattern: "&HFFFFFFFF" is -1
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The longest start of the text that is a decimal number; empty when it holds no digit.
QString NumberPrefix(const QString& text)
{
    qsizetype end = 0;
    const auto digitsFrom = [&](qsizetype at) {
        qsizetype i = at;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i;
    };
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype afterDigits = digitsFrom(i);
    bool anyDigit = afterDigits > i;
    i = afterDigits;
    if (i < text.size() && text[i] == u'.') {
        afterDigits = digitsFrom(i + 1);
        anyDigit = anyDigit || afterDigits > i + 1;
        i = afterDigits;
    }
    // A sign or a point alone is no number.
    if (!anyDigit)
        return {};
    end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        // The exponent counts only with at least one digit: "12e+x" ends after "12", while "1d3"
        // is taken whole.
        if (const qsizetype afterExponent = digitsFrom(exponent); afterExponent > exponent)
            end = afterExponent;
    }
    QString prefix = text.left(end);
    for (QChar& c : prefix)
        if (c == u'd' || c == u'D')
            c = u'e';
    return prefix;
}

// The text's number rounded half to even, when it lies between the least 32-bit whole number and most.
std::optional<double> RoundedWithin(const QString& text, double most)
{
    const std::optional<double> value = StoredValue::number(text);
    if (!value)
        return std::nullopt;
    // The limits are tested after rounding: 2147483647.4 still fits an int32_t, 2147483647.5
    // rounds up and is refused.
    const double rounded = StoredValue::roundHalfEven(*value);
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > most)
        return std::nullopt;
    return rounded;
}

}  // namespace

namespace StoredValue {

std::optional<double> number(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive))
        return HexNumber(QStringView(trimmed).sliced(2));
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> wholeNumber(const QString& text)
{
    const std::optional<double> value = RoundedWithin(text, std::numeric_limits<int32_t>::max());
    return value ? std::optional<int32_t>(static_cast<int32_t>(*value)) : std::nullopt;
}

int32_t wholeNumber(const QString& text, int32_t defaultValue)
{
    return wholeNumber(text).value_or(defaultValue);
}

std::optional<bool> boolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number but zero is true, so "-1" and "0.5" are true and "0" is false.
    const std::optional<double> value = number(trimmed);
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

bool boolean(const QString& text, bool defaultValue)
{
    return boolean(text).value_or(defaultValue);
}

double leadingNumber(const QString& text, double defaultValue)
{
    QString packed;
    packed.reserve(text.size());
    // Blanks go everywhere, also between digits: "1 234 km" is read as 1234.
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            packed += c;
    const QString prefix = NumberPrefix(packed);
    if (prefix.isEmpty())
        return defaultValue;
    bool ok = false;
    const double value = prefix.toDouble(&ok);
    // A prefix too large for a double, such as "1e999", gives the default.
    return ok && std::isfinite(value) ? value : defaultValue;
}

uint32_t colour(const QString& text, uint32_t defaultValue)
{
    const std::optional<double> value = RoundedWithin(text, std::numeric_limits<uint32_t>::max());
    if (!value)
        return defaultValue;
    // A colour may be stored signed or unsigned: "-1" and "4294967295" both give 0xFFFFFFFF. The
    // step through int32_t is needed because converting a negative double straight to an unsigned
    // type is undefined.
    return *value < 0 ? static_cast<uint32_t>(static_cast<int32_t>(*value)) : static_cast<uint32_t>(*value);
}

double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    // Exactly halfway, the even neighbour wins: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace StoredValue
