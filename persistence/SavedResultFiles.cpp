/*
 * Builds the paths of a result's two files from folder and name, and lists, deletes, renames and
 * writes them as one unit. The free functions keep no state, so the disk alone tells what exists.
 * Two renames are not one atomic step, so Rename and PairWriter::Commit move the row file first
 * and undo that when the sidecar fails. A PairWriter is used in the order Open, writing to Rows(),
 * Commit; a failed step returns false and leaves its error number and path in the object.
 */
#include "persistence/SavedResultFiles.h"

#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace SavedResultFiles {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

bool exists(const QString& path)
{
    return z_Filesystem::xExistFile(path);
}

// rename() replaces an existing target without notice, so Rename looks for the new names
// beforehand. errno is read within the same expression, before the temporary path buffers are
// destroyed.
int32_t renameFile(const QString& from, const QString& to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

QString errorText(int32_t code)
{
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

}  // namespace

QString RowFilePath(const QString& folder, const QString& name)
{
    return folder + u'/' + name + RowFileExtension;
}

QString SidecarPath(const QString& folder, const QString& name)
{
    return folder + u'/' + name + SidecarExtension;
}

QStringList Names(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    const QString pattern = QStringLiteral("*") + RowFileExtension;
    for (const QFileInfo& entry : dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // The pattern matches without regard to case; the extension is the program's own.
        if (!entry.fileName().endsWith(RowFileExtension))
            continue;
        // "a.zsr2" gives "a"; a file called just ".zsr2" gives an empty name and is skipped.
        const QString name = entry.fileName().chopped(RowFileExtension.size());
        if (!name.isEmpty() && exists(SidecarPath(folder, name)))
            names += name;
    }
    return names;
}

QString Delete(const QString& folder, const QString& name)
{
    QString failure;
    for (const QString& path : {RowFilePath(folder, name), SidecarPath(folder, name)}) {
        QString text;
        // A failure does not end the loop: both files are tried, and the first error text is
        // returned.
        if (z_Filesystem::xDeleteFile(path, true, text) == 0 && failure.isEmpty())
            failure = text;
    }
    return failure;
}

RenameOutcome Rename(const QString& folder, const QString& oldName, const QString& newName, QString& failure)
{
    // Without this, the pair's own files would be found below and reported as NameTaken.
    if (newName == oldName)
        return RenameOutcome::Renamed;
    const QString oldRows = RowFilePath(folder, oldName);
    const QString newRows = RowFilePath(folder, newName);
    const QString oldSidecar = SidecarPath(folder, oldName);
    const QString newSidecar = SidecarPath(folder, newName);
    // Half a pair blocks the name too: with only "b.ini2" present, renaming to "b" gives
    // NameTaken, though Names does not list "b".
    if (exists(newRows) || exists(newSidecar))
        return RenameOutcome::NameTaken;
    if (const int32_t error = renameFile(oldRows, newRows); error != 0) {
        failure = errorText(error);
        return RenameOutcome::Failed;
    }
    if (const int32_t error = renameFile(oldSidecar, newSidecar); error != 0) {
        failure = errorText(error);
        renameFile(newRows, oldRows);
        return RenameOutcome::Failed;
    }
    return RenameOutcome::Renamed;
}

PairWriter::PairWriter(const QString& folder, const QString& name)
    : m_rows(RowFilePath(folder, name)), m_sidecar(SidecarPath(folder, name))
{
}

bool PairWriter::failed(const ReplacingFile& file)
{
    return failed(file.Error(), file.Target());
}

bool PairWriter::failed(int32_t error, const QString& path)
{
    m_error = error;
    m_failedPath = path;
    return false;
}

bool PairWriter::Open()
{
    return m_rows.Open() || failed(m_rows);
}

bool PairWriter::Commit(const QByteArray& sidecar)
{
    if (!m_rows.Finish())
        return failed(m_rows);
    if (!m_sidecar.Open())
        return failed(m_sidecar);
    // A short write need not leave an error number, so EIO stands in for 0.
    if (m_sidecar.Device().write(sidecar) != sidecar.size() || !m_sidecar.Finish())
        return failed(m_sidecar.Error() != 0 ? m_sidecar.Error() : EIO, m_sidecar.Target());

    // The earlier row file is kept under a second name until the sidecar is in place.
    const QString rows = m_rows.Target();
    const QString backup = m_rows.TempPath() + QStringLiteral(".old");
    bool backedUp = false;
    if (exists(rows)) {
        // A hard link keeps the row file reachable under its own name meanwhile; where linking
        // fails, it is moved aside instead.
        if (::link(native(rows).constData(), native(backup).constData()) != 0) {
            if (const int32_t error = renameFile(rows, backup); error != 0)
                return failed(error, rows);
        }
        backedUp = true;
    }
    auto restore = [&] {
        if (backedUp)
            renameFile(backup, rows);
        else
            ::unlink(native(rows).constData());
    };
    if (!m_rows.Commit()) {
        // After a move the name is free and the backup goes back. After a link both names mean the
        // same file, and rename() would then do nothing, so the second name is unlinked.
        if (backedUp && !exists(rows))
            renameFile(backup, rows);
        else if (backedUp)
            ::unlink(native(backup).constData());
        return failed(m_rows);
    }
    if (!m_sidecar.Commit()) {
        restore();
        return failed(m_sidecar);
    }
    if (backedUp)
        ::unlink(native(backup).constData());
    return true;
}

}  // namespace SavedResultFiles
