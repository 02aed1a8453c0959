/*
 * Brings folder paths into one comparable form and finds two included rows that would search the
 * same folder. FindOverlap normalises each included row, reads its device and inode, and passes
 * every pair to Overlap, which tries equality first and then asks Holds in both directions.
 * Containment is tested on the path text first, then by file identity, which needs more calls to
 * the file system. Reading pasted folder lines and building the compare command are separate
 * helpers.
 */
#include "setup/SourceFolderPaths.h"

#include "platform/z_System.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <sys/stat.h>

namespace SourceFolderPaths {

namespace {

// An inode number repeats across file systems, so it identifies a folder only together with its
// device.
struct FolderId {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FolderId&) const = default;
};

// stat follows links, so a link to a folder gives the id of its target. A missing path or a plain
// file gives nullopt.
std::optional<FolderId> IdOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderId{st.st_dev, st.st_ino};
}

// One included row as the check sees it.
struct CheckedFolder {
    QString Path;
    bool Subfolders = false;
    bool Drive = false;
    std::optional<FolderId> Id;
};

// The added "/" keeps "/data2" from counting as inside "/data". The root has its own case, since
// "//" would match no cleaned path.
bool InsideByPath(const QString& inner, const QString& outer)
{
    return outer == u'/' ? inner.startsWith(u'/') : inner.startsWith(outer + u'/');
}

// The inner folder or one of its parents is the outer folder (bind mounts, links on the way).
bool InsideById(const CheckedFolder& inner, const CheckedFolder& outer)
{
    if (!inner.Id || !outer.Id)
        return false;
    QString path = inner.Path;
    for (;;) {
        const QString parent = QFileInfo(path).path();
        // At the top, "/" is its own parent, which ends the climb.
        if (parent == path)
            return false;
        path = parent;
        // outer.Id is set here, so a parent that cannot be read (nullopt) does not match it.
        if (IdOf(path) == outer.Id)
            return true;
    }
}

bool Holds(const CheckedFolder& outer, const CheckedFolder& inner)
{
    if (!InsideByPath(inner.Path, outer.Path) && !InsideById(inner, outer))
        return false;
    if (outer.Subfolders)
        return true;
    // A drive row stands for its whole file system.
    return outer.Drive && inner.Id && outer.Id && inner.Id->Device == outer.Id->Device;
}

bool Overlap(const CheckedFolder& a, const CheckedFolder& b)
{
    // The test of a.Id keeps two missing folders, both without an id, from counting as the same
    // one.
    if (a.Path == b.Path || (a.Id && a.Id == b.Id))
        return true;
    return Holds(a, b) || Holds(b, a);
}

}  // namespace

QString NormalisedFolder(const QString& path)
{
    QString expanded = z_System::ReplaceSystemvariablen(path.trimmed());
    // Runs after the tokens are expanded, so a token that yields "~/x" is resolved too. mid(1)
    // keeps the slash.
    if (expanded == u'~' || expanded.startsWith(QLatin1String("~/")))
        expanded = QDir::homePath() + expanded.mid(1);
    if (expanded.isEmpty())
        return {};
    const QString cleaned = QDir::cleanPath(expanded);
    // canonicalFilePath is empty for a folder that does not exist; the cleaned text then stands
    // in, with its links unresolved.
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    return canonical.isEmpty() ? cleaned : canonical;
}

QString FolderKey(const QString& path)
{
    const QString folder = NormalisedFolder(path);
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

bool FolderExists(const QString& path, const QStringList& mountPoints)
{
    const QString folder = NormalisedFolder(path);
    return !folder.isEmpty() && (mountPoints.contains(folder) || QFileInfo(folder).isDir());
}

std::optional<std::pair<size_t, size_t>> FindOverlap(const std::vector<SourceFolderRow>& rows)
{
    std::vector<std::pair<size_t, CheckedFolder>> checked;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].Included)
            continue;
        const QString path = NormalisedFolder(rows[i].Path);
        // The row's own index is stored because excluded rows are skipped: with row 0 excluded, an
        // overlap of the first two checked rows is returned as (1, 2).
        checked.push_back({i, {path, rows[i].Subfolders, rows[i].Kind == SourceFolderDrive, IdOf(path)}});
    }
    for (size_t a = 0; a < checked.size(); ++a)
        for (size_t b = a + 1; b < checked.size(); ++b)
            if (Overlap(checked[a].second, checked[b].second))
                return std::pair{checked[a].first, checked[b].first};
    return std::nullopt;
}

QStringList PastedFolders(const QString& text)
{
    QStringList folders;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        // Drops blank lines and single characters, a lone "/" among them.
        if (line.size() <= 1)
            continue;
        if (line.startsWith(QLatin1String("file://"))) {
            const QUrl url(line);
            if (url.isLocalFile())
                folders << url.toLocalFile();
        } else if (line.startsWith(u'/') || line.startsWith(QLatin1String("~/")) || line.startsWith(u'%')) {
            folders << line;
        }
    }
    return folders;
}

QString CompareCommand(const QString& program)
{
    QString quoted = program;
    // The quoting of QProcess::splitCommand, which takes the command apart again: a quoted
    // stretch keeps its blanks, three quotes stand for one.
    if (program.contains(u' ') || program.contains(u'\t') || program.contains(u'"')) {
        // Inner quotes are tripled before the outer pair is added, or that pair would be tripled
        // too. /opt/my tool becomes "/opt/my tool" %1 %2, with the placeholders outside the quotes
        // as arguments of their own.
        quoted.replace(u'"', QLatin1String("\"\"\""));
        quoted = u'"' + quoted + u'"';
    }
    return quoted + QStringLiteral(" %1 %2");
}

}  // namespace SourceFolderPaths
