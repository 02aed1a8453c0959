/*
 * Removes, trashes, copies, moves, renames and truncates files, and replaces them by links.
 * Inspect comes first: it fills a FileEntry with the open folder and a snapshot of the entry's
 * status, against which Confirm, copying and truncating later compare the file as it then is.
 * CopyTo and MoveTo share checkTarget and copyToTemporary, and new content gets its final name
 * only by a rename. The operations make their system calls through the small virtual steps at the
 * end, and each step returns 0 or an error code that ErrorText can turn into text.
 */
#include "actions/FileOps.h"

#include "core/z_Translate.h"
#include "core/DiskName.h"
#include "platform/FreedesktopTrash.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using z_API_Helper_Functions::KeepErrno;
using z_Translate::TL;

namespace {

int32_t Errno()
{
    // A failed call must not come back as 0, since callers read 0 as success; a missing errno
    // therefore becomes EIO.
    const int32_t error = KeepErrno();
    return error != 0 ? error : EIO;
}

// The same file in the same state: a file rewritten or replaced meanwhile differs in one of these.
bool Unchanged(const struct stat& was, const struct stat& now)
{
    // Only the type bits of the mode count, so a chmod is no change. The change time is left out
    // too, so a rename or a new hard link, which leaves size and modification time alone, still
    // passes.
    return was.st_dev == now.st_dev && was.st_ino == now.st_ino && (was.st_mode & S_IFMT) == (now.st_mode & S_IFMT)
           && was.st_size == now.st_size && was.st_mtim.tv_sec == now.st_mtim.tv_sec
           && was.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

bool SameInode(const struct stat& a, const struct stat& b)
{
    // Inode numbers are unique only within one device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool FileEntry::SameEntry(const FileEntry& other) const
{
    // Two hard links in one folder share an inode but differ in name: SameFile holds for them,
    // SameEntry does not.
    return SameInode(FolderStatus, other.FolderStatus) && Name == other.Name;
}

bool FileEntry::SameFile(const FileEntry& other) const
{
    return SameInode(Status, other.Status);
}

int32_t FileOps::Inspect(const QString& path, FileEntry& entry)
{
    // Splits at the last slash: "/tmp/x" gives folder "/tmp" and name "x", "/x" gives folder "/"
    // and name "x". A path without a slash or ending in one names no entry here and is ENOENT.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || slash == path.size() - 1)
        return ENOENT;
    entry.Path = path;
    entry.Name = DiskName::toByteArray(QStringView(path).mid(slash + 1));
    if (const int32_t error = openFolder(slash == 0 ? QStringLiteral("/") : path.left(slash), entry.Folder))
        return error;
    // Read from the open descriptor, not the path, so it describes the very folder that later
    // steps work in.
    if (fstat(entry.Folder.Fd(), &entry.FolderStatus) != 0)
        return Errno();
    return statAt(entry.Folder.Fd(), entry.Name, entry.Status);
}

int32_t FileOps::Confirm(const FileEntry& file)
{
    struct stat now;
    if (const int32_t error = statAt(file.Folder.Fd(), file.Name, now))
        return error;
    return Unchanged(file.Status, now) ? 0 : FileChanged;
}

int32_t FileOps::Remove(const FileEntry& file)
{
    // A file that is gone or has changed ends here with its code, before anything is unlinked.
    if (const int32_t error = Confirm(file))
        return error;
    return unlinkAt(file.Folder.Fd(), file.Name);
}

int32_t FileOps::Trash(const FileEntry& file)
{
    if (const int32_t error = Confirm(file))
        return error;
    return moveToTrash(file.Path);
}

int32_t FileOps::checkTarget(const FileEntry& file, int targetFolder, const QByteArray& targetName, bool replace)
{
    struct stat target;
    // The status is that of the entry itself, so even a dangling link counts as an existing
    // target.
    const int32_t error = statAt(targetFolder, targetName, target);
    if (error == ENOENT)
        return 0;
    if (error != 0)
        return error;
    // Tested before replace is considered, and by inode, so another hard link of the file is
    // refused as well. A rename between two names of one inode reports success but does nothing,
    // and the source would stay.
    if (SameInode(target, file.Status))
        return SameFileRefused;
    return replace ? 0 : EEXIST;
}

int32_t FileOps::copyToTemporary(const FileEntry& file, int targetFolder, QByteArray& temporary, int32_t& timesError,
                                 const CopyProceed& proceed)
{
    // The source is only ever opened for reading, and never through a link.
    OsFile source;
    // O_NOFOLLOW makes a link fail with ELOOP, reported as FileNotRegular. O_NONBLOCK keeps the
    // open from waiting when the name is a FIFO; the type is checked only after opening.
    if (const int32_t error = openFileAt(file.Folder.Fd(), file.Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, source))
        return error == ELOOP ? FileNotRegular : error;
    struct stat st;
    // The status comes from the descriptor, so the checks apply to the file that is really read,
    // even if its name is given to another one afterwards.
    if (fstat(source.Fd(), &st) != 0)
        return Errno();
    if (!Unchanged(file.Status, st))
        return FileChanged;
    if (!S_ISREG(st.st_mode))
        return FileNotRegular;

    OsFile copy;
    // Created in the target folder itself, so that the final rename stays within one file system.
    if (const int32_t error = createTemporary(targetFolder, QByteArrayLiteral(".zxcopy-"), temporary, copy))
        return error;
    int32_t error = copyContent(source.Fd(), copy.Fd(), st.st_size, proceed);
    if (error == 0) {
        // Follows the content, because writing would set a new modification time. A failure goes
        // to timesError only and does not fail the copy.
        timesError = copyMetadata(copy.Fd(), st);
        error = syncAndClose(copy);
    }
    // On failure the unfinished copy is removed here and its name cleared, so callers clean up
    // only after a success.
    if (error != 0) {
        unlinkAt(targetFolder, temporary);
        temporary.clear();
    }
    return error;
}

int32_t FileOps::CopyTo(const FileEntry& file, int targetFolder, const QByteArray& targetName, bool replace,
                        const CopyProceed& proceed, int32_t& timesError)
{
    // Reset first, so an early return does not leave a value from a former call.
    timesError = 0;
    if (const int32_t error = checkTarget(file, targetFolder, targetName, replace))
        return error;
    QByteArray temporary;
    if (const int32_t error = copyToTemporary(file, targetFolder, temporary, timesError, proceed))
        return error;
    // checkTarget only spares a useless copy; this rename decides. Without replace, a target that
    // appeared during the copying gives EEXIST and stays as it is.
    if (const int32_t error = renameAt(targetFolder, temporary, targetFolder, targetName, replace)) {
        unlinkAt(targetFolder, temporary);
        return error;
    }
    return 0;
}

int32_t FileOps::MoveTo(const FileEntry& file, int targetFolder, const QByteArray& targetName, bool replace,
                        const CopyProceed& proceed, int32_t& timesError)
{
    timesError = 0;
    if (const int32_t error = checkTarget(file, targetFolder, targetName, replace))
        return error;
    if (const int32_t error = Confirm(file))
        return error;
    // Only EXDEV, source and target on different file systems, leads on to the copy; success and
    // every other error are final.
    const int32_t renamed = renameAt(file.Folder.Fd(), file.Name, targetFolder, targetName, replace);
    if (renamed != EXDEV)
        return renamed;

    QByteArray temporary;
    if (const int32_t error = copyToTemporary(file, targetFolder, temporary, timesError, proceed))
        return error;
    if (!replace) {
        // The copy takes its free name first; should the source then stay, the copy goes again.
        if (const int32_t error = renameAt(targetFolder, temporary, targetFolder, targetName, false)) {
            unlinkAt(targetFolder, temporary);
            return error;
        }
        // Remove confirms the source again, so one that was changed during the copying gives
        // FileChanged and is kept.
        const int32_t error = Remove(file);
        if (error != 0)
            unlinkAt(targetFolder, targetName);
        return error;
    }
    // The existing target stays until the source is gone.
    if (const int32_t error = Remove(file)) {
        // The source is still in place and the target untouched, so only the temporary copy has to
        // go.
        unlinkAt(targetFolder, temporary);
        return error;
    }
    // Should even this rename fail, the copy stays under its temporary name: nothing is lost.
    return renameAt(targetFolder, temporary, targetFolder, targetName, true);
}

int32_t FileOps::RenameTo(FileEntry& file, const QByteArray& newName)
{
    // A NUL byte is refused because system calls would end the name there: "a\0b" would become
    // "a".
    if (newName.isEmpty() || newName == "." || newName == ".." || newName.contains('/') || newName.contains('\0'))
        return InvalidName;
    if (const int32_t error = Confirm(file))
        return error;
    if (const int32_t error = renameAt(file.Folder.Fd(), file.Name, file.Folder.Fd(), newName, false))
        return error;
    // Updated only after the rename succeeded. Folder and Status stay valid, as the inode, size
    // and modification time are the same, so a later Confirm finds the entry under its new name.
    file.Path = z_Filesystem::xGetPath(file.Path) + u'/' + DiskName::toText(newName.toStdString());
    file.Name = newName;
    return 0;
}

int32_t FileOps::TruncateToZero(const FileEntry& file, const std::vector<const FileEntry*>& kept)
{
    OsFile handle;
    // Opened without O_TRUNC, so nothing is lost before the checks below have passed; they and the
    // truncation use this one descriptor. O_NOCTTY keeps a terminal device from becoming the
    // controlling terminal.
    if (const int32_t error =
            openFileAt(file.Folder.Fd(), file.Name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, handle))
        return error == ELOOP ? FileNotRegular : error;
    struct stat st;
    if (fstat(handle.Fd(), &st) != 0)
        return Errno();
    if (!Unchanged(file.Status, st))
        return FileChanged;
    if (!S_ISREG(st.st_mode))
        return FileNotRegular;
    if (st.st_nlink > 1)
        return SharedContent;
    // The link count alone is not enough: a file with one link can be reached by two paths, for
    // example through a bind mount, and then the kept file is this very file.
    for (const FileEntry* keptFile : kept)
        if (SameInode(keptFile->Status, st))
            return SharedContent;
    return truncateFile(handle.Fd());
}

FileOps::LinkOutcome FileOps::ReplaceByLink(const FileEntry& file, const FileEntry& target, bool hardLink,
                                            const std::function<int32_t()>& removeProcessed)
{
    auto linkFailure = [](int32_t error, bool removed) { return LinkOutcome{error, removed, true}; };
    struct stat targetNow;
    const int32_t targetState = statAt(target.Folder.Fd(), target.Name, targetNow);
    // A target that was changed since it was looked at is refused while the file to be replaced is
    // still untouched.
    if (targetState != 0 || !S_ISREG(targetNow.st_mode) || !Unchanged(target.Status, targetNow))
        return linkFailure(LinkTargetUnfit, false);
    // Compares entries, not inodes: the file may already be a hard link of the target, but it must
    // not be linked to itself.
    if (file.SameEntry(target))
        return linkFailure(SameFileRefused, false);
    // Hard links cannot cross devices; this is found out before anything is created.
    if (hardLink && file.Status.st_dev != targetNow.st_dev)
        return linkFailure(EXDEV, false);

    QByteArray temporary;
    // Starting with EEXIST lets the loop run at least once. A taken name leads to a new one, up to
    // 100 attempts; any other error ends the loop at once.
    int32_t error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temporary = TemporaryName(QByteArrayLiteral(".zxlink-"));
        error = hardLink ? hardLinkAt(target.Folder.Fd(), target.Name, file.Folder.Fd(), temporary)
                         : symLinkAt(DiskName::toByteArray(target.Path), file.Folder.Fd(), temporary);
    }
    if (error != 0)
        return linkFailure(error, false);
    if (hardLink) {
        // The name linked may have been replaced after it was checked.
        struct stat made;
        if (statAt(file.Folder.Fd(), temporary, made) != 0 || !SameInode(made, targetNow)) {
            unlinkAt(file.Folder.Fd(), temporary);
            return linkFailure(LinkTargetUnfit, false);
        }
    }
    // The caller's function removes the file. If it returns an error, the prepared link is dropped
    // and the outcome blames the removal, not the link.
    if (const int32_t removeError = removeProcessed()) {
        unlinkAt(file.Folder.Fd(), temporary);
        return LinkOutcome{removeError, false, false};
    }
    // Without replace, so an entry that another program puts under the freed name meanwhile is not
    // overwritten. The file is gone by now, hence FileRemoved is true in this failure.
    if (const int32_t renameError = renameAt(file.Folder.Fd(), temporary, file.Folder.Fd(), file.Name, false)) {
        unlinkAt(file.Folder.Fd(), temporary);
        return linkFailure(renameError, true);
    }
    return {};
}

int32_t FileOps::ShiftAside(int folder, const QByteArray& name, const std::function<QByteArray(int)>& nameFor)
{
    static constexpr int MostNumbers = 99999;
    for (int number = 1; number <= MostNumbers; ++number) {
        // The rename itself tests whether a name is free, so no gap lies between look and move.
        // With numbers 1 and 2 taken, two tries give EEXIST and the third moves the entry. Any
        // other error ends the search.
        const int32_t error = renameAt(folder, name, folder, nameFor(number), false);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

QString FileOps::ErrorText(int32_t code)
{
    // The class's own codes are negative and have their sentences here; others, such as 17 for
    // EEXIST on Linux, go to the system's error text.
    switch (code) {
    case FileChanged:
        return TL(4930, QStringLiteral("Die Datei wurde seit der Suche verändert oder ersetzt."));
    case FileNotRegular:
        return TL(4931, QStringLiteral("Das ist keine reguläre Datei (sondern z. B. eine Verknüpfung oder ein Ordner)."));
    case SameFileRefused:
        return TL(4932, QStringLiteral("Quelle und Ziel sind dieselbe Datei."));
    case SharedContent:
        return TL(4933, QStringLiteral("Die Daten der Datei gehören auch einer anderen Datei (Hardlink oder behaltene Datei)."));
    case InvalidName:
        return TL(4934, QStringLiteral("Der neue Dateiname ist ungültig."));
    case LinkTargetUnfit:
        return TL(4935, QStringLiteral("Das Ziel der Verknüpfung ist keine vorhandene, unveränderte Datei."));
    default: {
        int32_t errorCode = code;
        return z_API_Helper_Functions::GetAPIErrorText(true, errorCode);
    }
    }
}

// ---- Steps ----------------------------------------------------------------------------------------

int32_t FileOps::openFolder(const QString& path, OsFile& folder)
{
    // O_DIRECTORY makes the open fail when the path leads to something other than a folder.
    ZxResult<OsFile> opened = OsFile::Open(path, O_RDONLY | O_DIRECTORY);
    if (!opened)
        return opened.error();
    folder = std::move(opened).value();
    return 0;
}

int32_t FileOps::statAt(int dir, const QByteArray& name, struct stat& st)
{
    return fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : Errno();
}

int32_t FileOps::openFileAt(int dir, const QByteArray& name, int flags, OsFile& file)
{
    ZxResult<OsFile> opened = OsFile::OpenAt(dir, name, flags);
    if (!opened)
        return opened.error();
    file = std::move(opened).value();
    return 0;
}

int32_t FileOps::createTemporary(int dir, const QByteArray& prefix, QByteArray& name, OsFile& file)
{
    return CreateTemporaryAt(dir, prefix, name, file);
}

int32_t FileOps::copyContent(int from, int to, off_t size, const CopyProceed& proceed)
{
    return CopyFileContent(from, to, size, proceed);
}

int32_t FileOps::copyMetadata(int to, const struct stat& source)
{
    return CopyFileMetadata(to, source);
}

int32_t FileOps::syncAndClose(OsFile& file)
{
    // The data must be on disk before the rename gives the copy its name. The result of closing
    // counts too, since some file systems report a failed write only then.
    if (fsync(file.Fd()) != 0)
        return Errno();
    return file.Close().error();
}

int32_t FileOps::unlinkAt(int dir, const QByteArray& name)
{
    // With flags 0 a folder is not removed but gives an error.
    return unlinkat(dir, name.constData(), 0) == 0 ? 0 : Errno();
}

int32_t FileOps::renameAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, bool replace)
{
    if (!replace)
        return RenameNoReplaceAt(fromDir, from, toDir, to);
    // renameat swaps the target in one step, so the name leads to either the old or the new file
    // at each moment.
    return renameat(fromDir, from.constData(), toDir, to.constData()) == 0 ? 0 : Errno();
}

int32_t FileOps::hardLinkAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to)
{
    // Flags 0: a link at `from` is linked itself, never followed.
    return linkat(fromDir, from.constData(), toDir, to.constData(), 0) == 0 ? 0 : Errno();
}

int32_t FileOps::symLinkAt(const QByteArray& target, int dir, const QByteArray& name)
{
    // The target text is stored as it stands and not checked, which is why ReplaceByLink examines
    // the target beforehand.
    return symlinkat(target.constData(), dir, name.constData()) == 0 ? 0 : Errno();
}

int32_t FileOps::truncateFile(int fd)
{
    return ftruncate(fd, 0) == 0 ? 0 : Errno();
}

int32_t FileOps::moveToTrash(const QString& path)
{
    return FreedesktopTrash::MoveToTrash(path).error();
}

int32_t FileOps::removeFolder(const QString& path)
{
    // rmdir takes only an empty folder; one with entries left gives an error and stays.
    return rmdir(DiskName::toByteArray(path).constData()) == 0 ? 0 : Errno();
}
