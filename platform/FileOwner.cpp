/*
 * Gives the account name of an entry's owner, from metadata already read or by a fresh look-up of
 * the path.
 */
#include "platform/FileOwner.h"

#include "core/Trap.h"
#include "core/DiskName.h"
#include "platform/UserAccounts.h"

#include <QFile>

#include <sys/stat.h>

namespace modMain {

QString GetFileOwner(const FindData& data)
{
    // An entry whose statx failed carries no owner.
    return data.Attributes == 0 ? QString() : UserAccounts::NameOfUid(data.Uid);
}

QString GetFileOwner(const QString& path)
{
    return ZxTrap("GetFileOwner", "modMain", [&] {
        struct stat st {};
        // lstat reports a symbolic link's own owner, not its target's; an empty path or failed
        // look-up gives an empty name.
        if (path.isEmpty() || ::lstat(DiskName::toByteArray(path).constData(), &st) != 0)
            return QString();
        return UserAccounts::NameOfUid(st.st_uid);
    }, path);
}

}  // namespace modMain
