#pragma once

#include "core/IniFile.h"
#include "persistence/SetupSettings.h"

#include <QString>

// The 17 search set-up sections of the settings file and of every profile, written and read as one
// batch each. Reading is tolerant: a value that does not convert, or that its control would refuse,
// takes that key's default (and is noted in "error.log"), and everything else loads, so the next
// save loses nothing that was readable.
namespace SettingsFile {

// Writes the sections from values, in the order the file has always had; list sections are
// rewritten in place. An empty size box is first set to "0" in values, as the window shows it. A
// file that cannot be written, is locked by another writer for too long, or exists but cannot be
// read is left as it is, and the user is told; false then.
bool EinstellungenSpeichern(const QString& file, SetupSettings& values, int lockWaitMs = IniFile::DefaultLockWaitMs);

struct LoadResult {
    bool Readable = true;  // false: the file exists but cannot be read; values took the defaults
    int32_t BadValues = 0;  // keys whose value did not convert and took their defaults
};

// Sets values from the sections; a missing file or key gives the defaults. skipFolders leaves the
// source folders alone; otherwise every stored folder is merged into values.SourceFolders (a row of
// the same path takes its check and subfolder state, a path without a row is added as a folder row;
// no row is removed). loadCriteria reads the criteria, and then at least criterion 0 stays checked.
// An unreadable file is told to the user once.
LoadResult EinstellungenLaden(const QString& file, SetupSettings& values, bool skipFolders, bool loadCriteria);

}  // namespace SettingsFile
