#pragma once

#include "persistence/SetupSettings.h"

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// What a search starts from: the set-up as the pages hold it when Start is pressed, taken once, and
// the checked source folders with their paths normalised (tokens expanded, canonical where they exist).
struct SearchStart {
    SearchSetup Setup;
    std::vector<SourceFolderRow> Folders;
    // A saved result to open instead of searching (name + ".zsr2", no folder); empty for a search.
    QString SavedResultFile;
};

// The hand-over from the main window to the result window. The result window's library installs
// the factory; it opens the window for the start and returns false when the window cannot be made.
namespace SearchStartHandover {

using ResultWindowFactory = std::function<bool(QWidget* mainWindow, const SearchStart& start)>;
void SetResultWindowFactory(ResultWindowFactory factory);
// Opens the result window; false (nothing opened) while no factory is installed.
bool ShowResultWindow(QWidget* mainWindow, const SearchStart& start);

}  // namespace SearchStartHandover
