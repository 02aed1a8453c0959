#pragma once

#include "platform/FindData.h"

#include <QString>

namespace modMain {

// The account name of the user that owns the file or folder (a link itself, not its target);
// "" when the item or its owner's name cannot be found.
QString GetFileOwner(const QString& path);
// The same from a listed entry, so the file is not examined again.
QString GetFileOwner(const FindData& data);

}  // namespace modMain
