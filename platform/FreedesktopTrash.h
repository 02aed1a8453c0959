#pragma once

#include "core/ZxResult.h"

#include <QString>

// The freedesktop.org trash: the home trash under $XDG_DATA_HOME for files on its file system, the
// top-directory trash (".Trash/$uid" or ".Trash-$uid") of any other mount. A file is only ever renamed
// into a trash; when no trash on its own file system can take it, it stays where it is.
namespace FreedesktopTrash {

// Moves a file, folder or symbolic link (the link itself) into its trash and writes its .trashinfo.
// A failure holds the errno of the step that failed (EXDEV when no usable trash exists).
ZxResult<void> MoveToTrash(const QString& path);

}  // namespace FreedesktopTrash
