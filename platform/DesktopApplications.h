#pragma once

#include "platform/ProgramTemplate.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The desktop's applications (Desktop Entry files) and which of them open a file type, read as the
// freedesktop.org desktop does, and their launch as an argument list without a shell.
namespace DesktopApplications {

struct Entry {
    QString Id;    // "org.example.App.desktop", the name mimeapps.list uses
    QString Path;  // the .desktop file
    QString Name;
    QString Icon;
    QString Exec;
    QStringList MimeTypes;
};

// The group "Desktop Entry" of a file: nullopt when it is unreadable, no application, hidden or has
// no Exec line.
std::optional<Entry> Read(const QString& path, const QString& id);

// The arguments of an Exec value (its string escapes already undone): blanks separate, double quotes
// group, and inside quotes a backslash takes the next character of " ` $ \ literally. nullopt for an
// unclosed quote.
std::optional<QStringList> ExecArguments(const QString& exec);

// The call that opens `file` with the application: every field code is replaced inside its own
// argument (%f/%F the path, %u/%U its file URL, %i the icon as "--icon" and name, %c the name, %k the
// entry's file, %% a percent sign; the deprecated codes vanish). nullopt when Exec cannot be read.
std::optional<ProgramCall> LaunchCall(const Entry& entry, const QString& file);

// The folders the lookup reads, most important first.
struct XdgFolders {
    QStringList ConfigDirs;  // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
    QStringList DataDirs;    // XDG_DATA_HOME, then XDG_DATA_DIRS
    static XdgFolders FromEnvironment();
};

// The applications for a MIME type and its parent types: the default first, then the added
// associations and those the entries themselves declare (mimeinfo.cache or their MimeType key),
// without the removed ones, each once.
std::vector<Entry> ApplicationsFor(const QString& mimeType, const XdgFolders& folders);

}  // namespace DesktopApplications
