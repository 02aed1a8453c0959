#pragma once

#include "persistence/SetupSettings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// How the source-folder page compares and reads paths. A row keeps its path as the user gave it
// (with %NAME% tokens, a trailing "/", a link); every comparison and every use on the file system
// goes through NormalisedFolder first.
namespace SourceFolderPaths {

// %NAME% tokens expanded, a leading "~" as the home folder, cleaned, and resolved to the canonical
// folder where it exists. Case-sensitive, "/" separated; empty for a blank path.
QString NormalisedFolder(const QString& path);

// The same-folder key: the normalised folder with one trailing "/"; empty for a blank path.
QString FolderKey(const QString& path);

// Whether the folder exists; a listed mount point counts as existing even when it cannot be read.
bool FolderExists(const QString& path, const QStringList& mountPoints = {});

// The first pair (a, b), a before b, of included rows that would walk one folder twice: the same
// folder (also under another spelling, through a link or a bind mount), or b inside a where a
// searches its subfolders (or the other way round). A drive row holds every folder of its own file
// system, whatever its subfolder flag.
std::optional<std::pair<size_t, size_t>> FindOverlap(const std::vector<SourceFolderRow>& rows);

// The lines of a pasted text that name folders: absolute paths, "~/" paths, %NAME% paths and
// file:// URLs, trimmed; CR LF and LF both end a line. Other lines are skipped.
QStringList PastedFolders(const QString& text);

// The compare command for a chosen program: the program (quoted as QProcess::splitCommand reads it, so
// the command splits back into program and arguments) followed by " %1 %2".
QString CompareCommand(const QString& program);

}  // namespace SourceFolderPaths
