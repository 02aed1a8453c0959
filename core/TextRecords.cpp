/*
 * Decodes a whole UTF-8 file in memory, cuts it into fields with a cursor that moves only forward,
 * and passes them on in groups of three. The reader treats a comma and a line end alike as the end
 * of a field, so a record may run over several lines. The caller decides from the first field of a
 * group whether a record begins there.
 */
#include "core/TextRecords.h"

#include <QFile>
#include <optional>

namespace {

// The fields of a text in the classic sequential input form.
class FieldReader {
public:
    explicit FieldReader(QString text) : m_text(std::move(text)) {}

    // An empty field comes back as an empty text and nullopt means the text is used up: "a,,b"
    // gives "a", "" and "b".
    std::optional<QString> Next()
    {
        SkipBlanks();
        if (m_pos >= m_text.size())
            return std::nullopt;
        QString field;
        if (m_text[m_pos] == u'"') {
            const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
            const qsizetype end = close < 0 ? m_text.size() : close;
            field = m_text.mid(m_pos + 1, end - m_pos - 1);
            // Without a closing quote, end is the text's size and the position lands one past it,
            // so later checks must compare with < or >=, not for equality.
            m_pos = end + 1;
            // Whatever stands between the closing quote and the delimiter is dropped.
            while (m_pos < m_text.size() && m_text[m_pos] != u',' && !IsLineEnd(m_text[m_pos]))
                ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != u',' && !IsLineEnd(m_text[m_pos]))
                ++m_pos;
            field = m_text.mid(start, m_pos - start);
            while (field.endsWith(u' ') || field.endsWith(u'\t'))
                field.chop(1);
        }
        SkipDelimiter();
        return field;
    }

private:
    static bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t'))
            ++m_pos;
    }

    void SkipDelimiter()
    {
        if (m_pos >= m_text.size())
            return;
        if (m_text[m_pos] == u',') {
            ++m_pos;
            return;
        }
        // CR LF has to count as one end; otherwise an extra empty field would appear and shift the
        // fields of a record.
        if (m_text[m_pos] == u'\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\n')
            ++m_pos;
        ++m_pos;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

// "12abc" gives 12 and "abc" gives 0. A number above INT32_MAX gives 0 too; testing after each
// digit also keeps the 64-bit value from overflowing.
int32_t LeadingNumber(const QString& field)
{
    int64_t value = 0;
    for (const QChar c : field) {
        if (!c.isDigit() || c.unicode() > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

bool ReadTextRecords(const QString& path,
                     const std::function<void(int32_t textId, const QString& german, const QString& translation)>& onRecord)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left in front would belong to the first field, whose number would then
    // read as 0.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    FieldReader reader(std::move(text));
    while (const std::optional<QString> first = reader.Next()) {
        if (first->isEmpty() || first->startsWith(u'#'))
            continue;
        const std::optional<QString> german = reader.Next();
        const std::optional<QString> translation = reader.Next();
        if (!german || !translation)
            break;
        onRecord(LeadingNumber(*first), *german, *translation);
    }
    return true;
}
