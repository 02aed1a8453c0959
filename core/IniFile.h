#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// One ini file in memory, read and edited by the rules of the Windows profile functions: section
// and key names match without regard to letter case, names and values are trimmed, one pair of
// enclosing quotes is dropped on reading, the first of equal sections and keys counts. An edit
// touches only the line it concerns: comments, blank lines and the order of everything else stay;
// a changed key keeps its place, a new key goes behind the last line of its section, a new section
// at the end. Files are UTF-8; lines end with CR LF unless the file used LF alone.
class IniFile {
public:
    // A file that does not exist loads empty. nullopt when it exists but cannot be read.
    static std::optional<IniFile> Load(const QString& path);

    std::optional<QString> Value(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    // False when there was nothing to remove.
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);

    // Writes a temporary file and renames it into place; false when that fails.
    bool Save(const QString& path) const;

private:
    struct Span {
        qsizetype header = -1;  // line of "[section]", -1 when the section is missing
        qsizetype end = 0;      // one past the section's last line
    };
    Span FindSection(const QString& section) const;
    qsizetype FindKey(const Span& span, const QString& key) const;

    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\r\n");
};
