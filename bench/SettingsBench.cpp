// Saves and loads the search set-up sections with long lists, the way the main window does at
// shut-down and start-up: every source folder, filter and preview entry is one or two keys, and
// the whole file is one batch.
#include "persistence/SettingsFile.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

constexpr int EntryCount = 5000;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("config.ini"));
    SetupSettings values;
    for (int i = 0; i < EntryCount; ++i) {
        values.SourceFolders.push_back({QStringLiteral("/daten/ordner %1").arg(i), i % 2 == 0, true, SourceFolderFolder});
        values.Search.FileFilter.Entries.push_back({QStringLiteral("*.typ%1").arg(i), i % 3 == 0});
        values.Search.FolderFilter.Entries.push_back({QStringLiteral("/cache/%1").arg(i), true});
        values.PreviewText.push_back({QStringLiteral("e%1").arg(i), true});
    }

    auto start = std::chrono::steady_clock::now();
    SettingsFile::EinstellungenSpeichern(file, values);
    const double firstSave = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    SettingsFile::EinstellungenSpeichern(file, values);
    const double rewrite = SecondsSince(start);

    SetupSettings loaded;
    start = std::chrono::steady_clock::now();
    SettingsFile::EinstellungenLaden(file, loaded, false, true);
    const double load = SecondsSince(start);

    std::printf("%d entries per list (%zu keys): first save %.3f s, save over it %.3f s, load %.3f s\n", EntryCount,
                3 * values.SourceFolders.size() + 2 * 3 * EntryCount, firstSave, rewrite, load);
    return loaded.SourceFolders.size() == values.SourceFolders.size() ? 0 : 1;
}
