// The menu bar and the four context menus of the result window.
#include "commands/ResultBarTables.h"

#include "commands/ResultCommandIds.h"
#include "kit/ui/IconStore.h"

namespace ResultBarTables {
namespace {

// Hides nothing from ResultCommand, whose own None is a command number and needs its prefix.
constexpr int None = IconStore::NoIcon;
constexpr unsigned Group = BeginGroup;
constexpr unsigned HiddenPopup = Hidden;

// Builds a button whose text is found through a key. The same id and key can be used in several
// menus, which keeps the entries alike.
constexpr Item B(int id, const char* key, int icon, unsigned flags = Plain)
{
    // The text id and the German text are left out, as the key takes their place.
    return {CommandControlType::Button, id, key, icon, flags};
}

// An empty popup that fills with one entry per source folder.
constexpr Item FolderPopup(int id, const char* key, int icon, unsigned flags = Plain)
{
    // Hidden is added to whatever the caller passes, so 150 ends up with both the group flag and
    // the hidden flag.
    return {CommandControlType::Popup, id, key, icon, flags | HiddenPopup};
}

// For entries that have no key: they carry a numeric text id and the German text instead, as in
// 4105 with "Tastaturkürzel". The type is a parameter because the options mix buttons, a popup and
// an edit box.
constexpr Item Direct(CommandControlType type, int id, int32_t textId, const char* german, int icon,
                      unsigned flags = Plain)
{
    return {type, id, nullptr, icon, flags, textId, german};
}

// 101 and 71 save before they close, while 102 and 72 close without saving; 71 and 72 also end the
// program. 28 saves the result and 44 runs the same procedure with saveAs true.
constexpr Item SearchResult[] = {
    B(207, "k1", 1),       B(28, "k22", 34, Group), B(44, "k39", None), B(17, "k20", 5, Group),
    B(19, "k21", 42),      B(31, "k23", 39, Group), B(100, "k24", 17, Group), B(101, "k26", 20, Group),
    B(71, "k56", None),    B(102, "k27", 3),        B(72, "k57", None),
};

// The column switches are sorted by grid column, not by id: 66, 67, 68, 62, 63, 64, 65 and 69
// stand for columns 2, 3, 5, 6, 7, 8, 9 and 10. A new switch also needs a row in the dispatcher's
// ColumnSwitches.
constexpr Item Table[] = {
    B(1, "k3", 6, Group),   B(9, "k40", 23, Group), B(66, "k50", 62, Group), B(67, "k51", 63),
    B(68, "k52", 64),       B(62, "k46", 58),       B(63, "k47", 59),        B(64, "k48", 60),
    B(65, "k49", 61),       B(69, "k54", 65),       B(34, "k33", 46, Group), B(35, "k34", 47),
    B(36, "k35", 48),       B(37, "k36", 49),       B(40, "k85", 73),        B(38, "k41", 51, Group),
    B(39, "k42", 50),
};

// 202 collapses and 201 expands. 223 opens a question first and then passes the answer on as the
// least file count.
constexpr Item Groups[] = {
    B(202, "k4", 8, Group), B(201, "k5", 2),         B(211, "k6", 10, Group), B(212, "k7", 11),
    B(213, "k8", 24, Group), B(214, "k9", 25),       B(223, "k53", None, Group),
};

// Mostly pairs that run one procedure with opposite flags, such as 208 for newest and 209 for
// oldest. The four folder popups have no route of their own; the entries put into them carry the
// folder and the command.
constexpr Item Select[] = {
    B(205, "k11", 7, Group),
    B(206, "k12", 9),
    FolderPopup(ResultCommand::SourceFolderSelectMenu, "k13", 12, Group),
    FolderPopup(ResultCommand::SourceFolderDeselectMenu, "k14", 13),
    FolderPopup(ResultCommand::SourceFolderDuplicatesSelectMenu, "k37", 12, Group),
    FolderPopup(ResultCommand::SourceFolderDuplicatesDeselectMenu, "k38", 13),
    B(203, "k15", 14, Group),
    B(204, "k16", 15),
    B(208, "k17", 32, Group),
    B(209, "k18", 33),
    B(218, "k31", 44, Group),
    B(219, "k32", 45),
    B(221, "k44", 56, Group),
    B(222, "k45", 57),
    B(225, "k59", 68, Group),
    B(226, "k60", 69),
    B(227, "k61", 70, Group),
    B(228, "k62", 71),
    B(229, "k63", 72, Group),
    B(230, "k92", 80),
    B(210, "k19", 31, Group),
};

// 215 is the menu twin of tool bar command 8 and removes groups with fewer than two files.
constexpr Item Remove[] = {
    B(215, "k10", 27),
    FolderPopup(ResultCommand::SourceFolderRemoveMenu, "k29", 28, Group),
    B(217, "k30", 43, Group),
    B(220, "k43", 52, Group),
    B(224, "k58", 67, Group),
};

// 110, 111 and 114 are built checked, 112 and 113 unchecked. The colour popup has id 0, which the
// dispatcher never matches. Edit box 115 has no route either, because its text is corrected when
// editing ends.
constexpr Item Options[] = {
    Direct(CommandControlType::Button, 118, 4105, "Tastaturkürzel", 77),
    Direct(CommandControlType::Button, ResultCommand::ConfirmDelete, 3800, "Löschen bestätigen", None, Group | Checked),
    Direct(CommandControlType::Button, ResultCommand::SafetyHint, 3801, "Sicherheitshinweis", None, Checked),
    Direct(CommandControlType::Button, ResultCommand::ShowSelectedBold, 4052,
           "Vom Anwender ausgewählte Dateien fett anzeigen", None, Group),
    Direct(CommandControlType::Popup, 0, 4098, "Hintergrundfarbe von ausgewählten Dateien:", 79, ColourPopup),
    Direct(CommandControlType::Button, ResultCommand::AutoColResize, 4053, "Spaltenbreite automatisch optimieren",
           None, Group | Checked),
    Direct(CommandControlType::Button, ResultCommand::BigToolbarIcons, 3804, "Große Symbole in der Symbolleiste",
           None, Group),
    Direct(CommandControlType::Edit, ResultCommand::ThumbnailSize, 4079, "Max. Thumbnail-Größe (Pixel):", 78, Group),
};

constexpr Item Help[] = {
    B(120, "k25", 4),
};

// The order here is the order in which the popups are handed out. Only the help popup has an id,
// so it is the only one that can be found by number.
constexpr Bar Popups[] = {
    {0, nullptr, 3949, "Suchergebnis", SearchResult},
    {0, nullptr, 4115, "Tabelle", Table},
    {0, nullptr, 3797, "Gruppen", Groups},
    {0, nullptr, 3798, "Auswählen", Select},
    {0, nullptr, 3875, "Entfernen", Remove},
    {0, nullptr, 3799, "Optionen", Options},
    {ResultCommand::HelpPopup, nullptr, 3805, "?", Help},
};

// Repeats ids, keys and icons from the menu bar; only the group separators are set differently. A
// change to one of these entries has to be made in both places.
constexpr Item GroupsMenu[] = {
    B(202, "k4", 8),         B(201, "k5", 2),         B(211, "k6", 10),        B(212, "k7", 11),
    B(213, "k8", 24),        B(214, "k9", 25),        B(215, "k10", 27, Group), B(205, "k11", 7, Group),
    B(206, "k12", 9),        B(203, "k15", 14),       B(204, "k16", 15),       B(208, "k17", 32),
    B(209, "k18", 33),       B(218, "k31", 44),       B(219, "k32", 45),       B(221, "k44", 56, Group),
    B(222, "k45", 57),       B(225, "k59", 68, Group), B(226, "k60", 69),      B(227, "k61", 70, Group),
    B(228, "k62", 71),       B(210, "k19", 31, Group),
};

// Neither id occurs in another table here, so these two commands are offered from this menu alone.
constexpr Item GroupMenu[] = {
    B(ResultCommand::GroupToggle, "k91", 7),
    B(216, "k28", 18, Group),
};

// 303 and 305 select where 304 and 306 deselect, the latter of each pair including subfolders. 307
// and 308 pass recycle as false, while their neighbours 316 and 317 pass it as true.
constexpr Item FileMenu[] = {
    B(322, "K89", 7),        B(314, "k64", 30, Group), B(301, "k65", 29),     B(302, "k66", None, Group),
    B(303, "k67", 12, Group), B(304, "k68", 13),       B(305, "k69", None),   B(306, "k70", None),
    B(ResultCommand::FileDelete, "k71", 28, Group),    B(ResultCommand::FileRecycle, "k72", 53),
    B(308, "k73", 27, Group), B(317, "k74", 53),       B(309, "k75", 54, Group), B(310, "k76", 55),
    B(311, "k77", None, Group), B(312, "k78", None),   B(318, "k79", None),   B(313, "k80", 2, Group),
    B(315, "k81", None, Group),
};

// 323 calls File_Delete with both flags true, so it recycles and addresses the second file.
constexpr Item CompareMenu[] = {
    B(321, "k82", None),
    B(319, "k83", None),
    B(323, "k90", 28, Group),
    B(320, "k84", None),
};

// The names are fixed texts, not translated.
constexpr Bar Contexts[] = {
    {ContextGroups, "Gruppen", 0, nullptr, GroupsMenu},
    {ContextGroup, "Gruppe", 0, nullptr, GroupMenu},
    {ContextFile, "Datei", 0, nullptr, FileMenu},
    {ContextCompare, "Compare", 0, nullptr, CompareMenu},
};

}  // namespace

// The span points into a constant array that lasts as long as the program, so callers may keep it.
std::span<const Bar> MenuBarPopups()
{
    return Popups;
}

// The entries must stay in the order of ContextMenuId, as their positions count from 1 to 4.
std::span<const Bar> ContextMenus()
{
    return Contexts;
}

}  // namespace ResultBarTables
