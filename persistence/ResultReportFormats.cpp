#include "persistence/ResultReportFormats.h"

#include "core/z_Translate.h"

#include <QIODevice>
#include <array>
#include <vector>

using z_Translate::TL;

namespace {

constexpr int TreeColumn = 1;
constexpr int FirstDataColumn = 2;
constexpr int LastColumn = 10;
constexpr qsizetype FlushBytes = 1 << 20;
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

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

class Output {
public:
    explicit Output(QIODevice& out) : m_out(out) {}
    void line(const QString& text)
    {
        m_buffer += text.toUtf8();
        m_buffer += LineEnd;
        if (m_buffer.size() >= FlushBytes)
            flush();
    }
    bool flush()
    {
        if (!m_buffer.isEmpty() && m_out.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
        return !m_failed;
    }

private:
    QIODevice& m_out;
    QByteArray m_buffer;
    bool m_failed = false;
};

QString oneLine(QString text)
{
    if (text.contains(u'\r') || text.contains(u'\n'))
        text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return text;
}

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

bool WriteText(TreeGridStore& grid, QIODevice& out, const QLocale& locale)
{
    grid.setDefaultNumbering();
    const std::vector<Column> columns = shownDataColumns(grid);
    Output output(out);
    QString line;
    forEachRowBelowRoot(grid, [&](RowId row) {
        line.clear();
        if (grid.level(row) != 1)
            line += u'\t';
        line += oneLine(grid.displayText(row, TreeColumn, locale));
        for (const Column& column : columns) {
            if (grid.cell(row, column.value).isEmpty())
                continue;
            line += QStringLiteral("   [");
            line += oneLine(grid.displayText(row, column.number, locale));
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
    forEachRowBelowRoot(grid, [&](RowId row) {
        if (grid.level(row) == 1) {
            ++groupNumber;
            groupPart = QString::number(groupNumber);
            groupPart += u';';
            appendCsvField(groupPart, grid.displayText(row, TreeColumn, locale), true);
            for (const Column& column : groupColumns) {
                groupPart += u';';
                const bool has = !grid.cell(row, column.value).isEmpty();
                appendCsvField(groupPart, has ? grid.displayText(row, column.number, locale) : QString(), true);
            }
            return;
        }
        line = groupPart;
        line += u';';
        appendCsvField(line, grid.text(row).toText(), true);
        for (const Column& column : fileColumns) {
            line += u';';
            appendCsvField(line, grid.cell(row, column.value).toText(), true);
        }
        output.line(line);
    });
    return output.flush();
}

}  // namespace ResultReportFormats
