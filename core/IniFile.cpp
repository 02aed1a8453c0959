#include "core/IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

// The section name of a "[name]" line, nullopt for any other line.
std::optional<QString> SectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

// The key name of a "key=value" line, nullopt for any other line.
std::optional<QString> KeyName(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return line.left(equals).trimmed();
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Unquoted(QString value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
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
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(u'\n') && !text.contains(QStringLiteral("\r\n")))
        ini.m_lineEnd = QStringLiteral("\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (!text.isEmpty())
        ini.m_lines = text.split(u'\n');
    return ini;
}

IniFile::Span IniFile::FindSection(const QString& section) const
{
    Span span;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = SectionName(m_lines[i]);
        if (!name)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (SameName(*name, section))
            span.header = i;
    }
    span.end = m_lines.size();
    return span;
}

qsizetype IniFile::FindKey(const Span& span, const QString& key) const
{
    if (span.header < 0)
        return -1;
    for (qsizetype i = span.header + 1; i < span.end; ++i)
        if (const std::optional<QString> name = KeyName(m_lines[i]); name && SameName(*name, key))
            return i;
    return -1;
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const
{
    const qsizetype line = FindKey(FindSection(section.trimmed()), key.trimmed());
    if (line < 0)
        return std::nullopt;
    const QString& text = m_lines[line];
    return Unquoted(text.mid(text.indexOf(u'=') + 1).trimmed());
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value)
{
    const QString name = key.trimmed();
    const QString line = name + u'=' + value.trimmed();
    const Span span = FindSection(section.trimmed());
    if (span.header < 0) {
        m_lines << u'[' + section.trimmed() + u']' << line;
        return;
    }
    if (const qsizetype existing = FindKey(span, name); existing >= 0) {
        m_lines[existing] = KeyName(m_lines[existing]).value() + u'=' + value.trimmed();
        return;
    }
    qsizetype behindLast = span.end;
    while (behindLast > span.header + 1 && m_lines[behindLast - 1].trimmed().isEmpty())
        --behindLast;
    m_lines.insert(behindLast, line);
}

bool IniFile::RemoveKey(const QString& section, const QString& key)
{
    const qsizetype line = FindKey(FindSection(section.trimmed()), key.trimmed());
    if (line < 0)
        return false;
    m_lines.removeAt(line);
    return true;
}

bool IniFile::RemoveSection(const QString& section)
{
    const Span span = FindSection(section.trimmed());
    if (span.header < 0)
        return false;
    m_lines.remove(span.header, span.end - span.header);
    return true;
}

bool IniFile::Save(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = m_lines.isEmpty() ? QByteArray() : (m_lines.join(m_lineEnd) + m_lineEnd).toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
