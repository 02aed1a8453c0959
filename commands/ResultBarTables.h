#pragma once

#include "kit/ui/CommandControl.h"

#include <cstdint>
#include <span>

// The result window's bars as data: every control is a row, the builder makes them in row order.
namespace ResultBarTables {

enum ItemFlag : unsigned {
    Plain = 0,
    BeginGroup = 1,
    Hidden = 2,
    Checked = 4,
    // In the drop-down of the split button above it in the table.
    InDropDown = 8,
    // The caption shows even on a tool bar and is no tooltip (the search label).
    CaptionOnly = 16,
    // The colour popup with the colour selector in its drop-down.
    ColourPopup = 32,
};

struct Item {
    CommandControlType Type;
    int Id;
    // A key of the caption table; nullptr when TextId and German give the caption directly.
    const char* CaptionKey;
    int Icon;
    unsigned Flags;
    int32_t TextId = 0;
    const char* German = nullptr;
};

struct Bar {
    int Id;
    // A tool bar's or context menu's name; nullptr for the popups of the menu bar.
    const char* Name;
    // The caption of a popup of the menu bar.
    int32_t TextId;
    const char* German;
    std::span<const Item> Items;
    // A tool bar that starts a new row, so the bars fit a window of ordinary width.
    bool LineBreak = false;
};

// The seven popups of the menu bar, in order.
std::span<const Bar> MenuBarPopups();
// The four context menus, in the order of their positions.
std::span<const Bar> ContextMenus();
// The six tool bars, in docking order.
std::span<const Bar> Toolbars();

}  // namespace ResultBarTables
