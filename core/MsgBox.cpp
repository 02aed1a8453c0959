/*
 * Routes each message box to the first taker: the answering presenter, then the window, else the
 * answer of a closed box. Both functions live in function-local statics that start empty and are
 * replaced by the setters.
 */
#include "core/MsgBox.h"

#include <algorithm>
#include <utility>

namespace {

MsgBox::Presenter& CurrentPresenter()
{
    static MsgBox::Presenter presenter;
    return presenter;
}

MsgBox::Presenter& CurrentWindow()
{
    static MsgBox::Presenter window;
    return window;
}

}  // namespace

namespace MsgBox {

int32_t Show(const QString& prompt, int32_t style, const QString& title)
{
    const Request request{prompt, style, title};
    if (const Presenter& presenter = CurrentPresenter())
        return presenter(request);
    if (const Presenter& window = CurrentWindow())
        return window(request);
    return ClosedAnswer(style);
}

std::vector<Result> ButtonsOf(int32_t style)
{
    // The low four bits hold the button set; icon and default button lie above them. YesNo |
    // Question is 36, and 36 & 15 is 4 again. An undefined set gets the Ok button.
    switch (style & 15) {
    case OkCancel:
        return {Ok, Cancel};
    case AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case YesNoCancel:
        return {Yes, No, Cancel};
    case YesNo:
        return {Yes, No};
    case RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

Result ClosedAnswer(int32_t style)
{
    const std::vector<Result> buttons = ButtonsOf(style);
    // YesNoCancel gives Cancel, while YesNo has none and gives Yes.
    return std::find(buttons.begin(), buttons.end(), Cancel) != buttons.end() ? Cancel : buttons.front();
}

void SetPresenter(Presenter presenter)
{
    CurrentPresenter() = std::move(presenter);
}

void SetWindow(Presenter window)
{
    CurrentWindow() = std::move(window);
}

}  // namespace MsgBox
