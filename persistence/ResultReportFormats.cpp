#include "persistence/ResultReportFormats.h"

#include "core/z_Translate.h"

#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <array>
#include <cstring>
#include <vector>

using z_Translate::TL;

namespace {

constexpr int TreeColumn = 1;
constexpr int FirstDataColumn = 2;
constexpr int LastColumn = 10;

// The cell whose value a data column shows; the size column keeps showing "size" while its key is
// switched away for another unit.
constexpr std::array<const char16_t*, LastColumn + 1> ValueKeys = {
    nullptr, nullptr, u"path", u"pathA", u"anz", u"size", u"date", u"dateE", u"attr2", u"owner", u"hardlinks"};

struct Column {
    int number;
    KeyId value;
};

// The shown data columns of the grid, with the key of their values.
std::vector<Column> shownDataColumns(TreeGridStore& grid)
{
    std::vector<Column> columns;
    for (int c = FirstDataColumn; c <= LastColumn && c < grid.columnCount(); ++c)
        if (grid.column(c).visible)
            columns.push_back({c, grid.key(ValueKeys[c])});
    return columns;
}

// UTF-8 appended straight to bytes: ASCII, the common case, unit by unit, anything else converted.
void appendText(QByteArray& bytes, QStringView text)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size());
    char* out = bytes.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80) {
            bytes.resize(at);
            bytes += text.toUtf8();
            return;
        }
        out[i] = static_cast<char>(unit);
    }
}

// A CSV field after a ";" (unless it starts the line): in double quotes with quotes doubled when
// asked for or when the text holds ";", a quote or a line break. Plain ASCII, the common case, is
// copied in one pass.
void appendCsvField(QByteArray& bytes, QStringView text, bool alwaysQuoted, bool separator = true)
{
    const qsizetype at = bytes.size();
    const qsizetype size = text.size();
    const qsizetype lead = separator ? 1 : 0;
    bytes.resize(at + lead + size + 2);
    char* const start = bytes.data() + at;
    char* const out = start + lead + 1;
    const char16_t* in = text.utf16();
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t unit = in[i];
        if (unit >= 0x80 || unit == u'"' || unit == u';' || unit == u'\r' || unit == u'\n')
            break;
        out[i] = static_cast<char>(unit);
    }
    if (separator)
        start[0] = ';';
    if (i == size) {
        if (alwaysQuoted) {
            out[-1] = '"';
            out[size] = '"';
        } else {
            std::memmove(out - 1, out, static_cast<size_t>(size));
            bytes.resize(at + lead + size);
        }
        return;
    }
    bytes.resize(at + lead);
    bytes += '"';
    if (text.contains(u'"'))
        appendText(bytes, text.toString().replace(u'"', QStringLiteral("\"\"")));
    else
        appendText(bytes, text);
    bytes += '"';
}

// Lines written to the device a chunk at a time.
class Output {
public:
    explicit Output(QIODevice& out) : m_out(out) { bytes.reserve(FlushBytes + (64 << 10)); }
    void endLine()
    {
        bytes += "\r\n";
        if (bytes.size() >= FlushBytes)
            flush();
    }
    bool flush()
    {
        if (!bytes.isEmpty() && m_out.write(bytes) != bytes.size())
            m_failed = true;
        bytes.resize(0);
        return !m_failed;
    }

    QByteArray bytes;

private:
    static constexpr qsizetype FlushBytes = 1 << 20;
    QIODevice& m_out;
    bool m_failed = false;
};

// Date values as the CSV field of their stored text (CellValue::toText: ISO 8601 in local time).
// A million of them cannot each ask the system for its time zone: the offset is asked once per
// quarter hour of time, which every zone's transitions fall on.
class ValueTexts {
public:
    void appendDate(QByteArray& bytes, const CellValue& value)
    {
        if (value.type() != CellType::Date) {
            appendCsvField(bytes, value.toText(), true);
            return;
        }
        const int64_t ms = value.dateMs();
        const int64_t quarter = floorDiv(ms, QuarterHourMs);
        auto found = m_offsets.constFind(quarter);
        if (found == m_offsets.constEnd())
            found = m_offsets.insert(quarter, QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc());
        const int64_t local = floorDiv(ms, 1000) + found.value();
        const int64_t days = floorDiv(local, 86400);
        const int64_t seconds = local - days * 86400;
        int64_t year = 0;
        int month = 0;
        int day = 0;
        civilFromDays(days, year, month, day);
        if (year < 1 || year > 9999) {
            appendCsvField(bytes, value.toText(), true);
            return;
        }
        char text[] = ";\"0000-00-00T00:00:00\"";
        auto digits = [&text](int at, int count, int64_t number) {
            for (int i = count - 1; i >= 0; --i, number /= 10)
                text[at + i] = static_cast<char>('0' + number % 10);
        };
        digits(2, 4, year);
        digits(7, 2, month);
        digits(10, 2, day);
        digits(13, 2, seconds / 3600);
        digits(16, 2, seconds / 60 % 60);
        digits(19, 2, seconds % 60);
        bytes.append(text, sizeof text - 1);
    }

private:
    static constexpr int64_t QuarterHourMs = 15 * 60 * 1000;
    static int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b) < 0 ? 1 : 0); }
    // The proleptic Gregorian date of a day count from 1970-01-01.
    static void civilFromDays(int64_t days, int64_t& year, int& month, int& day)
    {
        const int64_t z = days + 719468;
        const int64_t era = floorDiv(z, 146097);
        const int64_t dayOfEra = z - era * 146097;
        const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const int64_t shifted = (5 * dayOfYear + 2) / 153;
        day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
        month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
        year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    }

    QHash<int64_t, int> m_offsets;
};

template <class F>
void forEachRowBelowRoot(TreeGridStore& grid, F&& f)
{
    const RowId root = grid.firstChild(NoRow);
    if (root == NoRow)
        return;
    for (RowId group = grid.firstChild(root); group != NoRow; group = grid.nextSibling(group)) {
        f(group);
        for (RowId file = grid.firstChild(group); file != NoRow; file = grid.nextSibling(file))
            f(file);
    }
}

}  // namespace

namespace ResultReportFormats {

QString OneLine(QString text)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return text;
}

bool WriteText(TreeGridStore& grid, QIODevice& out, const QLocale& locale)
{
    grid.setDefaultNumbering();
    const std::vector<Column> columns = shownDataColumns(grid);
    Output output(out);
    forEachRowBelowRoot(grid, [&](RowId row) {
        if (grid.level(row) != 1)
            output.bytes += '\t';
        appendText(output.bytes, OneLine(grid.displayText(row, TreeColumn, locale)));
        for (const Column& column : columns) {
            if (grid.cell(row, column.value).isEmpty())
                continue;
            output.bytes += "   [";
            appendText(output.bytes, OneLine(grid.displayText(row, column.number, locale)));
            output.bytes += ']';
        }
        output.endLine();
    });
    return output.flush();
}

bool WriteCsv(TreeGridStore& grid, QIODevice& out, const QLocale& locale)
{
    grid.setDefaultNumbering();
    const std::vector<Column> shown = shownDataColumns(grid);

    // The heading names every column that some row of its part has a value in.
    std::vector<Column> groupColumns;
    std::vector<Column> fileColumns;
    {
        std::vector<bool> inGroups(shown.size(), false);
        std::vector<bool> inFiles(shown.size(), false);
        auto note = [&](RowId row, std::vector<bool>& found) {
            for (size_t i = 0; i < shown.size(); ++i)
                if (!found[i] && grid.hasCell(row, shown[i].value))
                    found[i] = true;
        };
        if (const RowId root = grid.firstChild(NoRow); root != NoRow)
            note(root, inGroups);
        forEachRowBelowRoot(grid, [&](RowId row) { note(row, grid.level(row) == 1 ? inGroups : inFiles); });
        for (size_t i = 0; i < shown.size(); ++i) {
            if (inGroups[i])
                groupColumns.push_back(shown[i]);
            if (inFiles[i])
                fileColumns.push_back(shown[i]);
        }
    }

    Output output(out);
    QByteArray& line = output.bytes;
    appendText(line, TL(4123, QStringLiteral("Gruppen-Nr.")));
    appendCsvField(line, grid.column(TreeColumn).title, false);
    for (const Column& column : groupColumns)
        appendCsvField(line, grid.column(column.number).title, false);
    appendCsvField(line, TL(4122, QStringLiteral("Datei")), false);
    for (const Column& column : fileColumns)
        appendCsvField(line, grid.column(column.number).title, false);
    output.endLine();

    // Dates go through ValueTexts; every other value is read as a view of its text.
    const KeyId date = grid.key(u"date");
    const KeyId dateE = grid.key(u"dateE");
    int64_t groupNumber = 0;
    QByteArray groupPart;
    ValueTexts values;
    QString scratch;
    forEachRowBelowRoot(grid, [&](RowId row) {
        if (grid.level(row) == 1) {
            ++groupNumber;
            groupPart = QByteArray::number(groupNumber);
            appendCsvField(groupPart, grid.displayText(row, TreeColumn, locale), true);
            for (const Column& column : groupColumns) {
                const bool has = grid.hasCell(row, column.value);
                appendCsvField(groupPart, has ? grid.displayText(row, column.number, locale) : QString(), true);
            }
            return;
        }
        line += groupPart;
        appendCsvField(line, grid.cellTextView(row, TextKey, scratch), true);
        for (const Column& column : fileColumns) {
            if (column.value == date || column.value == dateE)
                values.appendDate(line, grid.cell(row, column.value));
            else
                appendCsvField(line, grid.cellTextView(row, column.value, scratch), true);
        }
        output.endLine();
    });
    return output.flush();
}

}  // namespace ResultReportFormats
