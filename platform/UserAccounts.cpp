/*
 * Translates numeric user ids to login names through the reentrant passwd lookup, keeping each
 * answer in a table that lasts as long as the process.
 */
#include "platform/UserAccounts.h"

#include <QHash>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

QString LookUpName(uid_t uid)
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence the fixed fallback.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    // pw_name points into the local buffer, so the text must be copied out before returning.
    return QString::fromLocal8Bit(found->pw_name);
}

}  // namespace

namespace UserAccounts {

QString NameOfUid(uid_t uid)
{
    static QHash<uid_t, QString> namesByUid;
    const auto cached = namesByUid.constFind(uid);
    if (cached != namesByUid.constEnd())
        return cached.value();
    const QString name = LookUpName(uid);
    // Empty answers are kept too, so an unknown uid is looked up just once.
    namesByUid.insert(uid, name);
    return name;
}

}  // namespace UserAccounts
