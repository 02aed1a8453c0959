#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The shell side of z_Filesystem that talks to the desktop: folder browser, open, open with, show in
// the file manager and the properties window. Nothing here waits for another program.
namespace z_Filesystem {

// The folder the user picks, starting in startFolder (the home folder when empty); "" on cancel.
QString xBrowse(QWidget* owner, const QString& prompt, const QString& startFolder);

// The file manager's properties window of the item, or our own when no file manager answers.
void xShowFileAttributesWide(const QString& path, QWidget* owner);

// Opens a file, folder or URL with the desktop's association. With openWith, or when no program is
// associated with the file's type, the user chooses the program: the desktop portal's chooser, else
// a command of the user's own. Parameters are not passed on: a desktop association takes none.
void xShellExecute(const QString& verb, const QString& file, const QString& parameters, const QString& workingFolder,
                   int32_t showCommand, bool openWith);
void xOpenFile(const QString& file, const QString& parameters, bool openWith);
// Opens the folder in the file manager.
void xOpenFolder(const QString& folder);
// Opens the item's folder in the file manager with the item selected, or the folder alone where the
// file manager cannot select.
void xShowInExplorer(const QString& path);

}  // namespace z_Filesystem
