// The six tool bars of the result window.
#include "commands/ResultBarTables.h"

#include "commands/ResultCommandIds.h"
#include "kit/ui/IconStore.h"

namespace ResultBarTables {
namespace {

// Stands in an item's icon column for "no picture", as in Sub(44, "k39", None). The search items
// also use ResultCommand::None, which is an id and a different constant.
constexpr int None = IconStore::NoIcon;
constexpr unsigned Group = BeginGroup;

// Fills the first five fields of an Item and leaves the caption number and text at their defaults.
// Items that need those two are written out in full, as in SearchItems.
constexpr Item B(int id, const char* key, int icon, unsigned flags = Plain)
{
    return {CommandControlType::Button, id, key, icon, flags};
}

constexpr Item Split(int id, const char* key, int icon, unsigned flags = Plain)
{
    return {CommandControlType::SplitButton, id, key, icon, flags};
}

// An item of the drop-down of the split button above it.
constexpr Item Sub(int id, const char* key, int icon, unsigned flags = Plain)
{
    // The drop-down flag is added to the caller's flags, so Sub(17, "k20", 5, Group) both starts a
    // group and belongs to the drop-down.
    return {CommandControlType::Button, id, key, icon, flags | InDropDown};
}

// Position alone ties drop-down items to their button: 44, 17 and 19 belong to split button 28, 71
// to 21 and 72 to 22. A row moved past another Split changes its owner.
constexpr Item ToolbarItems[] = {
    B(23, "k1", 1),
    Split(28, "k22", 34, Group),
    Sub(44, "k39", None),
    Sub(17, "k20", 5, Group),
    Sub(19, "k21", 42),
    B(31, "k23", 39, Group),
    B(18, "k24", 17, Group),
    B(20, "k25", 4, Group),
    Split(21, "k26", 20, Group),
    Sub(71, "k56", None),
    Split(22, "k27", 3),
    Sub(72, "k57", None),
};

constexpr Item TableItems[] = {
    B(1, "k3", 6, Group),   B(9, "k40", 23, Group), B(66, "k50", 62, Group), B(67, "k51", 63),
    B(68, "k52", 64),       B(62, "k46", 58),       B(63, "k47", 59),        B(64, "k48", 60),
    B(65, "k49", 61),       B(69, "k54", 65),       B(34, "k33", 46, Group), B(35, "k34", 47),
    B(36, "k35", 48),       B(37, "k36", 49),       B(ResultCommand::SizeDecimals, "k85", 73),
};

constexpr Item GroupItems[] = {
    B(2, "k4", 8, Group),   B(3, "k5", 2),          B(6, "k6", 10, Group),   B(7, "k7", 11),
    B(4, "k8", 24, Group),  B(5, "k9", 25),         B(70, "k86", 74, Group), B(73, "k55", 66),
    B(74, "k88", 76),       B(75, "k87", 75),
};

constexpr Item RemoveItems[] = {
    B(8, "k10", 27, Group),
    Split(ResultCommand::SourceFolderRemove, "k29", 28, Hidden),
    B(217, "k30", 43),
    B(220, "k43", 52),
    B(224, "k58", 67),
};

// These rows have a null key, so a reader of the tables must test the key before using it as text.
constexpr Item SearchItems[] = {
    {CommandControlType::Label, ResultCommand::None, nullptr, None, CaptionOnly, 3766, "Suche:"},
    {CommandControlType::Edit, ResultCommand::SearchText, nullptr, None, Plain, 0, ""},
    {CommandControlType::Button, ResultCommand::SearchStart, nullptr, 26, Plain, 3767, "Suche starten"},
};

// Array order is the order of the items. Group | Hidden puts both flags on one item, while the
// split button after it has Hidden alone.
constexpr Item SelectItems[] = {
    B(11, "k11", 7, Group),
    B(12, "k12", 9),
    Split(ResultCommand::SourceFolderSelect, "k13", 12, Group | Hidden),
    Split(ResultCommand::SourceFolderDeselect, "k14", 13, Hidden),
    B(13, "k15", 14, Group),
    B(14, "k16", 15),
    B(24, "k17", 32, Group),
    B(25, "k18", 33),
    B(32, "k31", 44, Group),
    B(33, "k32", 45),
    B(53, "k44", 56, Group),
    B(54, "k45", 57),
    B(225, "k59", 68, Group),
    B(226, "k60", 69),
    B(227, "k61", 70, Group),
    B(228, "k62", 71),
    B(229, "k63", 72, Group),
    B(230, "k92", 80),
    B(26, "k19", 31, Group),
};

// In docking order, in three rows.
constexpr Bar Bars[] = {
    {0, "toolbar", 0, nullptr, ToolbarItems},          {0, "tablebar", 0, nullptr, TableItems},
    {0, "groupbar", 0, nullptr, GroupItems, true},     {0, "removebar", 0, nullptr, RemoveItems},
    {0, "searchbar", 0, nullptr, SearchItems},         {0, "selectbar", 0, nullptr, SelectItems, true},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and its
// length follows the table.
std::span<const Bar> Toolbars()
{
    return Bars;
}

}  // namespace ResultBarTables
