#pragma once

#include "platform/FindData.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string_view>
#include <unordered_map>

// File and folder primitives, file times and attributes, over POSIX. Paths are plain, "/" separates,
// names are case-sensitive and never trimmed. Failure texts are "#errno - text" (GetAPIErrorText).
namespace z_Filesystem {

// ---- Files --------------------------------------------------------------------------------------

// True when the path names anything, a dangling symbolic link included (no wildcards: "*" is a name).
bool xExistFile(const QString& path);
bool xExistFile_W(const QString& path);

// Moves a file or folder, replacing an existing target; across file systems a regular file is copied
// with its mode and times, then removed. "" on success, else the error text. A target that is the
// source itself (another link of it) is refused.
QString xMoveFile_W(const QString& source, const QString& target);
// The same, keeping access and modification times (a rename keeps the inode; a copy carries them).
// "" when the file moved with its times. Otherwise a failure text and its errno in errorCode; `moved`
// tells a file that moved but whose times the target file system refused ("SetFileTime: …") from one
// that stayed where it was. A creation time cannot be set on Linux, which is no failure.
QString xMoveFileWithDate_W(const QString& source, const QString& target, int32_t& errorCode, bool& moved);

// Deletes a file. Nonzero when it is gone, a missing file included (unless notFoundIsError); 0 with
// "#n - text (path)" in errorText otherwise. With resetAttributes a failure is retried once after
// giving the owner write permission, which is taken back when the file stays. The dual form leaves
// errorText alone when reset is off.
int32_t xDeleteFile(const QString& path, bool resetAttributes, QString& errorText, bool notFoundIsError = false);
int32_t xDeleteFile_W(const QString& path, bool resetAttributes, QString& errorText);

// Path parts: the text after the last "/"; that name without its extension; the extension (after the
// last "." of the name, without it). A leading dot does not start an extension: ".profile" is a name.
QString xGetFileName(const QString& path);
QString xGetFileNameWithoutExtension(const QString& path);
QString xGetExtension(const QString& path);
// False when the name holds \ / : * ? " < > | or NUL: characters other systems refuse in names.
bool xFileNameOK(const QString& name);
// The form in which paths compare: names are case-sensitive, so the path itself. Use it wherever two
// paths are compared or a path is a key, never a lower-cased path.
QString PathKey(const QString& path);

// Sizes in bytes, 0 when they cannot be read.
int64_t xGetFileSizeByPath_W(const QString& path);
int64_t xGetFileSizeByWFD_W(const FindData& data);
// The size of an open file; on failure 0, errorText set and a line in "error.log".
int64_t xGetFileSizeByHandle(int fd, const QString& fileName, QString& errorText);
// The size two 32-bit halves form, both read unsigned (an archive member of 4 GiB − 1 is no 0).
int64_t xGetFileSizeByValues(int32_t low, int32_t high);

// Move methods of xSetFilePointerPos.
enum MoveMethod : int32_t { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };
// Sets the file position; the new 64-bit position, or -1 with LastOsError on failure.
int64_t xSetFilePointerPos(int fd, int64_t position, int32_t moveMethod);

// The number of names of a file, 1 reported as 0 (so is a folder); 0 with text 4071 in errorText on
// failure. identity receives the file's HardlinkIdentity.
int32_t xGetHardlinkCount(const QString& path, QString& errorText, QString* identity = nullptr);
// The same from a listed entry, without another system call.
int32_t xGetHardlinkCount(const FindData& data, QString* identity = nullptr);
// The identity text of a file: "device:inode" in decimals. Two volumes can hold the same inode
// number, so equal texts mean one file only with the device in them.
QString HardlinkIdentity(uint64_t device, uint64_t inode);
// True when a recorded identity text names this inode: the "device:inode" form, or the "low-high"
// form (the inode's signed 32-bit halves) of older saved results. The device is not compared: a
// volume's device number may change from one mount to the next.
bool IdentityNamesInode(QStringView identity, uint64_t inode);

// ---- Folders ------------------------------------------------------------------------------------

// Deletes a folder with everything in it; nonzero when it is gone afterwards (also when it was never
// there), and then errorText is emptied.
int32_t xDeleteFolder(const QString& folder, QString& errorText);
// Deletes a folder's content depth first, then the folder; appends one piece per failure to
// errorText. Symbolic links are removed, never followed (a link as the folder itself included), and
// other mounts are never entered. The result is that of removing the folder itself.
int32_t xDeleteFolderR(const QString& folder, QString& errorText);
// Removes an empty folder. Nonzero on success. A folder's own mode never stops its removal on
// Linux, so nothing is reset and retried, and a folder that stays keeps its mode.
int32_t RemoveDirectoryForce(const QString& folder);
int32_t RemoveDirectoryForce_W(const QString& folder);
// Creates a folder; with a template folder it takes the template's mode, always keeping the owner's
// read, write and search bits. Nonzero on success; an existing folder is a failure.
int32_t xCreateDirectory(const QString& folder, const QString& templateFolder = QString());
int32_t xCreateDirectory_W(const QString& folder, const QString& templateFolder = QString());
// Creates every missing level of an absolute folder path. 1 when all exist afterwards; else 0 with
// text 1120 for a path that is not absolute, no text for "/", or the error text.
int32_t xCreatePath(const QString& path, QString& errorText);
int32_t xCreatePath_W(const QString& path, QString& errorText);
// True when the path can be found (a file counts too; a link is followed).
bool xExistFolder(const QString& path);
bool xExistFolder_W(const QString& path);
// True unless the folder holds an entry; also true when it cannot be listed.
bool xDirEmpty_W(const QString& folder);
// The text before the last "/"; "" when there is none.
QString xGetPath(const QString& path);
// The parent folder: "/a/b/" → "/a", "/a" → "/", "/" → "".
QString xGetParentFolder(const QString& path);
// The file system a path lies on, as a 32-bit number; 0 on failure.
int32_t xGetVolumeSerialNumber(const QString& path);
// The file system of a listed entry: its own device, so keys of files on different mounts differ.
int32_t xGetVolumeSerialNumber(const FindData& data);

// ---- Times and attributes -----------------------------------------------------------------------

// A local date and time in whole seconds since 1899-12-30 00:00:00 (the day count of the program's
// date type, times 86,400). Plain integers, so dating a million files costs no time-zone look-up.
using LocalDateTime = int64_t;
LocalDateTime MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second);
QDateTime ToQDateTime(LocalDateTime value);
// ToQDateTime(value).toMSecsSinceEpoch() for many values: the UTC offset is looked up once per local
// day (each look-up has the C library look at the time-zone file again), and per value only on a day
// whose offset changes.
class LocalDateConverter {
public:
    int64_t utcMs(LocalDateTime value);

private:
    std::unordered_map<int64_t, int32_t> m_dayOffsets;  // local day → its one offset, or NoOffset
};
// Given to a file time that is no valid date: 2070-02-09 20:59:59.
inline constexpr LocalDateTime InvalidFileDate = 62'133LL * 86'400 + 20 * 3600 + 59 * 60 + 59;

// UTC seconds since 1970 as local date-time with the given offset. False when the year leaves 100 to
// 9999 (result then holds the value out of range).
bool LocalDateFromUtc(int64_t utcSeconds, int32_t offsetSeconds, LocalDateTime& result);
// The UTC offset in force now (time zone and daylight saving), read at most once a second.
int32_t CurrentUtcOffset();

// The synthesised attribute word of a path (a link itself, not its target); 0 when it cannot be read.
uint32_t xGetFileAttributesWide(const QString& path);
// Creation (birth time, else modification time) and modification time as local date-times with the
// offset in force now. A time that is no valid date gives InvalidFileDate and a line in "error.log"
// with the file's name, given as text or as its bytes on disk.
LocalDateTime xGetCreationDateByWFD(const FindData& data, const QString& fileName);
LocalDateTime xGetCreationDateByWFD(const FindData& data, std::string_view fileName);
LocalDateTime xGetLastWriteDateByWFD(const FindData& data, const QString& fileName);
LocalDateTime xGetLastWriteDateByWFD(const FindData& data, std::string_view fileName);
// The same without the log line, for a look ahead at a file whose date is logged when it is reached.
LocalDateTime LocalFileDate(const FileTime& utc);
// A DOS date and time word (as local time) as date-time; 1601-01-01 00:00:00 for invalid values.
LocalDateTime xDosDateTimeToDate(int32_t dosDate, int32_t dosTime);
// Copies the permission bits; "" or text 2898/2899.
QString xCopyFileAttributeW(const QString& source, const QString& target);
// Copies access and modification times and the permission bits, read-only targets included; "" or
// "FindFirstFile1: …" / "SetFileTime: …". The creation time cannot be set and is left as it is.
QString xCopyFileDate_W(const QString& source, const QString& target);
// The letters ASHRELTCOIP of the attribute bits; with the bracket flag prefix + "<letters>".
QString xFormatFileAttribute(int32_t attributes, bool bracket, const QString& prefix);

}  // namespace z_Filesystem
