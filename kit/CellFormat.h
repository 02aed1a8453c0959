#pragma once

#include "kit/CellValue.h"

#include <QLocale>
#include <QString>
#include <vector>

// The tree grid's format language for cell texts, parsed once per column or level.
//
// Up to four sections separated by ";": positive, negative, zero, empty. One section serves every
// value (negatives get a minus sign); with two the first also serves zero; a section that is given
// but left blank shows nothing, so "*###,###,##0*;;;" shows only positive numbers. "*" is a
// marker without output.
// Number sections: "#" and "0" digit places ("0" always shown), "," between them asks for digit
// grouping, "." for the decimal point; grouping and decimal characters are the locale's; the value
// is rounded to the digits shown.
// Date sections: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn,
// s ss; "/" and ":" are the locale's date and time separators.
// Anywhere: "text" in double quotes and \x are literal. Texts show as they are under any format.
class CellFormat {
public:
    CellFormat() = default;
    explicit CellFormat(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    QString format(const CellValue& value, const QLocale& locale = QLocale()) const;

    // A plain number pattern such as "###,##0.00" applied to value.
    static QString formatNumber(double value, const QString& pattern, const QLocale& locale = QLocale());

private:
    struct Token {
        enum Kind { Literal, Number, DateSeparator, TimeSeparator, Day, Month, Minute, Year, Hour, Second };
        Kind kind;
        QString literal;  // Literal
        int width = 0;    // Day/Month/Year/Hour/Minute/Second: count of letters
        // Number
        int integerZeros = 0;
        bool grouping = false;
        int decimalZeros = 0;
        int decimalPlaces = 0;
    };
    struct Section {
        bool given = false;   // present in the pattern (possibly blank)
        bool isDate = false;
        std::vector<Token> tokens;
    };

    static Section parseSection(QStringView text);
    static QString render(const Section& section, const CellValue& value, bool absolute, const QLocale& locale);
    static QString renderNumber(const Token& token, double value, bool isInteger, int64_t integer,
                                const QLocale& locale);

    QString m_pattern;
    std::vector<Section> m_sections;
};
