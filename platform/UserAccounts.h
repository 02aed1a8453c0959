#pragma once

#include <QString>
#include <sys/types.h>

namespace UserAccounts {

// The login name of a uid from the user database; "" when it has no entry. Cached per uid, because the
// owner column asks once per listed file and the database may be remote (NSS, LDAP).
QString NameOfUid(uid_t uid);

}  // namespace UserAccounts
