#pragma once

#include "kit/ui/CommandBar.h"
#include "kit/ui/CommandControl.h"

#include <QKeySequence>
#include <QString>

namespace modMain {

// Modifier flags of a key binding as the bar tables and the stored shortcuts give them.
enum KeyModifierFlag : int { ModifierShift = 4, ModifierControl = 8, ModifierAlt = 16 };

// Creates one command control at the end of `controls`: the one factory of every command control
// of both windows. The tooltip and description are `text`, or the caption when `text` is empty and
// `captionAsTip` set; icon -1 leaves the picture as made, IconStore::NoIcon shows none. A non-empty
// `key` binds that key with `modifiers` to the id in the whole window. nullptr when the control
// could not be made.
CommandControl* AddControl(CommandBar* controls, CommandControlType type, int id, const QString& caption, int icon,
                           bool beginGroup, const QString& text, int style, const QString& category,
                           bool captionAsTip, int modifiers, const QString& key, bool enabled, bool visible,
                           bool checked);

// The key code of a key text: "F1" to "F12" exactly (with case) give 112 to 123, any other text the
// code of its first character in upper case; 0 for the empty text.
int AddControlKeyCode(const QString& key);

// The key a key code and modifier flags name, as a binding of the window.
QKeySequence KeySequenceOf(int modifiers, int keyCode);

}  // namespace modMain
