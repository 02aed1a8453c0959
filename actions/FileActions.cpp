/*
 * Checks a file on disk against its result row and carries out the operations on a single file:
 * trash or delete, copy or move into the target folder, cut to zero bytes. The operations take a
 * FileEntry the caller has already inspected, hand it to FileOps, which answers 0 or an error
 * number, and turn that number into a translated text or a log line. MatchesRecord is the gate
 * that callers pass before they act, and keptFiles applies it to the unchecked rows. BackupDaten
 * depends on state set elsewhere: m_TargetFolder from prepareRun and m_proceed from
 * Delete_SelectedFiles.
 */
#include "actions/FileActions.h"

#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "core/DiskName.h"
#include "platform/z_Filesystem.h"
#include "platform/z_FilesystemShell.h"

#include <QFile>
#include <cerrno>

using z_Translate::TL;

namespace {

const char* const Module = "frmDuplikateSuchen";

// The file's modification time as the search records it: local with the offset in force now
// (InvalidFileDate for a time out of range), stored as a whole number or, as the result sink stores
// it, as a date through LocalDateConverter. The same conversion of an unchanged time gives the same value.
bool DateMatches(const CellValue& recorded, const struct stat& st, z_Filesystem::LocalDateConverter& dates)
{
    z_Filesystem::LocalDateTime local = 0;
    if (!z_Filesystem::LocalDateFromUtc(st.st_mtim.tv_sec, z_Filesystem::CurrentUtcOffset(), local))
        local = z_Filesystem::InvalidFileDate;
    // The disk time is converted towards the recorded form, not the other way round, so both sides
    // have gone through the same conversion when they are compared.
    if (recorded.type() == CellType::Date)
        return recorded.dateMs() == dates.utcMs(local);
    return recorded.toInt() == local;
}

}  // namespace

FileActions::FileActions(ResultRows& rows, FileActionView& view, FileOps& ops) : m_rows(rows), m_view(view), m_ops(ops)
{
}

// Expects an entry filled by a successful Inspect. The first mismatch answers false; a property
// the row does not carry is passed over rather than counted as a mismatch.
bool FileActions::MatchesRecord(RowId row, const FileEntry& file) const
{
    if (!file.IsRegular())
        return false;
    const TreeGridStore& grid = m_rows.Grid();
    const ResultCellKeys& keys = m_rows.Keys();
    if (file.Status.st_size != m_rows.File_GetSize(row))
        return false;
    // The date may stand on the file row or once on its group row; the file's own cell wins. With
    // neither, NoRow skips the date test.
    const RowId group = grid.parent(row);
    const RowId dated = grid.hasCell(row, keys.date) ? row : grid.hasCell(group, keys.date) ? group : NoRow;
    if (dated != NoRow && !DateMatches(grid.cell(dated, keys.date), file.Status, m_dates))
        return false;
    // An empty identity text counts as not recorded. Otherwise a new file with the same size and
    // date but another inode is refused.
    if (grid.hasCell(row, keys.id)) {
        const QString identity = grid.cell(row, keys.id).toText();
        if (!identity.isEmpty() && !z_Filesystem::IdentityNamesInode(identity, file.Status.st_ino))
            return false;
    }
    return true;
}

// Entries come in row order, so the front one is the first kept file of the group, which
// linkTargetFor relies on. Each lives on the heap, so raw pointers to it stay valid when the
// vector grows or is moved.
std::vector<std::unique_ptr<FileEntry>> FileActions::keptFiles(RowId group) const
{
    const TreeGridStore& grid = m_rows.Grid();
    std::vector<std::unique_ptr<FileEntry>> kept;
    for (RowId row = grid.firstChild(group); row != NoRow; row = grid.nextSibling(row)) {
        // A check value other than 0 already rules a row out, so a file counts as kept only when
        // it is plainly unchecked.
        if (grid.check(row) != 0 || grid.cellInt(row, m_rows.Keys().archiv) != 0)
            continue;
        auto file = std::make_unique<FileEntry>();
        // A file that cannot be inspected or has changed is left out, so the result can be empty
        // although unchecked rows exist. handleFile tells that case apart by allChecked.
        if (m_ops.Inspect(m_rows.File_GetPathFromNode(row), *file) == 0 && MatchesRecord(row, *file))
            kept.push_back(std::move(file));
    }
    return kept;
}

// With number 7, "bild.jpg" becomes "bild-007.jpg" and "README" becomes "README-007"; three digits
// are a minimum, so 1234 gives "bild-1234.jpg".
QString FileActions::NumberedName(const QString& fileName, int number)
{
    const QString extension = z_Filesystem::xGetExtension(fileName);
    QString name = z_Filesystem::xGetFileNameWithoutExtension(fileName) + u'-'
                   + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    if (!extension.isEmpty())
        name += u'.' + extension;
    return name;
}

// At 9:05, "%1_%HH%NN%2" turns "foto.jpg" into "foto_0905.jpg". The extension appears only where
// the pattern has %2. Tokens are matched with case, so "%hh" stays as it is.
QString FileActions::ExpandRenamePattern(const QString& pattern, const QString& fileName, const QDateTime& now)
{
    const QString extension = z_Filesystem::xGetExtension(fileName);
    const QDate date = now.date();
    const QTime time = now.time();
    auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Longest token first, so "%YYYY" is never read as "%YY" and "YY".
    const std::pair<QString, QString> tokens[] = {
        {QStringLiteral("%1"), z_Filesystem::xGetFileNameWithoutExtension(fileName)},
        {QStringLiteral("%2"), extension.isEmpty() ? QString() : u'.' + extension},
        {QStringLiteral("%YYYY"), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))},
        {QStringLiteral("%YY"), two(date.year() % 100)},
        {QStringLiteral("%MM"), two(date.month())},
        {QStringLiteral("%DD"), two(date.day())},
        {QStringLiteral("%HH"), two(time.hour())},
        {QStringLiteral("%NN"), two(time.minute())},
        {QStringLiteral("%SS"), two(time.second())},
    };
    QString result;
    // The index moves over the pattern only, while values go into the result. A file whose own
    // name contains "%2" therefore keeps that text.
    for (qsizetype i = 0; i < pattern.size();) {
        bool replaced = false;
        if (pattern[i] == u'%') {
            for (const auto& [token, value] : tokens) {
                if (QStringView(pattern).mid(i).startsWith(token)) {
                    result += value;
                    i += token.size();
                    replaced = true;
                    break;
                }
            }
        }
        // Ordinary characters and a percent sign that begins no known token are copied singly, so
        // every turn advances and the loop ends.
        if (!replaced)
            result += pattern[i++];
    }
    return result;
}

QString FileActions::Delete_File(const FileEntry& file, int32_t mode)
{
    return ZxTrap("Delete_File", Module, [&] {
        const bool recycle = mode != -1;
        const int32_t error = recycle ? m_ops.Trash(file) : m_ops.Remove(file);
        // A file already gone counts as success: the empty answer lets the caller treat its row as
        // after a deletion.
        if (error == ENOENT) {
            modMain::LogProtokoll(TL(4936, QStringLiteral("NICHT GEFUNDEN: %1"), file.Path));
            return QString();
        }
        // A refused move to the trash is reported and does not fall back to permanent deletion.
        if (error != 0) {
            const QString reason = FileOps::ErrorText(error);
            return recycle ? TL(3706, QStringLiteral("Die Datei '%1' konnte nicht in den Papierkorb verschoben werden: %2"),
                                file.Path, reason)
                           : TL(3704, QStringLiteral("Die Datei '%1' konnte nicht gelöscht werden: %2"), file.Path, reason);
        }
        modMain::LogProtokoll(recycle ? TL(3707, QStringLiteral("PAPIERKORB: %1"), file.Path)
                                      : TL(3705, QStringLiteral("GELÖSCHT: %1"), file.Path));
        return QString();
    }, file.Path, mode);
}

// Creates and opens the folder, clears the name in flat mode, then transfers. On failure
// Fehlermeldung gives the reason, and runAction adds the file and folder around it.
bool FileActions::BackupDaten(const FileEntry& file, QString& Fehlermeldung, QString& Backupdatei, bool MoveTheFile,
                              bool OrdnerstrukturAnlegen, QString* timesWarning)
{
    return ZxTrap("BackupDaten", Module, [&] {
        // Below the file's own folder structure, or flat into the target folder.
        QString folder = OrdnerstrukturAnlegen ? z_Filesystem::xRemoveBackslash(m_TargetFolder)
                                                     + z_Filesystem::xGetParentFolder(file.Path)
                                               : z_Filesystem::xAddBackslash(m_TargetFolder);
        // With target "/backup", "/home/a/x.txt" goes to "/backup/home/a" with its structure and
        // to "/backup" without. A target that is the root itself trims to an empty text, which is
        // put back as "/".
        folder = z_Filesystem::xRemoveBackslash(folder);
        if (folder.isEmpty())
            folder = QStringLiteral("/");
        if (z_Filesystem::xCreatePath_W(folder, Fehlermeldung) == 0)
            return false;
        OsFile target;
        // From here on the folder is addressed through its open descriptor, so look-up, shift and
        // transfer act in the same folder even if its path changes meanwhile.
        if (const int32_t error = m_ops.OpenFolder(folder, target)) {
            Fehlermeldung = FileOps::ErrorText(error);
            return false;
        }
        // The text form serves the reported path and the numbering; the disk calls get file.Name
        // itself.
        const QString fileName = DiskName::toText(file.Name.toStdString());
        Backupdatei = z_Filesystem::xAddBackslash(folder) + fileName;

        struct stat existing;
        if (!OrdnerstrukturAnlegen && m_ops.LookUp(target.Fd(), file.Name, existing) == 0) {
            // A copy into the file's own folder would shift the file itself aside.
            if (existing.st_dev == file.Status.st_dev && existing.st_ino == file.Status.st_ino) {
                Fehlermeldung = FileOps::ErrorText(SameFileRefused);
                return false;
            }
            // The file already there gives way and the new one takes the plain name: with number
            // 1, an existing "a.jpg" becomes "a-001.jpg".
            const int32_t error = m_ops.ShiftAside(target.Fd(), file.Name, [&](int number) {
                return DiskName::toByteArray(NumberedName(fileName, number));
            });
            if (error != 0) {
                Fehlermeldung = TL(4941, QStringLiteral("Die vorhandene Datei '%1' konnte nicht umbenannt werden: %2"),
                                   Backupdatei, FileOps::ErrorText(error));
                return false;
            }
        }

        int32_t timesError = 0;
        // Below the folder structure the target path mirrors the source path, so the file found
        // there stands for the same source and may be replaced. In flat mode it can be an
        // unrelated file of the same name, hence the shift above.
        const bool replace = OrdnerstrukturAnlegen;
        const int32_t error = MoveTheFile ? m_ops.MoveTo(file, target.Fd(), file.Name, replace, m_proceed, timesError)
                                          : m_ops.CopyTo(file, target.Fd(), file.Name, replace, m_proceed, timesError);
        if (error != 0) {
            Fehlermeldung = FileOps::ErrorText(error);
            return false;
        }
        // A copy's times are a courtesy; a moved file whose times were refused has still moved.
        if (MoveTheFile && timesError != 0 && timesWarning)
            *timesWarning = QStringLiteral("SetFileTime: ") + FileOps::ErrorText(timesError);
        return true;
    }, file.Path, m_TargetFolder, Backupdatei, Fehlermeldung);
}

// The failure text goes to the log here and not back to the caller, which needs the answer only to
// decide on its own success line.
bool FileActions::SetFileToZeroLength(const FileEntry& file, const std::vector<const FileEntry*>& kept)
{
    return ZxTrap("SetFileToZeroLength", Module, [&] {
        const int32_t error = m_ops.TruncateToZero(file, kept);
        if (error == 0)
            return true;
        modMain::LogProtokoll(TL(3748, QStringLiteral("Beim Zugriff auf die Datei '%1' ist ein Fehler aufgetreten: %2 (%3)"),
                                 file.Path, FileOps::ErrorText(error), QStringLiteral("SetFileToZeroLength")),
                              true, true);
        return false;
    }, file.Path);
}
