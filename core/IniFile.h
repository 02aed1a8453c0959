#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One ini file in memory, read and edited by the rules of the Windows profile functions: section
// and key names match without regard to letter case (any script), names and values are trimmed, one
// pair of enclosing quotes is dropped on reading, the first of equal sections and keys counts. An
// edit touches only the line it concerns: comments, blank lines and the order of everything else
// stay; a changed key keeps its place, a new key goes behind the last line of its section, a new
// section at the end. Files are written in UTF-8 and read in UTF-8, a line that is no valid UTF-8 in
// Windows-1252; lines end with CR LF unless the file used LF alone.
//
// Every value comes back exactly as it was stored: one with outer blanks or enclosing quotes is
// written in quotes, one with a line break, another control character or a lone surrogate in an
// escaped form (\"…" with \\, \n, \r, \t, \xHH and \uXXXX) that the reader undoes, so no value can open a
// key or a section.
class IniFile {
public:
    // A file that does not exist loads empty. nullopt when it exists but cannot be read.
    static std::optional<IniFile> Load(const QString& path);

    enum class WriteResult {
        Written,
        Unchanged,  // the edit changed nothing, so nothing was written
        Unreadable,  // the file exists but cannot be read: it is left as it is
        Locked,     // another writer held the file's lock for the whole wait
        NotWritten,  // the file or its lock file cannot be written
    };
    // The one way files are changed: under the file's lock (a "<file>.lock" beside it) the file is read
    // afresh, edited in memory and, when the edit reports a change, saved atomically, so that a batch
    // of any size is one write and a concurrent writer's keys are not lost.
    static WriteResult Update(const QString& path, const std::function<bool(IniFile&)>& edit,
                              int lockWaitMs = DefaultLockWaitMs);
    static constexpr int DefaultLockWaitMs = 5000;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    // False when there was nothing to remove.
    bool RemoveKey(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);
    // Removes every key and comment of the section but keeps its header in its place, so that a list
    // rewritten into it stays where it stood. False when the section is missing.
    bool ClearSection(const QString& section);

    // Writes a temporary file and renames it into place; false when that fails.
    bool Save(const QString& path) const;

    // The line text a value is stored as, and the value a stored line text gives.
    static QString EncodedValue(const QString& value);
    static QString DecodedValue(const QString& stored);

private:
    // A "[name]" line with the lines up to the next one; the lines before the first header form a
    // section without a name that no lookup finds. Names are looked up through hashes, so a batch of
    // any size costs time in proportion to its keys.
    struct Section {
        bool hasHeader = false;
        QStringList lines;                  // the header first, when there is one
        QHash<QString, qsizetype> keys;     // case-folded key name → the line of its first occurrence
        void indexKeys();
        qsizetype behindLastLine() const;
    };
    Section* Find(const QString& section);
    const Section* Find(const QString& section) const;
    void IndexSections();

    std::vector<Section> m_sections;
    QHash<QString, size_t> m_index;  // case-folded section name → its first section
    QString m_lineEnd = QStringLiteral("\r\n");
};
