#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Every message box of the program goes through here, so tests answer them without a modal window.
// The window itself lives in zorvex_core_ui (InstallCoreUi); a program without windows links none,
// and its boxes answer as if closed at once.
//
//   if (MsgBox::Show(text, MsgBox::YesNo | MsgBox::Question, title) == MsgBox::Yes) ...
namespace MsgBox {

// Style: one button set plus at most one icon plus at most one default-button choice.
enum Style : int32_t {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// The button that closed the box.
enum Result : int32_t { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Request {
    QString Prompt;
    int32_t Style = OkOnly;
    QString Title;
};

// Shows the box (modal, application title when title is empty) and returns the button pressed;
// closing the box counts as ClosedAnswer. Without a window every box answers ClosedAnswer at once.
int32_t Show(const QString& prompt, int32_t style = OkOnly, const QString& title = QString());

// The buttons of the style's button set, left to right.
std::vector<Result> ButtonsOf(int32_t style);
// The answer of a box closed without a button: Cancel where there is one, else the first button.
Result ClosedAnswer(int32_t style);

// Replaces the window by an answering function; an empty function restores the window.
using Presenter = std::function<int32_t(const Request&)>;
void SetPresenter(Presenter presenter);

// The window that shows the boxes no presenter answers; an empty function leaves the program without
// one. InstallCoreUi sets the message-box window.
void SetWindow(Presenter window);

}  // namespace MsgBox
