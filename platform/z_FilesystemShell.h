#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The shell side of z_Filesystem that needs no window: temporary names, drive roots, the trash with
// its result texts, special folders and the trailing-separator helpers. Paths are plain; "/" separates.
namespace z_Filesystem {

// "<tick><letter><digit>.<extension>", the tick written as its absolute value without sign.
QString TempFileNameFromParts(int32_t tick, QChar letter, int digit, const QString& extension);
// A temporary file name (no folder) from the monotonic millisecond clock read as signed 32 bits.
QString xGetTempFileNameFromTickCount(const QString& extension);

// The mount points of the user's file systems, sorted; the root "/" first.
QStringList GetAllDriveRoots();
// The mount points joined by single blanks; with the compact flag the blanks are taken out as well.
// A mount point may hold blanks itself, so callers that need the roots use GetAllDriveRoots.
QString GetAllDriveString(bool compact);

// Result codes of xDeleteFileSHwide beyond the shell table: this flag ORed with the errno of the step
// that failed. They never collide with the table's codes.
inline constexpr int32_t ShErrnoFlag = 0x20000;

// Moves the item into the trash (toRecycleBin) or deletes it for good. 0 on success, otherwise a code
// that xGetErrorTextFromSH words; a failed trash move never falls back to deleting the item.
int32_t xDeleteFileSHwide(const QString& path, bool toRecycleBin);
// The English text of a shell result code, "<code> - <text>" with the number flag;
// "Unknown error." for a code it does not know.
QString xGetErrorTextFromSH(int32_t code, bool withNumber);

// Special folder numbers the program asks for.
enum Csidl : int32_t {
    CSIDL_PERSONAL = 5,
    CSIDL_MYDOCUMENTS = 12,
    CSIDL_MYMUSIC = 13,
    CSIDL_MYVIDEO = 14,
    CSIDL_COMMON_APPDATA = 35,
    CSIDL_MYPICTURES = 39,
    CSIDL_COMMON_DOCUMENTS = 46,
    CSIDL_COMMON_MUSIC = 53,
    CSIDL_COMMON_PICTURES = 54,
    CSIDL_COMMON_VIDEO = 55,
};
// The XDG user folder of a special folder number; "" when Linux has none, when it does not exist, or
// when it is switched off (an XDG folder set to the home folder). CSIDL_COMMON_APPDATA gives the
// per-user data folder, which need not exist yet.
QString xGetSystemFolderPathSH(int32_t csidl);

// A trailing "/" appended unless present; "" stays "". Names are never trimmed.
QString xAddBackslash(const QString& path);
// The same in place; "" becomes "/". Returns the changed argument.
QString xAddBackslashInPlace(QString& path);
// One trailing "/" removed.
QString xRemoveBackslash(const QString& path);

}  // namespace z_Filesystem
