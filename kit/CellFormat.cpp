/*
 * Turns cell values into text by a pattern such as "#,##0.00;(0)". The constructor splits the
 * pattern into sections and parseSection breaks each into tokens, so the parsing is done once per
 * object. format picks a section by the value's type, emptiness and sign, and render walks its
 * tokens. renderNumber delivers digits without a sign; render decides whether a minus goes in
 * front.
 */
#include "kit/CellFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Takes the first character of the locale's short date format that is neither a letter nor a
// space: "dd.MM.yyyy" gives a point. The slash serves only when there is none.
QChar dateSeparator(const QLocale& locale)
{
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != u' ')
            return c;
    return u'/';
}

QChar timeSeparator(const QLocale& locale)
{
    for (const QChar c : locale.timeFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != u' ')
            return c;
    return u':';
}

QString plainText(const CellValue& value, const QLocale& locale)
{
    switch (value.type()) {
    case CellType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3. Group
        // separators are removed because an unformatted number has none.
        return locale.toString(value.toDouble(), 'g', 15).remove(locale.groupSeparator());
    case CellType::Date: {
        const QDateTime when = value.toDateTime();
        const QString date = locale.toString(when.date(), QLocale::ShortFormat);
        // A time of exactly midnight counts as a date without a time and is left out.
        return when.time() == QTime(0, 0) ? date : date + u' ' + locale.toString(when.time(), QLocale::LongFormat);
    }
    default:
        return value.toText();
    }
}

}  // namespace

CellFormat::CellFormat(const QString& pattern) : m_pattern(pattern)
{
    if (pattern.isEmpty())
        return;
    qsizetype start = 0;
    bool quoted = false;
    // Runs one step past the last character, because the final section has no semicolon after it
    // to close it.
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        if (i < pattern.size()) {
            const QChar c = pattern[i];
            if (c == u'"')
                quoted = !quoted;
            else if (c == u'\\' && !quoted)
                ++i;
            // Quoted and escaped semicolons don't split, nor does one after three finished
            // sections: the fourth takes all the rest, so "a;b;c;d;e" ends with the section "d;e".
            if (quoted || c != u';' || m_sections.size() == 3)
                continue;
        }
        // An empty piece still becomes a section, one without tokens: "0;;0" shows negative
        // numbers as an empty text.
        Section section = parseSection(QStringView(pattern).mid(start, i - start));
        section.given = true;
        m_sections.push_back(std::move(section));
        start = i + 1;
    }
}

// Works in two passes: the first only finds out whether this is a date section, since that decides
// how the second reads digits, points and commas from the very start.
CellFormat::Section CellFormat::parseSection(QStringView text)
{
    Section section;
    // Joins neighbouring literal characters into one token.
    auto literal = [&section](QStringView chars) {
        if (!section.tokens.empty() && section.tokens.back().kind == Token::Literal)
            section.tokens.back().literal += chars;
        else
            section.tokens.push_back(Token{Token::Literal, chars.toString()});
    };
    // A section with date letters outside quotes is a date section; its digits and points are text.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i].toLower();
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && !quoted)
            ++i;
        else if (!quoted && QStringView(u"dmyhns").contains(c))
            section.isDate = true;
    }
    // Also limits a section to one number place: once it is read, further digit signs are plain
    // text, so "0-0" shows 5 as "5-0".
    bool numberDone = section.isDate;
    bool afterHour = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < text.size() && text[i + run].toLower() == lower)
            ++run;
        if (c == u'*') {
            i += 1;
        } else if (c == u'"') {
            // Without a closing quote the rest of the section is literal.
            const qsizetype end = text.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            literal(text.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (c == u'\\') {
            if (i + 1 < text.size())
                literal(text.mid(i + 1, 1));
            i += 2;
        } else if ((c == u'#' || c == u'0' || c == u'.' || c == u',') && !numberDone) {
            Token token{Token::Number, {}};
            bool inDecimals = false;
            qsizetype j = i;
            // A comma before the point switches grouping on wherever it stands. decimalZeros ends
            // as the position of the last 0 after the point: "#,##0.0#" gives one integer zero,
            // two decimal places and one decimal zero. A second point, or a comma after the point,
            // ends the place.
            for (; j < text.size(); ++j) {
                const QChar d = text[j];
                if (d == u'.' && !inDecimals)
                    inDecimals = true;
                else if (d == u',' && !inDecimals)
                    token.grouping = true;
                else if (d == u'0' || d == u'#') {
                    if (inDecimals) {
                        ++token.decimalPlaces;
                        if (d == u'0')
                            token.decimalZeros = token.decimalPlaces;
                    } else if (d == u'0') {
                        ++token.integerZeros;
                    }
                } else {
                    break;
                }
            }
            section.tokens.push_back(token);
            numberDone = true;
            i = j;
        } else if (lower == u'd' || lower == u'y' || lower == u'h' || lower == u'n' || lower == u's' ||
                   lower == u'm') {
            Token token{Token::Literal, {}};
            token.width = static_cast<int>(run);
            if (lower == u'd')
                token.kind = Token::Day;
            else if (lower == u'y')
                token.kind = Token::Year;
            else if (lower == u'h')
                token.kind = Token::Hour;
            else if (lower == u'n' || (lower == u'm' && afterHour && run <= 2))
                token.kind = Token::Minute;
            else if (lower == u'm')
                token.kind = Token::Month;
            else
                token.kind = Token::Second;
            // Only a date or time letter changes this, so separators and literals between hour and
            // m don't matter: "hh:mm" gives minutes, "dd.mm" a month. Three or more m are a month
            // even after an hour.
            afterHour = token.kind == Token::Hour;
            section.tokens.push_back(token);
            section.isDate = true;
            i += run;
        } else if (c == u'/') {
            section.tokens.push_back(Token{Token::DateSeparator, {}});
            i += 1;
        } else if (c == u':') {
            section.tokens.push_back(Token{Token::TimeSeparator, {}});
            i += 1;
        } else {
            literal(text.mid(i, 1));
            i += 1;
        }
    }
    return section;
}

QString CellFormat::renderNumber(const Token& token, double value, bool isInteger, int64_t integer,
                                 const QLocale& locale)
{
    QString digits;
    if (isInteger) {
        // Negating after the conversion to unsigned gives the right magnitude for the smallest
        // int64 too, where signed negation would overflow. Integers never pass through double
        // here, so large ones keep every digit.
        digits = QString::number(integer < 0 ? -static_cast<uint64_t>(integer) : static_cast<uint64_t>(integer));
        if (token.decimalPlaces > 0)
            digits += u'.' + QString(token.decimalPlaces, u'0');
    } else {
        digits = QString::number(std::fabs(value), 'f', token.decimalPlaces);
    }
    const qsizetype point = digits.indexOf(u'.');
    QString whole = point < 0 ? digits : digits.left(point);
    QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // Drops trailing zeros that only # places allow: with "0.0#", 1.50 becomes 1.5, but 2.00 stops
    // at 2.0.
    while (fraction.size() > token.decimalZeros && fraction.endsWith(u'0'))
        fraction.chop(1);
    // Without a 0 before the point the lone zero goes: "#.##" shows 0.5 as ".5".
    if (whole == u"0" && token.integerZeros == 0)
        whole.clear();
    while (whole.size() < token.integerZeros)
        whole.prepend(u'0');
    if (token.grouping) {
        const QString separator = locale.groupSeparator();
        // Works from the right, so an insertion doesn't shift the places still to come: 1234567 is
        // split at 4, then at 1. It follows the padding, so "0,000" shows 7 with its filled-up
        // zeros grouped as well.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, separator);
    }
    if (fraction.isEmpty())
        return whole;
    return whole + locale.decimalPoint() + fraction;
}

QString CellFormat::render(const Section& section, const CellValue& value, bool absolute, const QLocale& locale)
{
    const QDateTime when = value.type() == CellType::Date ? value.toDateTime() : QDateTime();
    // A date section can't show a value without a valid date, so a Double of 5 under "dd.mm.yyyy"
    // comes out as plain "5".
    if (section.isDate && !when.isValid())
        return plainText(value, locale);
    QString text;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
        case Token::Literal:
            text += token.literal;
            break;
        case Token::Number: {
            const bool isInteger = value.type() == CellType::Int;
            const double number = value.toDouble();
            const QString digits = renderNumber(token, number, isInteger, value.toInt(), locale);
            const bool negative = isInteger ? value.toInt() < 0 : number < 0;
            const bool nonZero = std::any_of(digits.begin(), digits.end(),
                                             [](QChar d) { return d >= u'1' && d <= u'9'; });
            // The sign depends on the digits shown: -0.004 under "0.00" gives "0.00", without a
            // minus. It stands at the number place, after any literal before it, so "$0" shows -5
            // as "$-5". With absolute set, the section's own text must mark the sign.
            if (negative && !absolute && nonZero)
                text += locale.negativeSign();
            text += digits;
            break;
        }
        case Token::DateSeparator:
            text += section.isDate ? QString(dateSeparator(locale)) : QStringLiteral("/");
            break;
        case Token::TimeSeparator:
            text += section.isDate ? QString(timeSeparator(locale)) : QStringLiteral(":");
            break;
        case Token::Day:
            if (token.width >= 4)
                text += locale.dayName(when.date().dayOfWeek(), QLocale::LongFormat);
            else if (token.width == 3)
                text += locale.dayName(when.date().dayOfWeek(), QLocale::ShortFormat);
            else
                text += QString::number(when.date().day()).rightJustified(token.width, u'0');
            break;
        case Token::Month:
            if (token.width >= 4)
                text += locale.monthName(when.date().month(), QLocale::LongFormat);
            else if (token.width == 3)
                text += locale.monthName(when.date().month(), QLocale::ShortFormat);
            else
                text += QString::number(when.date().month()).rightJustified(token.width, u'0');
            break;
        case Token::Year:
            // One or two letters give two digits, 2007 as "07"; three or more give the full year.
            text += token.width <= 2 ? QString::number(when.date().year() % 100).rightJustified(2, u'0')
                                     : QString::number(when.date().year());
            break;
        case Token::Hour:
            text += QString::number(when.time().hour()).rightJustified(std::min(token.width, 2), u'0');
            break;
        case Token::Minute:
            text += QString::number(when.time().minute()).rightJustified(std::min(token.width, 2), u'0');
            break;
        case Token::Second:
            text += QString::number(when.time().second()).rightJustified(std::min(token.width, 2), u'0');
            break;
        }
    }
    return text;
}

// The order of the tests matters: text passes unchanged, an empty value shows something only
// through a fourth section, and dates skip the sign tests. Under "0;(0);-", -5 gives "(5)" and 0
// gives "-"; with only two sections, zero uses the first.
QString CellFormat::format(const CellValue& value, const QLocale& locale) const
{
    if (value.type() == CellType::Text)
        return value.toText();
    if (m_sections.empty())
        return value.isEmpty() ? QString() : plainText(value, locale);

    const size_t count = m_sections.size();
    if (value.isEmpty())
        return count >= 4 ? render(m_sections[3], value, true, locale) : QString();
    const double number = value.toDouble();
    if (value.type() != CellType::Date && number < 0 && count >= 2)
        return render(m_sections[1], value, true, locale);
    if (value.type() != CellType::Date && number == 0 && count >= 3)
        return render(m_sections[2], value, true, locale);
    return render(m_sections[0], value, false, locale);
}

QString CellFormat::formatNumber(double value, const QString& pattern, const QLocale& locale)
{
    // Callers run whole columns through one pattern: parse it once, not once per value.
    thread_local CellFormat last;
    // Each thread keeps its own last pattern, so no lock is needed. Calls that alternate between
    // two patterns parse again every time.
    if (last.m_pattern != pattern)
        last = CellFormat(pattern);
    return last.format(CellValue(value), locale);
}
