#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

// The texts of the keys a command can be bound to: optional "Ctrl+", "Alt+", "Shift+" in that
// order, then one key name of a fixed set (letters, digits, keypad digits "NUM n" and operators
// "Num *" …, F2 to F16, Space, Del, Backspace, Enter, Ins, Separator, Pause, Print, Scrl Lock).
// F1, the arrows, Tab and Esc are never bound.
namespace ShortcutKeys {

// The text of a key press; empty for a key that cannot be bound (or a modifier alone).
QString ShortcutKeyText(int qtKey, Qt::KeyboardModifiers modifiers);
// The key sequence a text describes; empty for a text outside the set.
QKeySequence KeySequence(const QString& text);

}  // namespace ShortcutKeys
