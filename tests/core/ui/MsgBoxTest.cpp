/*
 * Checks the two ways in which MsgBox::Show gets its answer: from a real QMessageBox and from a
 * presenter that takes the window's place. For the real box a timer is queued before Show blocks;
 * it fires in the box's own event loop, notes what is on offer and clicks a button. The presenter
 * is shared state, so the test that sets it also removes it.
 */
#include "tests/support/QStringPrinter.h"

#include "core/ui/CoreUi.h"
#include "core/MsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows the real box, notes what it offers and clicks `click` on it.
int32_t ShowAndClick(int32_t style, QMessageBox::StandardButton click, Seen& seen)
{
    // This has to be queued before Show, which returns only after the box is answered. The
    // captured references stay valid because this function is still waiting in Show when the timer
    // fires.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << box->standardButton(button);
        // The order of buttons() follows the box's layout, so both this list and the expected one
        // are sorted before they are compared.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        seen.defaultButton = box->standardButton(box->defaultButton());
        // The click comes last because it closes the box.
        box->button(click)->click();
    });
    return MsgBox::Show(QStringLiteral("Wirklich?"), style, QStringLiteral("Zorvex"));
}

}  // namespace

TEST(MsgBox, WindowOffersTheStyleAndAnswersTheButton)
{
    InstallCoreUi();
    using B = QMessageBox;
    // The style combines a button set, an icon and a default button. DefaultButton3 picks Ignore
    // from Abort, Retry, Ignore, but with the two buttons of RetryCancel it falls on the last one,
    // Cancel. Where the click differs from the default, as with Retry against Ignore, the result
    // must follow the click.
    struct Case {
        int32_t style;
        QMessageBox::StandardButton click;
        int32_t result;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
    } const cases[] = {
        {MsgBox::OkOnly, B::Ok, MsgBox::Ok, {B::Ok}, B::Ok, B::NoIcon},
        {MsgBox::OkCancel | MsgBox::Information, B::Cancel, MsgBox::Cancel, {B::Ok, B::Cancel}, B::Ok, B::Information},
        {MsgBox::AbortRetryIgnore | MsgBox::Critical | MsgBox::DefaultButton3, B::Retry, MsgBox::Retry,
         {B::Abort, B::Retry, B::Ignore}, B::Ignore, B::Critical},
        {MsgBox::YesNoCancel | MsgBox::Question | MsgBox::DefaultButton2, B::No, MsgBox::No,
         {B::Yes, B::No, B::Cancel}, B::No, B::Question},
        {MsgBox::YesNo | MsgBox::Exclamation, B::Yes, MsgBox::Yes, {B::Yes, B::No}, B::Yes, B::Warning},
        {MsgBox::RetryCancel | MsgBox::DefaultButton3, B::Cancel, MsgBox::Cancel, {B::Retry, B::Cancel}, B::Cancel,
         B::NoIcon},
    };
    for (const auto& c : cases) {
        Seen seen;
        EXPECT_EQ(ShowAndClick(c.style, c.click, seen), c.result) << c.style;
        QList<QMessageBox::StandardButton> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen.buttons, expected) << c.style;
        EXPECT_EQ(seen.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(seen.icon, c.icon) << c.style;
        EXPECT_EQ(seen.text, "Wirklich?");
        EXPECT_EQ(seen.title, "Zorvex");
    }
}

TEST(MsgBox, PresenterAnswersInsteadOfTheWindow)
{
    MsgBox::Request seen;
    MsgBox::SetPresenter([&](const MsgBox::Request& request) {
        // The request is copied because the checks run after the presenter has returned.
        seen = request;
        return int32_t{MsgBox::No};
    });
    // No title is passed, and the presenter is expected to get an empty one.
    EXPECT_EQ(MsgBox::Show(QStringLiteral("Löschen?"), MsgBox::YesNo | MsgBox::Question), MsgBox::No);
    MsgBox::SetPresenter({});
    EXPECT_EQ(seen.Prompt, "Löschen?");
    EXPECT_EQ(seen.Style, MsgBox::YesNo | MsgBox::Question);
    EXPECT_TRUE(seen.Title.isEmpty());
}
