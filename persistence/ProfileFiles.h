#pragma once

#include <QString>
#include <QStringList>

// The profiles in the result folder: one settings-format file per profile, name + ".pro". Names are
// file names inside that folder, so a name can never reach another folder.
namespace ProfileFiles {

inline const QString Extension = QStringLiteral(".pro");

QString PathOf(const QString& folder, const QString& name);

// False for an empty name, one with a control character, a path character of any system
// ("\/:*?"<>|"), a leading "." or "..".
bool NameOK(const QString& name);

// The profile names in the folder (files only), in name order.
QStringList Names(const QString& folder);

// True when a profile of this name exists in any letter case; except names a profile that does not
// count (a rename's own file).
bool Exists(const QString& folder, const QString& name, const QString& except = QString());

// Deletes the profile's file; a missing file counts as deleted. "" or the failure text.
QString Delete(const QString& folder, const QString& name);

enum class RenameOutcome { Renamed, NameTaken, Failed };
// Renames the file; another profile of the new name in any letter case is never replaced. failure
// receives the error text of a failed rename.
RenameOutcome Rename(const QString& folder, const QString& oldName, const QString& newName, QString& failure);

}  // namespace ProfileFiles
