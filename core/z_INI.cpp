#include "core/z_INI.h"

#include "core/IniFile.h"
#include "core/Trap.h"

#include <functional>

namespace {

// Loads, changes and saves the file under its lock; a file that cannot be read is left alone, so
// that nothing in it is lost, and nothing is written when the change found nothing to do. Like the
// profile functions, a write that fails is silent.
void Edit(const QString& file, const std::function<bool(IniFile&)>& change)
{
    IniFile::Update(file, change);
}

}  // namespace

namespace z_INI {

QString ProfileGetItem(const QString& section, const QString& key, const QString& defaultValue, const QString& file)
{
    return ZxTrap(
        "ProfileGetItem", "z_ini", [&] { return ProfileGetItemW(section, key, defaultValue, file); }, section, key,
        defaultValue, file);
}

void ProfileSetItem(const QString& section, const QString& key, const QString& value, const QString& file)
{
    ProfileSetItemW(section, key, value, file);
}

QString ProfileGetItemW(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& file)
{
    const std::optional<IniFile> ini = IniFile::Load(file);
    if (!ini)
        return defaultValue;
    return ini->Value(section, key).value_or(defaultValue);
}

void ProfileSetItemW(const QString& section, const QString& key, const QString& value, const QString& file)
{
    Edit(file, [&](IniFile& ini) {
        ini.SetValue(section, key, value);
        return true;
    });
}

void ProfileDeleteSection(const QString& section, const QString& file)
{
    Edit(file, [&](IniFile& ini) { return ini.RemoveSection(section); });
}

void ProfileDeleteKey(const QString& section, const QString& key, const QString& file)
{
    Edit(file, [&](IniFile& ini) { return ini.RemoveKey(section, key); });
}

}  // namespace z_INI
