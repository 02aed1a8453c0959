#include "persistence/ResultReportFormats.h"

#include "core/z_Translate.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <array>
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

// Lines gathered as text and turned into UTF-8 a chunk at a time.
class Output {
public:
    explicit Output(QIODevice& out) : m_out(out) { m_text.reserve(FlushChars + 4096); }
    void line(const QString& text)
    {
        m_text += text;
        m_text += u"\r\n";
        if (m_text.size() >= FlushChars)
            flush();
    }
    bool flush()
    {
        if (!m_text.isEmpty()) {
            const QByteArray bytes = m_text.toUtf8();
            if (m_out.write(bytes) != bytes.size())
                m_failed = true;
        }
        m_text.resize(0);
        return !m_failed;
    }

private:
    static constexpr qsizetype FlushChars = 1 << 19;
    QIODevice& m_out;
    QString m_text;
    bool m_failed = false;
};

void appendCsvField(QString& line, const QString& text, bool alwaysQuoted)
{
    const bool quote = alwaysQuoted || text.contains(u';') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n');
    if (!quote) {
        line += text;
        return;
    }
    line += u'"';
    if (text.contains(u'"'))
        line += QString(text).replace(u'"', QStringLiteral("\"\""));
    else
        line += text;
    line += u'"';
}

// Stored values as text. Dates show in local time as CellValue::toText writes them, but a million of
// them cannot each ask the system for its time zone: the offset is asked once per quarter hour of
// time, which every zone's transitions fall on.
class ValueTexts {
public:
    QString text(const CellValue& value)
    {
        if (value.type() != CellType::Date)
            return value.toText();
        const int64_t ms = value.dateMs();
        const int64_t quarter = floorDiv(ms, QuarterHourMs);
        auto found = m_offsets.constFind(quarter);
        if (found == m_offsets.constEnd())
            found = m_offsets.insert(quarter, QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc());
        const int64_t local = floorDiv(ms, 1000) + found.value();
        const int64_t days = floorDiv(local, 86400);
        const int64_t seconds = local - days * 86400;
        const QDate date = QDate::fromJulianDay(days + JulianDayOfEpoch);
        if (date.year() < 1 || date.year() > 9999)
            return value.toText();
        char16_t text[19];
        auto digits = [&text](int at, int count, int number) {
            for (int i = count - 1; i >= 0; --i, number /= 10)
                text[at + i] = static_cast<char16_t>(u'0' + number % 10);
        };
        digits(0, 4, date.year());
        text[4] = u'-';
        digits(5, 2, date.month());
        text[7] = u'-';
        digits(8, 2, date.day());
        text[10] = u'T';
        digits(11, 2, static_cast<int>(seconds / 3600));
        text[13] = u':';
        digits(14, 2, static_cast<int>(seconds / 60 % 60));
        text[16] = u':';
        digits(17, 2, static_cast<int>(seconds % 60));
        return QString::fromUtf16(text, 19);
    }

private:
    static constexpr int64_t QuarterHourMs = 15 * 60 * 1000;
    static constexpr int64_t JulianDayOfEpoch = 2440588;
    static int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b) < 0 ? 1 : 0); }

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
    QString line;
    forEachRowBelowRoot(grid, [&](RowId row) {
        line.resize(0);
        if (grid.level(row) != 1)
            line += u'\t';
        line += OneLine(grid.displayText(row, TreeColumn, locale));
        for (const Column& column : columns) {
            if (grid.cell(row, column.value).isEmpty())
                continue;
            line += QStringLiteral("   [");
            line += OneLine(grid.displayText(row, column.number, locale));
            line += u']';
        }
        output.line(line);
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
                if (!found[i] && !grid.cell(row, shown[i].value).isEmpty())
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
    QString line;
    line += TL(4123, QStringLiteral("Gruppen-Nr."));
    line += u';';
    appendCsvField(line, grid.column(TreeColumn).title, false);
    for (const Column& column : groupColumns) {
        line += u';';
        appendCsvField(line, grid.column(column.number).title, false);
    }
    line += u';';
    appendCsvField(line, TL(4122, QStringLiteral("Datei")), false);
    for (const Column& column : fileColumns) {
        line += u';';
        appendCsvField(line, grid.column(column.number).title, false);
    }
    output.line(line);

    int64_t groupNumber = 0;
    QString groupPart;
    ValueTexts values;
    std::vector<CellValue> fields(fileColumns.size());
    std::vector<int> fieldOf;
    for (size_t i = 0; i < fileColumns.size(); ++i) {
        if (fileColumns[i].value >= fieldOf.size())
            fieldOf.resize(fileColumns[i].value + 1, -1);
        fieldOf[fileColumns[i].value] = static_cast<int>(i);
    }
    forEachRowBelowRoot(grid, [&](RowId row) {
        if (grid.level(row) == 1) {
            ++groupNumber;
            groupPart.resize(0);
            groupPart += QString::number(groupNumber);
            groupPart += u';';
            appendCsvField(groupPart, grid.displayText(row, TreeColumn, locale), true);
            for (const Column& column : groupColumns) {
                groupPart += u';';
                const bool has = !grid.cell(row, column.value).isEmpty();
                appendCsvField(groupPart, has ? grid.displayText(row, column.number, locale) : QString(), true);
            }
            return;
        }
        line.resize(0);
        line += groupPart;
        line += u';';
        appendCsvField(line, values.text(grid.text(row)), true);
        // One pass over the row's cells fills the fields of the heading's columns.
        for (CellValue& field : fields)
            field = CellValue();
        grid.forEachCell(row, [&](KeyId key, CellValue&& value) {
            if (key < fieldOf.size() && fieldOf[key] >= 0)
                fields[fieldOf[key]] = std::move(value);
        });
        for (const CellValue& field : fields) {
            line += u';';
            appendCsvField(line, values.text(field), true);
        }
        output.line(line);
    });
    return output.flush();
}

}  // namespace ResultReportFormats
