/*
 * Converts a saved result's summary data to a small text file and back, one value per line and by
 * position alone, so Format and Parse must keep the same order. Numbers are plain decimals; texts
 * go through quoted and unquoted, which keep line breaks out of the line structure. Parse checks
 * each value before it is stored, some against values read earlier, and stops at the first bad one
 * with a message in error and no result.
 */
#include "persistence/SavedResultSidecar.h"

#include <QList>
#include <limits>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Escapes backslashes, quotes and line breaks, so that a text stays on one line and its closing
// quote is unmistakable: a"b becomes "a\"b".
QByteArray quoted(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u'"') {
            escaped += u'\\';
            escaped += c;
        } else if (c == u'\r') {
            escaped += QStringLiteral("\\r");
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A complete surrogate pair is copied as two units at once, so its second half does
            // not reach the branch for lone surrogates.
            escaped += c;
            escaped += text[++i];
        } else if (c.isSurrogate()) {
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            escaped += c;
        }
    }
    escaped += u'"';
    return escaped.toUtf8();
}

// Reverses quoted and refuses what quoted would not have produced, such as an unknown escape. The
// size test keeps a single quote character from counting as both the opening and the closing one.
std::optional<QString> unquoted(const QByteArray& line)
{
    if (line.size() < 2 || !line.startsWith('"') || !line.endsWith('"'))
        return std::nullopt;
    const QByteArray inner = line.mid(1, line.size() - 2);
    // Invalid UTF-8 is no text we wrote.
    const QString text = QString::fromUtf8(inner);
    // fromUtf8 replaces invalid bytes instead of failing; encoding the text again shows whether
    // that happened.
    if (text.toUtf8() != inner)
        return std::nullopt;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            return std::nullopt;
        if (c != u'\\') {
            result += c;
            continue;
        }
        // A backslash at the end has nothing to escape: in "a\" the last quote was itself escaped,
        // so the text has no closing one.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
        case u'"':
            result += text[i];
            break;
        case u'r':
            result += u'\r';
            break;
        case u'n':
            result += u'\n';
            break;
        case u'u': {
            bool ok = false;
            const uint code = text.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || i + 4 >= text.size() || !QChar::isSurrogate(code))
                return std::nullopt;
            result += QChar(static_cast<char16_t>(code));
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return result;
}

// A plain decimal whole number: an optional "-" and digits, nothing else.
template <class T>
std::optional<T> wholeNumber(const QByteArray& line, T lowest, T highest)
{
    // The longest 64-bit value, the lowest one with its minus sign, has 20 characters.
    if (line.isEmpty() || line.size() > 20)
        return std::nullopt;
    // toLongLong alone would also take surrounding spaces or a plus sign. A minus sign passes only
    // in first place and with something after it.
    for (qsizetype i = 0; i < line.size(); ++i)
        if (!(line[i] >= '0' && line[i] <= '9') && !(i == 0 && line[i] == '-' && line.size() > 1))
            return std::nullopt;
    bool ok = false;
    const qlonglong value = line.toLongLong(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return static_cast<T>(value);
}

}  // namespace

QByteArray SavedResultSidecar::Format() const
{
    QByteArray out;
    auto line = [&out](const QByteArray& value) { out += value + LineEnd; };
    line(QByteArray::number(DuplicateFiles));
    line(QByteArray::number(SelectedFiles));
    line(QByteArray::number(GroupMode));
    line(QByteArray::number(SourceFolders.size()));
    for (const QString& folder : SourceFolders)
        line(quoted(folder));
    line(quoted(Summary));
    QString digits;
    // Any nonzero criterion becomes "1", so each takes exactly one character.
    for (const uint8_t criterion : Criteria)
        digits += criterion ? u'1' : u'0';
    line(quoted(digits));
    line(QByteArray::number(DuplicateBytes));
    line(QByteArray::number(SelectedBytes));
    line(QByteArray::number(RecordCount));
    return out;
}

std::optional<SavedResultSidecar> SavedResultSidecar::Parse(const QByteArray& bytes, QString& error)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    qsizetype next = 0;
    // Hands out the next line and moves on. When none is left it sets error itself, which is why
    // the checks below return a plain nullopt if line is empty and call bad only for a line that
    // was read.
    auto take = [&](const char* what) -> std::optional<QByteArray> {
        // The split leaves an empty piece after the last line end; it is no line.
        if (next >= lines.size() || (next == lines.size() - 1 && lines[next].isEmpty())) {
            error = QStringLiteral("the file ends before %1").arg(QLatin1String(what));
            return std::nullopt;
        }
        return lines[next++];
    };
    // take has already moved next past the line, so next is its number counted from 1.
    auto bad = [&](const char* what) {
        error = QStringLiteral("%1 in line %2").arg(QLatin1String(what)).arg(next);
        return std::nullopt;
    };
    constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
    constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();

    SavedResultSidecar sidecar;
    std::optional<QByteArray> line;
    std::optional<int32_t> number;
    if (!(line = take("the file count")) || !(number = wholeNumber<int32_t>(*line, 0, Int32Max)))
        return line ? bad("a bad file count") : std::nullopt;
    sidecar.DuplicateFiles = *number;
    // The count just read is the upper limit: with 10 files, 11 checked ones are refused. The
    // checked size is held to the total size in the same way.
    if (!(line = take("the checked-file count")) ||
        !(number = wholeNumber<int32_t>(*line, 0, sidecar.DuplicateFiles)))
        return line ? bad("a bad checked-file count") : std::nullopt;
    sidecar.SelectedFiles = *number;
    if (!(line = take("the group mode")) || !(number = wholeNumber<int32_t>(*line, 0, 7)))
        return line ? bad("a bad group mode") : std::nullopt;
    sidecar.GroupMode = *number;
    if (!(line = take("the folder count")) || !(number = wholeNumber<int32_t>(*line, 0, MaxSourceFolders)))
        return line ? bad("a bad folder count") : std::nullopt;
    // number is still the loop's limit here, so the body must not read another value into it.
    for (int32_t i = 0; i < *number; ++i) {
        std::optional<QString> folder;
        if (!(line = take("a source folder")) || !(folder = unquoted(*line)))
            return line ? bad("a bad source folder") : std::nullopt;
        sidecar.SourceFolders += *folder;
    }
    std::optional<QString> text;
    if (!(line = take("the summary")) || !(text = unquoted(*line)))
        return line ? bad("a bad summary") : std::nullopt;
    sidecar.Summary = *text;
    // The exact length is required first, so the index in the loop below stays inside the text.
    if (!(line = take("the criteria")) || !(text = unquoted(*line)) || text->size() != StoredCriteria)
        return line ? bad("bad criteria") : std::nullopt;
    for (int k = 0; k < StoredCriteria; ++k) {
        if ((*text)[k] != u'0' && (*text)[k] != u'1')
            return bad("bad criteria");
        sidecar.Criteria[k] = (*text)[k] == u'1';
    }
    std::optional<int64_t> size;
    if (!(line = take("the total size")) || !(size = wholeNumber<int64_t>(*line, 0, Int64Max)))
        return line ? bad("a bad total size") : std::nullopt;
    sidecar.DuplicateBytes = *size;
    if (!(line = take("the checked size")) || !(size = wholeNumber<int64_t>(*line, 0, sidecar.DuplicateBytes)))
        return line ? bad("a bad checked size") : std::nullopt;
    sidecar.SelectedBytes = *size;
    // The lowest count is 1, because the root record is counted too.
    if (!(line = take("the row count")) || !(number = wholeNumber<int32_t>(*line, 1, Int32Max)))
        return line ? bad("a bad row count") : std::nullopt;
    sidecar.RecordCount = *number;
    return sidecar;
}
