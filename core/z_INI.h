#pragma once

#include <QString>

// Ini files through the Windows profile-string rules (see IniFile). Nothing is cached: every call
// reads the file, and every write reads, edits and replaces it under the file's lock (IniFile::Update;
// many keys at once go through that as one batch). Values have no length limit. A write that cannot
// be done (missing folder, unreadable, locked or read-only file) changes nothing and is silent, as
// the profile functions are.
namespace z_INI {

// The value of the key; the default when the file, the section or the key is missing. A key with
// nothing after its "=" gives an empty text. Reports its own errors and then gives an empty text.
QString ProfileGetItem(const QString& section, const QString& key, const QString& defaultValue,
                       const QString& file);
void ProfileSetItem(const QString& section, const QString& key, const QString& value, const QString& file);

// The same without an error trap of their own; the caller's trap takes what they raise.
QString ProfileGetItemW(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& file);
void ProfileSetItemW(const QString& section, const QString& key, const QString& value, const QString& file);

// Removes the section with all its keys, or one key.
void ProfileDeleteSection(const QString& section, const QString& file);
void ProfileDeleteKey(const QString& section, const QString& key, const QString& file);

}  // namespace z_INI
