/*
 * Creates command controls on a bar and sets them up in one go, with an optional key binding.
 * AddControl runs its steps inside ZxTrap; for a key text it calls AddControlKeyCode and then
 * KeySequenceOf, and registers the result with the bar's host.
 */
#include "commands/modMain_AddControl.h"

#include "core/Trap.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/IconStore.h"

namespace {

constexpr int FirstFunctionKeyCode = 112;
constexpr int FunctionKeyCount = 12;
// An icon number that leaves the picture as the kit made it.
constexpr int KeepIcon = -1;

}  // namespace

namespace modMain {

int AddControlKeyCode(const QString& key)
{
    // The comparison is case-sensitive: "F5" gives 112 + 5 - 1 = 116, while "f5" matches nothing
    // and ends below as the code of "F", 70.
    for (int n = 1; n <= FunctionKeyCount; ++n)
        if (key == QStringLiteral("F%1").arg(n))
            return FirstFunctionKeyCode + n - 1;
    return key.isEmpty() ? 0 : key.toUpper().at(0).unicode();
}

// The flags are bits and can be combined: modifiers 12 with key code 116 gives Ctrl+Shift+F5, as
// 116 - 112 = 4 keys after F1.
QKeySequence KeySequenceOf(int modifiers, int keyCode)
{
    Qt::KeyboardModifiers qtModifiers;
    if (modifiers & ModifierShift)
        qtModifiers |= Qt::ShiftModifier;
    if (modifiers & ModifierControl)
        qtModifiers |= Qt::ControlModifier;
    if (modifiers & ModifierAlt)
        qtModifiers |= Qt::AltModifier;
    // Letters and digits have the same codes as Qt's keys; the function keys follow each other.
    const int qtKey = keyCode >= FirstFunctionKeyCode && keyCode < FirstFunctionKeyCode + FunctionKeyCount
                          ? Qt::Key_F1 + keyCode - FirstFunctionKeyCode
                          : keyCode;
    return QKeySequence(QKeyCombination(qtModifiers, Qt::Key(qtKey)));
}

CommandControl* AddControl(CommandBar* controls, CommandControlType type, int id, const QString& caption, int icon,
                           bool beginGroup, const QString& text, int style, const QString& category,
                           bool captionAsTip, int modifiers, const QString& key, bool enabled, bool visible,
                           bool checked)
{
    // Declared outside the lambda so that it outlives the trapped body. It is null until
    // addControl returns; a later step that fails leaves it set.
    CommandControl* control = nullptr;
    ZxTrap(
        "AddControl", "modMain",
        [&] {
            control = controls->addControl(type, id, caption);
            control->setBeginGroup(beginGroup);
            const QString& tip = text.isEmpty() && captionAsTip ? caption : text;
            control->setTooltipText(tip);
            control->setDescriptionText(tip);
            if (icon != KeepIcon)
                control->setIconId(icon);
            control->setEnabled(enabled);
            control->setStyle(style);
            control->setCategory(category);
            control->setVisible(visible);
            control->setChecked(checked);
            // The binding goes to the command id, not to this control, and comes last, after the
            // control is set up.
            if (!key.isEmpty())
                controls->host()->addKeyBinding(KeySequenceOf(modifiers, AddControlKeyCode(key)), id);
        },
        id, caption);
    return control;
}

}  // namespace modMain
