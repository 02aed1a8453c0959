/*
 * Keeps keyboard shortcuts in the settings file as numbered ID and Key entries and binds them to
 * the command bars. LoadShortcuts reads the pairs, splits each id list and adds one binding per
 * id; SavePairs writes the same layout back.
 */
#include "commands/ResultShortcuts.h"

#include "commands/ShortcutKeys.h"
#include "core/IniFile.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "kit/ui/CommandBars.h"

namespace ResultShortcuts {
namespace {

const QString Section = QStringLiteral("Shortcuts");

}  // namespace

std::vector<ShortcutPair> ReadPairs(const IniFile& settings)
{
    std::vector<ShortcutPair> pairs;
    // The first missing ID ends the list, so the numbers must have no gap. An empty key only skips
    // its pair.
    for (int n = 0;; ++n) {
        const std::optional<QString> ids = settings.Value(Section, QStringLiteral("ID%1").arg(n));
        if (!ids)
            break;
        const QString key = settings.Value(Section, QStringLiteral("Key%1").arg(n)).value_or(QString());
        if (!key.isEmpty())
            pairs.push_back({*ids, key});
    }
    return pairs;
}

std::vector<int> IdsOf(const QString& idList)
{
    std::vector<int> ids;
    // "13,203" gives both ids; a part that is not a whole number is dropped.
    for (const QString& part : idList.split(u',', Qt::SkipEmptyParts))
        if (const std::optional<int32_t> id = StoredValue::wholeNumber(part))
            ids.push_back(*id);
    return ids;
}

void LoadShortcuts(CommandBars& cbrMain)
{
    ZxTrap("LoadShortcuts", "frmDuplikateSuchen", [&] {
        // Cleared before loading, so a reload adds no duplicates; if loading fails, no bindings
        // remain.
        cbrMain.removeAllKeyBindings();
        const std::optional<IniFile> settings = IniFile::Load(Process().SettingsFilePath);
        if (!settings)
            return;
        for (const ShortcutPair& pair : ReadPairs(*settings)) {
            const QKeySequence key = ShortcutKeys::KeySequence(pair.Key);
            if (key.isEmpty())
                continue;
            for (const int id : IdsOf(pair.Ids))
                cbrMain.addKeyBinding(key, id);
        }
    });
}

bool SavePairs(const std::vector<ShortcutPair>& pairs)
{
    const IniFile::WriteResult result = IniFile::Update(Process().SettingsFilePath, [&](IniFile& file) {
        // Otherwise a shorter list would leave old higher numbers behind.
        file.RemoveSection(Section);
        int n = 0;
        for (const ShortcutPair& pair : pairs) {
            if (pair.Key.isEmpty())
                continue;
            file.SetValue(Section, QStringLiteral("ID%1").arg(n), pair.Ids);
            file.SetValue(Section, QStringLiteral("Key%1").arg(n), pair.Key);
            // Counts only written pairs, which keeps the numbering free of gaps for ReadPairs.
            ++n;
        }
        return true;
    });
    return result == IniFile::WriteResult::Written || result == IniFile::WriteResult::Unchanged;
}

}  // namespace ResultShortcuts
