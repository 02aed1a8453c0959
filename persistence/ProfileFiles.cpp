/*
 * Manages profiles as files in one folder, where the file name without its extension is the
 * profile's name. Names reads the folder anew on each call, and Exists and the check in Rename
 * rest on that listing. PathOf joins folder and name unchecked, so a new name needs NameOK first.
 */
#include "persistence/ProfileFiles.h"

#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace ProfileFiles {

QString PathOf(const QString& folder, const QString& name)
{
    return folder + u'/' + name + Extension;
}

bool NameOK(const QString& name)
{
    // Two dots are refused anywhere, so "a..b" fails too.
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    return z_Filesystem::xFileNameOK(name);
}

QStringList Names(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // Hidden files are listed as well; one called just ".pro" is dropped below, as its profile
    // name would be empty.
    for (const QFileInfo& entry :
         dir.entryInfoList({QStringLiteral("*") + Extension}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        // The pattern matches without regard to case; the extension is the program's own.
        if (entry.fileName().endsWith(Extension) && entry.fileName().size() > Extension.size())
            names += entry.fileName().chopped(Extension.size());
    }
    return names;
}

bool Exists(const QString& folder, const QString& name, const QString& except)
{
    // The exception is compared by exact case: renaming "Day" to "day" passes, but a separate file
    // "DAY" still counts.
    for (const QString& present : Names(folder))
        if (present.compare(name, Qt::CaseInsensitive) == 0 && present != except)
            return true;
    return false;
}

QString Delete(const QString& folder, const QString& name)
{
    QString failure;
    z_Filesystem::xDeleteFile(PathOf(folder, name), true, failure);
    return failure;
}

RenameOutcome Rename(const QString& folder, const QString& oldName, const QString& newName, QString& failure)
{
    if (newName == oldName)
        return RenameOutcome::Renamed;
    // Has to come before the rename, which on POSIX systems silently replaces an existing file.
    if (Exists(folder, newName, oldName))
        return RenameOutcome::NameTaken;
    if (std::rename(QFile::encodeName(PathOf(folder, oldName)).constData(),
                    QFile::encodeName(PathOf(folder, newName)).constData()) != 0) {
        int32_t code = errno;
        failure = z_API_Helper_Functions::GetAPIErrorText(true, code);
        return RenameOutcome::Failed;
    }
    return RenameOutcome::Renamed;
}

}  // namespace ProfileFiles
