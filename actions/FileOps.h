#pragma once

#include "platform/OsFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <vector>

// Failure codes of FileOps beside errno values; negative, so they never meet one.
enum FileOpsError : int32_t {
    FileChanged = -1,      // the entry is no longer the file that was looked at
    FileNotRegular = -2,   // a link, a folder or a special file where a regular file was expected
    SameFileRefused = -3,  // source and target are one file
    SharedContent = -4,    // the data has another name, or is that of a kept file
    InvalidName = -5,      // a new name that is empty, "." or "..", or holds "/"
    LinkTargetUnfit = -6,  // the link target is gone, changed or no regular file
};

// One directory entry as it was looked at: its folder held open, its name and its status (the entry
// itself, never a link's target). Every later step works relative to the folder's descriptor, so a
// folder renamed or replaced meanwhile never redirects it.
struct FileEntry {
    OsFile Folder;
    QByteArray Name;
    QString Path;
    struct stat Status {};
    struct stat FolderStatus {};

    bool IsRegular() const { return S_ISREG(Status.st_mode); }
    // One directory entry, whatever path led there (a linked or bind-mounted folder shows one twice).
    bool SameEntry(const FileEntry& other) const;
    // One file: one device and inode, also under another name (a hard link).
    bool SameFile(const FileEntry& other) const;
};

// The file operations of the file actions, each ordered so that a failure or a race with another
// program loses nothing: a file is confirmed to be the entry looked at right before it is destroyed,
// links are never followed, new names never replace what is there (unless asked), copies are made
// under a temporary name and renamed into place. Results are 0, an errno or a FileOpsError.
// The steps are virtual so that tests can fail each of them; the operations are not.
class FileOps {
public:
    virtual ~FileOps() = default;

    // Looks the path up (its folder followed as named, the entry itself not): 0 or ENOENT or the errno.
    int32_t Inspect(const QString& path, FileEntry& entry);
    // Opens a folder to work in; 0 or the errno.
    int32_t OpenFolder(const QString& folder, OsFile& out) { return openFolder(folder, out); }
    // Whether the entry is still the file looked at: 0, ENOENT, FileChanged or the errno.
    int32_t Confirm(const FileEntry& file);

    int32_t Remove(const FileEntry& file);
    // Into its freedesktop.org trash; a file that cannot be trashed stays where it is.
    int32_t Trash(const FileEntry& file);
    // Copies to targetName in the target folder; without replace an existing target is EEXIST.
    // timesError as CopyFileMetadata.
    int32_t CopyTo(const FileEntry& file, int targetFolder, const QByteArray& targetName, bool replace,
                   const CopyProceed& proceed, int32_t& timesError);
    // A rename; across file systems a copy, and the source is removed only when the copy is complete,
    // so a failed move leaves the source and an existing target as they were.
    int32_t MoveTo(const FileEntry& file, int targetFolder, const QByteArray& targetName, bool replace,
                   const CopyProceed& proceed, int32_t& timesError);
    // A new name in the same folder, never replacing; the entry then carries the new name.
    int32_t RenameTo(FileEntry& file, const QByteArray& newName);
    // Truncates to 0 bytes; refused when the data has another name or is that of a kept file.
    int32_t TruncateToZero(const FileEntry& file, const std::vector<const FileEntry*>& kept);

    // A link to target in place of file, link first: the link is made under a temporary name in the
    // file's folder, then the file is removed (removeProcessed), then the link takes the freed name
    // without replacing. A failure before the removal takes the temporary name away and leaves the
    // file; FileRemoved tells whether the file went.
    struct LinkOutcome {
        int32_t Error = 0;        // of the link, or of the removal when FileRemoved is false
        bool FileRemoved = false;
        bool LinkFailed = false;  // Error is the link's
    };
    LinkOutcome ReplaceByLink(const FileEntry& file, const FileEntry& target, bool hardLink,
                              const std::function<int32_t()>& removeProcessed);

    // The status of an entry, not following a link: 0, ENOENT or the errno.
    int32_t LookUp(int folder, const QByteArray& name, struct stat& st) { return statAt(folder, name, st); }
    // Moves an entry aside to the first free name of nameFor(1), nameFor(2) …, never replacing.
    int32_t ShiftAside(int folder, const QByteArray& name, const std::function<QByteArray(int)>& nameFor);
    int32_t RemoveFolder(const QString& folder) { return removeFolder(folder); }

    // The text of a result: "#n - text" for an errno, a sentence for a FileOpsError.
    static QString ErrorText(int32_t code);

protected:
    virtual int32_t openFolder(const QString& path, OsFile& folder);
    virtual int32_t statAt(int dir, const QByteArray& name, struct stat& st);
    virtual int32_t openFileAt(int dir, const QByteArray& name, int flags, OsFile& file);
    virtual int32_t createTemporary(int dir, const QByteArray& prefix, QByteArray& name, OsFile& file);
    virtual int32_t copyContent(int from, int to, off_t size, const CopyProceed& proceed);
    // The errno of a failed time copy, 0 when the times were kept (as CopyFileMetadata).
    virtual int32_t copyMetadata(int to, const struct stat& source);
    virtual int32_t syncAndClose(OsFile& file);
    virtual int32_t unlinkAt(int dir, const QByteArray& name);
    virtual int32_t renameAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, bool replace);
    virtual int32_t hardLinkAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);
    virtual int32_t symLinkAt(const QByteArray& target, int dir, const QByteArray& name);
    virtual int32_t truncateFile(int fd);
    virtual int32_t moveToTrash(const QString& path);
    virtual int32_t removeFolder(const QString& path);

private:
    // The finished copy (content, owner, mode, times, synced) under a temporary name in the folder.
    int32_t copyToTemporary(const FileEntry& file, int targetFolder, QByteArray& temporary, int32_t& timesError,
                            const CopyProceed& proceed);
    // SameFileRefused when the target names the file itself, EEXIST when it exists and may not be
    // replaced, else 0.
    int32_t checkTarget(const FileEntry& file, int targetFolder, const QByteArray& targetName, bool replace);
};
