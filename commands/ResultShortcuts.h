#pragma once

#include <QString>
#include <vector>

class CommandBars;
class IniFile;

// One stored key binding: the command ids as "207,23," and the key text.
struct ShortcutPair {
    QString Ids;
    QString Key;
};

// The result window's key bindings in section "Shortcuts" of the settings file: pairs "ID"n and
// "Key"n, n from 0 without gaps.
namespace ResultShortcuts {

// The pairs up to the first missing "ID"n; pairs without a key text are left out.
std::vector<ShortcutPair> ReadPairs(const IniFile& settings);
// The ids of a list; a part that is not a whole number is skipped, not the rest of the list.
std::vector<int> IdsOf(const QString& idList);
// Rebuilds every key binding of the host from the settings file: one binding per key text, however
// many ids it serves.
void LoadShortcuts(CommandBars& cbrMain);
// Replaces the section with the pairs, numbered from 0 in their order; false when it could not be written.
bool SavePairs(const std::vector<ShortcutPair>& pairs);

}  // namespace ResultShortcuts
