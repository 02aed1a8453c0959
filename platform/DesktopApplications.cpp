/*
 * Finds the applications that open a MIME type and turns an entry's Exec line into a program with
 * its arguments. ApplicationsFor gathers ids from the mimeapps.list files, the desktop entries and
 * mimeinfo.cache, all parsed by readKeyFile, and ranks them; LaunchCall builds the call for the
 * entry chosen. Field codes are replaced only after Exec has been split, so a file name with
 * blanks or quotes stays one argument. The folder order in XdgFolders is the precedence
 * everywhere, and nothing is kept between calls.
 */
#include "platform/DesktopApplications.h"

#include "core/DiskName.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QTextStream>

namespace DesktopApplications {

namespace {

using Groups = QHash<QString, QHash<QString, QString>>;

// A desktop key file as the desktop reads it: names match exactly, the first of equal
// keys counts, values keep everything after "=" but leading blanks.
Groups readKeyFile(const QString& path)
{
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines without "=", lines with an empty key, and keys that stand before the first
        // group header.
        if (equals <= 0 || group.isEmpty())
            continue;
        // A group header that appears twice continues the same group, so the first of equal keys
        // wins across both parts.
        QHash<QString, QString>& keys = groups[group];
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// The string escapes \s \n \t \r \\ of a value.
QString unescaped(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        // An unknown escape keeps its backslash, because Exec has a second level of quoting: the
        // file's \\$ becomes \$ here, and ExecArguments then makes it $ inside quotes.
        default: out += u'\\'; out += value[i]; break;
        }
    }
    return out;
}

// Splits at ";" and drops empty items, so the usual closing separator adds nothing: "a;b;" gives a
// and b.
QStringList listValue(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(u';'))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// An unset variable and an empty one both take the fallback; empty parts between colons are
// skipped.
QStringList splitDirs(const QByteArray& variable, const QString& fallback)
{
    const QString value = QString::fromLocal8Bit(qgetenv(variable.constData()));
    QStringList dirs;
    for (const QString& dir : (value.isEmpty() ? fallback : value).split(u':'))
        if (!dir.isEmpty())
            dirs << dir;
    return dirs;
}

}  // namespace

std::optional<Entry> Read(const QString& path, const QString& id)
{
    const Groups groups = readKeyFile(path);
    const auto group = groups.constFind(QStringLiteral("Desktop Entry"));
    if (group == groups.cend())
        return std::nullopt;
    const auto value = [&](const char* key) { return unescaped(group->value(QString::fromLatin1(key))); };
    // A missing key reads as an empty string: without Type or Exec the entry is refused, without
    // Hidden it passes.
    if (value("Type") != u"Application" || value("Hidden") == u"true" || value("Exec").isEmpty())
        return std::nullopt;
    return Entry{id, path, value("Name"), value("Icon"), value("Exec"), listValue(value("MimeType"))};
}

std::optional<QStringList> ExecArguments(const QString& exec)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument from no argument at all: app "" gives two arguments, the
    // second empty, while trailing blanks give none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // A closing quote ends the quoting but not the argument, so a"b c"d becomes the single
            // argument ab cd.
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    return arguments;
}

std::optional<ProgramCall> LaunchCall(const Entry& entry, const QString& file)
{
    const std::optional<QStringList> tokens = ExecArguments(entry.Exec);
    if (!tokens || tokens->isEmpty())
        return std::nullopt;
    QStringList arguments;
    for (const QString& token : *tokens) {
        // The icon needs two arguments, so the code counts only as a whole token; inside a longer
        // token %i vanishes like an unknown code.
        if (token == u"%i") {
            if (!entry.Icon.isEmpty())
                arguments << QStringLiteral("--icon") << entry.Icon;
            continue;
        }
        QString argument;
        // Stays true while the token has held nothing but field codes; literal text and %% clear
        // it.
        bool onlyCodes = true;
        for (qsizetype i = 0; i < token.size(); ++i) {
            // The scan runs over the token and never over the text put in, so a file named "%c" is
            // not expanded again. With the file "/a b", the token --open=%f becomes the one
            // argument --open=/a b. A lone % at the end is taken literally.
            if (token[i] != u'%' || i + 1 == token.size()) {
                argument += token[i];
                onlyCodes = false;
                continue;
            }
            switch (token[++i].unicode()) {
            case u'f': case u'F': argument += file; break;
            case u'u': case u'U': argument += QString::fromLatin1(DiskName::toFileUrl(file).toEncoded()); break;
            case u'c': argument += entry.Name; break;
            case u'k': argument += entry.Path; break;
            case u'%': argument += u'%'; onlyCodes = false; break;
            default: break;  // deprecated or unknown codes vanish
            }
        }
        // A token of deprecated codes alone leaves no empty argument behind.
        if (!argument.isEmpty() || !onlyCodes)
            arguments << argument;
    }
    // Happens when every token vanished, as with an Exec of only deprecated codes; takeFirst below
    // needs at least one item.
    if (arguments.isEmpty())
        return std::nullopt;
    // Braces evaluate from left to right, so the program is taken off the list before the rest is
    // passed on as arguments; parentheses would not promise that order.
    ProgramCall call{arguments.takeFirst(), arguments};
    return call;
}

XdgFolders XdgFolders::FromEnvironment()
{
    const QString home = QDir::homePath();
    XdgFolders folders;
    folders.ConfigDirs = splitDirs("XDG_CONFIG_HOME", home + u"/.config"_qs) + splitDirs("XDG_CONFIG_DIRS", u"/etc/xdg"_qs);
    folders.DataDirs = splitDirs("XDG_DATA_HOME", home + u"/.local/share"_qs) +
                       splitDirs("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_qs);
    return folders;
}

std::vector<Entry> ApplicationsFor(const QString& mimeType, const XdgFolders& folders)
{
    // The exact type comes before its ancestors, and the ranking below follows this order; a type
    // unknown to the MIME database is looked up by its name alone.
    QStringList types{mimeType};
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid())
        types += type.allAncestors();

    // All configuration folders come before the data folders, so a user's choice outranks the
    // lists installed with applications. A missing file parses to no groups and contributes
    // nothing.
    QStringList listFiles;
    for (const QString& dir : folders.ConfigDirs)
        listFiles << dir + u"/mimeapps.list"_qs;
    QStringList applicationDirs;
    for (const QString& dir : folders.DataDirs) {
        applicationDirs << dir + u"/applications"_qs;
        listFiles << dir + u"/applications/mimeapps.list"_qs;
    }
    std::vector<Groups> lists;
    for (const QString& path : listFiles)
        lists.push_back(readKeyFile(path));

    // The entries of every folder, read once: a later folder never hides an earlier one's id.
    QHash<QString, Entry> entries;
    QHash<QString, QStringList> declared;  // MIME type → ids, from mimeinfo.cache or MimeType keys
    for (const QString& dir : applicationDirs) {
        const QDir folder(dir);
        for (const QString& name : folder.entryList({u"*.desktop"_qs}, QDir::Files)) {
            if (entries.contains(name))
                continue;
            if (std::optional<Entry> entry = Read(folder.filePath(name), name))
                entries.insert(name, *entry);
        }
        // Decided per folder: where a cache exists its lists are used, and the MimeType keys of
        // that folder's entries are read only when it has none.
        const Groups cache = readKeyFile(folder.filePath(u"mimeinfo.cache"_qs));
        if (cache.contains(u"MIME Cache"_qs)) {
            for (auto it = cache[u"MIME Cache"_qs].cbegin(); it != cache[u"MIME Cache"_qs].cend(); ++it)
                declared[it.key()] += listValue(it.value());
        } else {
            // The Path comparison limits this to entries loaded from this very folder; an id
            // already taken from an earlier folder is not declared again at this one's rank.
            for (const QString& name : folder.entryList({u"*.desktop"_qs}, QDir::Files))
                if (const auto entry = entries.constFind(name); entry != entries.cend() && entry->Path == folder.filePath(name))
                    for (const QString& declaredType : entry->MimeTypes)
                        declared[declaredType] << name;
        }
    }

    QStringList ordered;
    QSet<QString> removed;
    for (const QString& t : types) {
        for (const Groups& list : lists)
            for (const QString& id : listValue(list.value(u"Removed Associations"_qs).value(t)))
                removed.insert(id);
        // The group is the outer loop, so a default from the last list still precedes an added
        // association from the first. If text/html has default A and added B, and its parent has
        // default C, the order is A, B, the ids declared for text/html, then C.
        for (const char* group : {"Default Applications", "Added Associations"})
            for (const Groups& list : lists)
                ordered += listValue(list.value(QString::fromLatin1(group)).value(t));
        ordered += declared.value(t);
    }
    std::vector<Entry> result;
    QSet<QString> seen;
    // An id named several times keeps its first and best place. Ids without a loaded entry are
    // dropped, since a list may still name an application that is no longer installed.
    for (const QString& id : ordered) {
        if (removed.contains(id) || seen.contains(id) || !entries.contains(id))
            continue;
        seen.insert(id);
        result.push_back(entries.value(id));
    }
    return result;
}

}  // namespace DesktopApplications
