/*
 * Turns a message-box request into a modal QMessageBox and the pressed button back into a Result.
 * The style number holds the icon in bits 0x70 and the default button in bits 0x300, while
 * ButtonsOf reads the button set from it. StandardButtonOf serves both directions, so two results
 * must not share one standard button.
 */
#include "core/ui/MsgBoxWindow.h"

#include "core/ProcessState.h"

#include <QMessageBox>
#include <algorithm>

namespace {

QMessageBox::StandardButton StandardButtonOf(MsgBox::Result result)
{
    switch (result) {
    case MsgBox::Ok:
        return QMessageBox::Ok;
    case MsgBox::Cancel:
        return QMessageBox::Cancel;
    case MsgBox::Abort:
        return QMessageBox::Abort;
    case MsgBox::Retry:
        return QMessageBox::Retry;
    case MsgBox::Ignore:
        return QMessageBox::Ignore;
    case MsgBox::Yes:
        return QMessageBox::Yes;
    case MsgBox::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon IconOf(int32_t style)
{
    // The masked bits form one value to compare as a whole, not separate flags.
    switch (style & 0x70) {
    case MsgBox::Critical:
        return QMessageBox::Critical;
    case MsgBox::Question:
        return QMessageBox::Question;
    case MsgBox::Exclamation:
        return QMessageBox::Warning;
    case MsgBox::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

}  // namespace

namespace MsgBox {

int32_t ShowWindow(const Request& request)
{
    QMessageBox box(IconOf(request.Style), request.Title.isEmpty() ? Process().AppTitle : request.Title,
                    request.Prompt);
    const std::vector<Result> buttons = ButtonsOf(request.Style);
    for (const Result button : buttons)
        box.addButton(StandardButtonOf(button));
    // 0x100 gives index 1, the second button. An index past the end falls back to the last button:
    // 0x200 with two buttons gives 1, not 2. This needs at least one button in the list.
    const size_t defaultIndex = static_cast<size_t>((request.Style & 0x300) >> 8);
    box.setDefaultButton(StandardButtonOf(buttons[std::min(defaultIndex, buttons.size() - 1)]));
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Result button : buttons)
        if (StandardButtonOf(button) == pressed)
            return button;
    // Reached when exec returned none of the offered buttons.
    return ClosedAnswer(request.Style);
}

}  // namespace MsgBox
