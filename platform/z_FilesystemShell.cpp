/*
 * Deletes or trashes items, words the resulting codes, makes temporary file names, and finds mount
 * points and user folders. xDeleteFileSHwide returns 0 or an errno packed with ShErrnoFlag, and
 * xGetErrorTextFromSH unpacks that errno again; a code without the flag is looked up in a fixed
 * table instead. User folders come from Qt or from the user-dirs file and, apart from the
 * application data folder, pass through ExistingUserFolder before they are returned. The separator
 * helpers at the end work on the text alone and do not look at the disk.
 */
#include "platform/z_FilesystemShell.h"

#include "core/Trap.h"
#include "core/DiskName.h"
#include "platform/FreedesktopTrash.h"
#include "platform/MountTable.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A draw in [0, 1) of a generator seeded with a fixed number: the same letter and digit on every run,
// so the name's uniqueness rests on the tick count.
double SeededDraw(unsigned seed)
{
    std::minstd_rand generator(seed);
    // Taking off the minimum lets a draw reach 0, and the added 1.0 keeps the largest draw below
    // 1. A draw of exactly 1 would push the letter past Z and the digit to 10.
    return static_cast<double>(generator() - std::minstd_rand::min())
           / (static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min()) + 1.0);
}

int32_t MonotonicTickCount()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened to 64 bits before the multiplication, so the product cannot overflow
    // where time_t is narrower.
    const int64_t milliseconds = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // Only the low 32 bits are kept: the count turns negative after about 24.8 days and starts
    // again at 0 after about 49.7 days.
    return static_cast<int32_t>(static_cast<uint32_t>(milliseconds));
}

int32_t ShErrnoCode(int error)
{
    // Errno 2 becomes 0x20002, which is 131074 in decimal.
    return z_Filesystem::ShErrnoFlag | (error & 0xFFFF);
}

int32_t LastOsErrorCode()
{
    const int32_t error = z_API_Helper_Functions::LastOsError();
    // EIO stands in when no error was stored, since a bare flag without an errno would be worded
    // as "Unknown error."
    return ShErrnoCode(error != 0 ? error : EIO);
}

// A folder goes with everything in it; links are removed, never followed, and other mounts are not entered.
int32_t DeletePermanently(const QString& path)
{
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder takes the file branch below and a
    // dangling link is still found. A missing item fails here with ENOENT.
    if (::lstat(DiskName::toByteArray(path).constData(), &st) != 0)
        return ShErrnoCode(errno);
    QString errorText;
    if (S_ISDIR(st.st_mode))
        return z_Filesystem::xDeleteFolder(path, errorText) != 0 ? 0 : LastOsErrorCode();
    // The last argument makes a missing file an error, so an item that vanishes after the lstat is
    // reported as a failure. The deletion primitives return nonzero on success, the reverse of
    // this function's result.
    return z_Filesystem::xDeleteFile(path, false, errorText, true) != 0 ? 0 : LastOsErrorCode();
}

const QHash<int32_t, const char*>& ShellResultTexts()
{
    // Built on the first call and kept until the program ends, so the returned reference and the
    // iterators taken from it stay valid.
    static const QHash<int32_t, const char*> texts = {
        {0x71, "The source and destination files are the same file."},
        {0x72, "Multiple file paths were specified in the source buffer, but only one destination file path."},
        {0x73, "Rename operation was specified but the destination path is a different directory. Use the move "
               "operation instead."},
        {0x74, "The source is a root directory, which cannot be moved or renamed."},
        {0x75, "The operation was cancelled by the user, or silently cancelled if the appropriate flags were "
               "supplied to SHFileOperation."},
        {0x76, "The destination is a subtree of the source."},
        {0x78, "Security settings denied access to the source."},
        {0x79, "The source or destination path exceeded or would exceed MAX_PATH."},
        {0x7A, "The operation involved multiple destination paths, which can fail in the case of a move operation."},
        {0x7C, "The path in the source or destination or both was invalid."},
        {0x7D, "The source and destination have the same parent folder."},
        {0x7E, "The destination path is an existing file."},
        {0x80, "The destination path is an existing folder."},
        {0x81, "The name of the file exceeds MAX_PATH."},
        {0x82, "The destination is a read-only CD-ROM, possibly unformatted."},
        {0x83, "The destination is a read-only DVD, possibly unformatted."},
        {0x84, "The destination is a writable CD-ROM, possibly unformatted."},
        {0x85, "The file involved in the operation is too large for the destination media or file system."},
        {0x86, "The source is a read-only CD-ROM, possibly unformatted."},
        {0x87, "The source is a read-only DVD, possibly unformatted."},
        {0x88, "The source is a writable CD-ROM, possibly unformatted."},
        {0xB7, "MAX_PATH was exceeded during the operation."},
        {0x402, "An unknown error occurred. This is typically due to an invalid path in the source or destination."},
        {0x10000, "An unspecified error occurred on the destination."},
        {0x10074, "Destination is a root directory and cannot be renamed."},
    };
    return texts;
}

// An XDG user folder Qt has no location for ("PUBLICSHARE"), from the user-dirs file: an absolute
// path or one below "$HOME"; empty when the file names none.
QString XdgUserDir(const QString& name)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    QFile file(QDir(config).filePath(QStringLiteral("user-dirs.dirs")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString key = QStringLiteral("XDG_") + name + QStringLiteral("_DIR=");
    while (!file.atEnd()) {
        // Trimming also removes the line end, without which the test for the closing quote would
        // fail.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // The key ends in "=", so a longer name with the same beginning does not match. Comment
        // lines start with "#" and are passed over too. The first matching line decides.
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // With the quotes gone, "$HOME/Public" loses its first five characters and becomes the
        // home path followed by "/Public". A bare "$HOME/" gives the home folder itself, which
        // ExistingUserFolder then rejects.
        if (value.startsWith(QLatin1String("$HOME")))
            return QDir::homePath() + value.mid(5);
        return value.startsWith(u'/') ? value : QString();
    }
    return {};
}

// An XDG user folder counts only when it exists and is not the home folder (how XDG switches one off).
QString ExistingUserFolder(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    // Canonical paths have links resolved and no trailing "/", so a link to the home folder or a
    // differently written path to it is recognised as well.
    if (QDir(path).canonicalPath() == QDir::home().canonicalPath())
        return {};
    return path;
}

}  // namespace

namespace z_Filesystem {

QString TempFileNameFromParts(int32_t tick, QChar letter, int digit, const QString& extension)
{
    // The tick is widened first because the absolute value of the lowest 32-bit number does not
    // fit in 32 bits: -2147483648 is written as 2147483648.
    return QString::number(std::llabs(static_cast<int64_t>(tick))) + letter + QString::number(digit) + u'.'
           + extension;
}

QString xGetTempFileNameFromTickCount(const QString& extension)
{
    return ZxTrap("xGetTempFileNameFromTickCount", "z_Filesystem", [&] {
        // The draw becomes a number from 1 to 26, and adding 64 makes it the code of a letter from
        // A to Z. Seed 1 draws almost 0 and gives "A"; seed 2 likewise gives the digit 1, so a
        // tick of 5000 with "tmp" makes "5000A1.tmp".
        const QChar letter(static_cast<char16_t>(static_cast<int>(SeededDraw(1) * 26 + 1) + 64));
        const int digit = static_cast<int>(SeededDraw(2) * 9 + 1);
        return TempFileNameFromParts(MonotonicTickCount(), letter, digit, extension);
    }, extension);
}

QStringList GetAllDriveRoots()
{
    QStringList roots;
    for (const MountEntry& entry : MountTable::ReadMountTable())
        roots.append(entry.MountPoint);
    return roots;
}

QString GetAllDriveString(bool compact)
{
    return ZxTrap("GetAllDriveString", "z_Filesystem", [&] {
        QString text = GetAllDriveRoots().join(u' ');
        // This also takes out blanks inside a mount point: "/" and "/mnt/My Disk" become
        // "//mnt/MyDisk".
        if (compact)
            text.remove(u' ');
        return text;
    }, compact);
}

int32_t xDeleteFileSHwide(const QString& path, bool toRecycleBin)
{
    return ZxTrap("xDeleteFileSHwide", "z_Filesystem", [&]() -> int32_t {
        if (!toRecycleBin)
            return DeletePermanently(path);
        const int error = FreedesktopTrash::MoveToTrash(path).error();
        return error == 0 ? 0 : ShErrnoCode(error);
    }, path, toRecycleBin);
}

QString xGetErrorTextFromSH(int32_t code, bool withNumber)
{
    return ZxTrap("xGetErrorTextFromSH", "z_Filesystem", [&] {
        QString text = u"Unknown error."_qs;
        // All the upper bits must equal the flag, so table codes such as 0x10074 are not taken for
        // an errno.
        if ((code & ~0xFFFF) == ShErrnoFlag && (code & 0xFFFF) != 0) {
            int32_t error = code & 0xFFFF;
            text = z_API_Helper_Functions::GetAPIErrorText(false, error);
        } else if (const auto found = ShellResultTexts().constFind(code); found != ShellResultTexts().constEnd()) {
            text = QString::fromLatin1(found.value());
        }
        // The number shown is the whole code with its flag, so errno 2 appears as 131074.
        return withNumber ? QString::number(code) + u" - "_qs + text : text;
    }, code, withNumber);
}

QString xGetSystemFolderPathSH(int32_t csidl)
{
    return ZxTrap("xGetSystemFolderPathSH", "z_Filesystem", [&]() -> QString {
        switch (csidl) {
        case CSIDL_PERSONAL:
        case CSIDL_MYDOCUMENTS:
            return ExistingUserFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        case CSIDL_MYMUSIC:
            return ExistingUserFolder(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
        case CSIDL_MYVIDEO:
            return ExistingUserFolder(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        case CSIDL_MYPICTURES:
            return ExistingUserFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        case CSIDL_COMMON_DOCUMENTS:
            return ExistingUserFolder(XdgUserDir(QStringLiteral("PUBLICSHARE")));
        case CSIDL_COMMON_APPDATA:
            return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // The common music, pictures and video numbers end here as well and give an empty text.
        default:
            return {};
        }
    }, csidl);
}

QString xAddBackslash(const QString& path)
{
    // An empty path stays empty because a "/" added to it would name the root folder.
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString xAddBackslashInPlace(QString& path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString xRemoveBackslash(const QString& path)
{
    // Only one separator goes: "/a//" becomes "/a/", and "/" becomes empty.
    return path.endsWith(u'/') ? path.chopped(1) : path;
}

}  // namespace z_Filesystem
