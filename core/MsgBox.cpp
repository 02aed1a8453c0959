#include "core/MsgBox.h"

#include "core/ProcessState.h"

#include <QMessageBox>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

MsgBox::Presenter& CurrentPresenter()
{
    static MsgBox::Presenter presenter;
    return presenter;
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    MsgBox::Result result;
};

std::vector<ButtonChoice> ButtonsOf(int32_t style)
{
    switch (style & 15) {
    case MsgBox::OkCancel:
        return {{QMessageBox::Ok, MsgBox::Ok}, {QMessageBox::Cancel, MsgBox::Cancel}};
    case MsgBox::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgBox::Abort}, {QMessageBox::Retry, MsgBox::Retry},
                {QMessageBox::Ignore, MsgBox::Ignore}};
    case MsgBox::YesNoCancel:
        return {{QMessageBox::Yes, MsgBox::Yes}, {QMessageBox::No, MsgBox::No},
                {QMessageBox::Cancel, MsgBox::Cancel}};
    case MsgBox::YesNo:
        return {{QMessageBox::Yes, MsgBox::Yes}, {QMessageBox::No, MsgBox::No}};
    case MsgBox::RetryCancel:
        return {{QMessageBox::Retry, MsgBox::Retry}, {QMessageBox::Cancel, MsgBox::Cancel}};
    default:
        return {{QMessageBox::Ok, MsgBox::Ok}};
    }
}

QMessageBox::Icon IconOf(int32_t style)
{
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

int32_t ShowWindow(const MsgBox::Request& request)
{
    QMessageBox box(IconOf(request.Style), request.Title.isEmpty() ? Process().AppTitle : request.Title,
                    request.Prompt);
    const std::vector<ButtonChoice> choices = ButtonsOf(request.Style);
    for (const ButtonChoice& choice : choices)
        box.addButton(choice.button);
    const size_t defaultIndex = static_cast<size_t>((request.Style & 0x300) >> 8);
    box.setDefaultButton(choices[std::min(defaultIndex, choices.size() - 1)].button);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const ButtonChoice& choice : choices)
        if (choice.button == pressed)
            return choice.result;
    for (const ButtonChoice& choice : choices)
        if (choice.result == MsgBox::Cancel)
            return MsgBox::Cancel;
    return choices.front().result;
}

}  // namespace

namespace MsgBox {

int32_t Show(const QString& prompt, int32_t style, const QString& title)
{
    const Request request{prompt, style, title};
    const Presenter& presenter = CurrentPresenter();
    return presenter ? presenter(request) : ShowWindow(request);
}

void SetPresenter(Presenter presenter)
{
    CurrentPresenter() = std::move(presenter);
}

}  // namespace MsgBox
