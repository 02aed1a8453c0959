#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One ready-made source folder of the main window: key (the special folder number in decimal),
// translated label and path.
struct SpecialFolderEntry {
    QString Key;
    QString Label;
    QString Path;
};
using SpecialFolderList = QList<SpecialFolderEntry>;

namespace modMain {

// Appends the user's special folders that exist, in their fixed order, and sets count to the list's
// size. Windows libraries have no Linux counterpart, so none are added.
void GetAllSpecialFolders(SpecialFolderList& list, int32_t& count);

}  // namespace modMain
