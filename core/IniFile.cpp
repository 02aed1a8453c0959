/*
 * Keeps an ini file as a list of sections holding their lines as text, so that saving writes
 * untouched lines back as they were read. Load decodes the bytes, splits them at header lines and
 * builds two hash indexes, section name to position and key name to line number. Lookups go
 * through Find, and an edit that moves lines or sections has to bring the matching index up to
 * date. EncodedValue and DecodedValue are the two directions of one value form and must change
 * together. Update wraps Load, the caller's edit and Save in one file lock.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

// The section name of a "[name]" line, nullopt for any other line.
std::optional<QString> SectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    // Text behind the bracket is ignored, and a missing bracket is tolerated: "[ Main ] x" and
    // "[Main" both give "Main".
    const qsizetype close = trimmed.indexOf(u']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

// The key name of a "key=value" line, nullopt for any other line.
std::optional<QString> KeyName(const QString& line)
{
    // The first equals sign splits, so "a=b=c" has the key "a". A comment line that holds one
    // counts as a key too, under a name that includes its comment sign.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

// Names compare case-folded, in every script: "GRÖSSE" finds "Grösse".
QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool Enclosed(const QString& value)
{
    // The length check keeps a single quote character from counting as its own partner.
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// A surrogate without its partner (a name's bytes that are no UTF-8 may come as such): UTF-8 has
// no form for it, so it is written as \uXXXX.
bool IsLoneSurrogate(const QString& text, qsizetype i)
{
    if (text[i].isHighSurrogate())
        return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
    return text[i].isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate());
}

// The opening of the escaped form; a plain value that begins so is escaped as well.
const QString EscapedOpen = QStringLiteral("\\\"");

// The last test covers a value of ordinary characters that merely begins like the escaped form;
// stored plainly, it could be read back as an escape.
bool NeedsEscapes(const QString& value)
{
    for (qsizetype i = 0; i < value.size(); ++i)
        if (IsControl(value[i]) || IsLoneSurrogate(value, i))
            return true;
    return value.startsWith(EscapedOpen);
}

// The characters written as a backslash and a letter; other control characters as \xHH.
struct Escape {
    char16_t plain;
    char16_t letter;
};
// Escaped searches this table by plain, Unescaped by letter, so one entry serves both directions.
// The backslash must stay in it: undoubled, a backslash in the value would read as the start of an
// escape.
constexpr Escape Escapes[] = {{u'\\', u'\\'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

// Quotes inside the value stay as they are, because the reader strips only the two opening
// characters and the last quote. A tab between a and b is stored as \"a\tb".
QString Escaped(const QString& value)
{
    QString out = EscapedOpen;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                         [&](const Escape& e) { return e.plain == c.unicode(); });
        if (escape != std::end(Escapes))
            out += u'\\' + QChar(escape->letter);
        else if (IsControl(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (IsLoneSurrogate(value, i))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

// The value of an escaped form's inner text; nullopt when it holds an escape the writer never makes.
std::optional<QString> Unescaped(QStringView inner)
{
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] != u'\\') {
            out += inner[i];
            continue;
        }
        // Steps from the backslash to its letter; a backslash at the very end has none.
        if (++i >= inner.size())
            return std::nullopt;
        const auto escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                         [&](const Escape& e) { return e.letter == inner[i].unicode(); });
        if (escape != std::end(Escapes)) {
            out += QChar(escape->plain);
            continue;
        }
        const qsizetype digits = inner[i] == u'x' ? 2 : inner[i] == u'u' ? 4 : 0;
        bool ok = false;
        // All digits must lie inside the text. For \x09 alone, i is 1 at the x and 1 + 2 < 4
        // holds, so "09" is read as 9; with one digit fewer ok stays false.
        const uint code = digits > 0 && i + digits < inner.size() ? inner.mid(i + 1, digits).toUInt(&ok, 16) : 0;
        if (!ok)
            return std::nullopt;
        out += QChar(char16_t(code));
        // Moves to the last digit; the loop's own step then goes on to the next character.
        i += digits;
    }
    return out;
}

// Windows-1252: Latin-1 but for 0x80 to 0x9F; the five unassigned bytes stay C1 controls, as the
// system's own conversion leaves them.
QString FromWindows1252(const QByteArray& bytes)
{
    static constexpr char16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed, and a byte from 0x80 up would then be negative and miss the
        // range test below.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

// Line by line, so that a file cut inside a character, or one that an old program extended, loses
// none of its other lines to the fallback.
QString DecodedText(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype start = 0; start < bytes.size();) {
        // The line feed stays with its line, so the decoded pieces join without loss. Cutting at
        // this byte is sound in UTF-8, where it never occurs inside a longer character.
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.sliced(start, end - start);
        // Stateless makes an incomplete character at the end of the line an error instead of
        // holding it back for a next call, so a cut line takes the fallback too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(line);
        text += utf8.hasError() ? FromWindows1252(line) : decoded;
        start = end;
    }
    return text;
}

}  // namespace

std::optional<IniFile> IniFile::Load(const QString& path)
{
    IniFile ini;
    QFile file(path);
    if (!file.exists())
        return ini;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Removed before decoding: if the first line fell back to Windows-1252, the mark would become
    // three characters in front of a header's bracket.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = DecodedText(bytes);
    // LF is kept only when no CR LF occurs at all; a file that mixes both is saved with CR LF
    // throughout, as is one without a line break.
    if (text.contains(u'\n') && !text.contains(QStringLiteral("\r\n")))
        ini.m_lineEnd = QStringLiteral("\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Save ends every line with a break, so the final one must not become an empty line here, or
    // each load and save would add a blank line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return ini;
    // The section without a header always comes first, possibly with no lines, so back() below is
    // valid before the first header is met.
    ini.m_sections.emplace_back();
    for (const QString& line : text.split(u'\n')) {
        if (SectionName(line))
            ini.m_sections.push_back({true, {}, {}});
        ini.m_sections.back().lines << line;
    }
    // Runs once all lines are in place, since the indexes hold line numbers.
    for (Section& section : ini.m_sections)
        section.indexKeys();
    ini.IndexSections();
    return ini;
}

IniFile::WriteResult IniFile::Update(const QString& path, const std::function<bool(IniFile&)>& edit, int lockWaitMs)
{
    // Held until the function returns, so no other caller of Update can write between the read and
    // the save.
    QLockFile lock(path + QStringLiteral(".lock"));
    // LockFailedError means somebody else holds the lock; the other errors mean that the lock file
    // could not be created.
    if (!lock.tryLock(lockWaitMs))
        return lock.error() == QLockFile::LockFailedError ? WriteResult::Locked : WriteResult::NotWritten;
    std::optional<IniFile> ini = Load(path);
    if (!ini)
        return WriteResult::Unreadable;
    // The edit's answer alone decides: after false, anything it changed in memory is dropped with
    // ini.
    if (!edit(*ini))
        return WriteResult::Unchanged;
    return ini->Save(path) ? WriteResult::Written : WriteResult::NotWritten;
}

QString IniFile::EncodedValue(const QString& value)
{
    // Comes before the quoting test, because quotes cannot protect a line break. An escaped value
    // needs no further quotes, as its own opening and closing characters guard outer blanks.
    if (NeedsEscapes(value))
        return Escaped(value);
    // A value that already has quotes gets a second pair, of which the reader drops one: 'a' is
    // stored as "'a'". An opening quote without a partner needs nothing.
    if (value.trimmed().size() != value.size() || Enclosed(value))
        return u'"' + value + u'"';
    return value;
}

QString IniFile::DecodedValue(const QString& stored)
{
    const QString value = stored.trimmed();
    // Three characters are the shortest escaped form, that of an empty value. For \"a" the size is
    // 4, so sliced(2, 1) leaves the a. If an escape is unknown, the text is returned as it stands,
    // since it starts with a backslash and not a quote.
    if (value.size() >= 3 && value.startsWith(EscapedOpen) && value.back() == u'"')
        if (std::optional<QString> unescaped = Unescaped(QStringView(value).sliced(2, value.size() - 3)))
            return *unescaped;
    return Enclosed(value) ? value.mid(1, value.size() - 2) : value;
}

// Rebuilds the index from the lines. The header is skipped so that "[a=b]" does not become a key,
// and a name already present is left alone so that its first line counts.
void IniFile::Section::indexKeys()
{
    keys.clear();
    for (qsizetype i = hasHeader ? 1 : 0; i < lines.size(); ++i)
        if (const std::optional<QString> name = KeyName(lines[i]); name && !keys.contains(Folded(*name)))
            keys.insert(Folded(*name), i);
}

// One past the section's last line that is not blank: the blank lines before the next section
// stay behind what is added.
qsizetype IniFile::Section::behindLastLine() const
{
    qsizetype behindLast = lines.size();
    // Stops at 1 to keep the header out of the count. With a header, "a=1" and two blank lines the
    // result is 2.
    while (behindLast > 1 && lines[behindLast - 1].trimmed().isEmpty())
        --behindLast;
    return behindLast;
}

// Stores positions and not pointers, as the vector may move its sections when it grows. Must run
// again whenever a section is erased.
void IniFile::IndexSections()
{
    m_index.clear();
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].hasHeader) {
            const QString name = Folded(*SectionName(m_sections[i].lines.front()));
            if (!m_index.contains(name))
                m_index.insert(name, i);
        }
}

// The pointer leads into m_sections and is good only until a section is added or removed.
IniFile::Section* IniFile::Find(const QString& section)
{
    const auto found = m_index.constFind(Folded(section.trimmed()));
    return found == m_index.cend() ? nullptr : &m_sections[*found];
}

const IniFile::Section* IniFile::Find(const QString& section) const
{
    // The cast is harmless because the other overload changes nothing, and the result is const
    // again.
    return const_cast<IniFile*>(this)->Find(section);
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    const Section* found = Find(section);
    if (!found)
        return std::nullopt;
    const auto line = found->keys.constFind(Folded(key.trimmed()));
    if (line == found->keys.cend())
        return std::nullopt;
    const QString& text = found->lines[*line];
    // Cuts at the first equals sign, the same one KeyName uses, so "a=b=c" gives "b=c".
    return DecodedValue(text.mid(text.indexOf(u'=') + 1));
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value)
{
    const QString name = key.trimmed();
    const QString stored = EncodedValue(value);
    Section* found = Find(section);
    if (!found) {
        // Taken before push_back, when the size is still the position the new section will get.
        m_index.insert(Folded(section.trimmed()), m_sections.size());
        m_sections.push_back({true, {u'[' + section.trimmed() + u']'}, {}});
        // Set after push_back, which may have moved the sections.
        found = &m_sections.back();
    }
    if (const auto existing = found->keys.constFind(Folded(name)); existing != found->keys.cend()) {
        QString& line = found->lines[*existing];
        // Keeps the spelling the file has, not the caller's, and drops blanks around the equals
        // sign: "Name = 1" set to 2 through "NAME" becomes "Name=2".
        line = KeyName(line).value() + u'=' + stored;
        return;
    }
    // Only blank lines follow the insertion point, so no key's line moves.
    const qsizetype at = found->behindLastLine();
    found->lines.insert(at, name + u'=' + stored);
    found->keys.insert(Folded(name), at);
}

bool IniFile::RemoveKey(const QString& section, const QString& key)
{
    Section* found = Find(section);
    if (!found)
        return false;
    const auto line = found->keys.constFind(Folded(key.trimmed()));
    if (line == found->keys.cend())
        return false;
    found->lines.removeAt(*line);
    // The lines behind the removed one have moved up, and a later line with the same name is now
    // the first and has to be found.
    found->indexKeys();
    return true;
}

bool IniFile::RemoveSection(const QString& section)
{
    Section* found = Find(section);
    if (!found)
        return false;
    // The pointer's distance from the start of the vector is the section's position. The later
    // sections move down by one, hence the new index.
    m_sections.erase(m_sections.begin() + (found - m_sections.data()));
    IndexSections();
    return true;
}

bool IniFile::ClearSection(const QString& section)
{
    Section* found = Find(section);
    if (!found)
        return false;
    // Starts behind the header and spares the blank lines at the end, which separate the next
    // section. With a header, "a=1", a comment and one blank line, behindLastLine is 3 and two
    // lines go.
    found->lines.remove(1, found->behindLastLine() - 1);
    found->keys.clear();
    return true;
}

// Takes no lock of its own; Update holds it around the call. Until commit the target is untouched,
// so an early return discards the temporary file and leaves the old contents.
bool IniFile::Save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const Section& section : m_sections)
        for (const QString& line : section.lines)
            text += line + m_lineEnd;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
