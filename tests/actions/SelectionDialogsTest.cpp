/*
 * Checks the real dialogs behind the selection prompts: the pattern box and the folder chooser.
 * Both calls block until their window closes, so a test first schedules an answer with whenShown
 * and then makes the call, whose nested event loop runs that answer. The settings path is pointed
 * at a file of the test folder for the length of a test, because the chooser stores its window
 * placement there.
 */
#include "tests/kit/ui/FolderFixture.h"
#include "tests/support/QStringPrinter.h"

#include "actions/SelectionDialogs.h"
#include "core/ProcessState.h"
#include "core/z_INI.h"
#include "dialogs/frmFileFolderDialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Runs answer on the modal window as soon as it is shown.
void whenShown(std::function<void(QWidget*)> answer)
{
    // The zero timer fires only once an event loop runs, which here is the one of the modal
    // dialog. Each answer has to close the window, or the blocked call would not return.
    QTimer::singleShot(0, [answer] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        answer(window);
    });
}

class SelectionDialogsTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        // Copied before the path is changed, so that TearDown can put the earlier state back.
        m_saved = Process();
        Process().SettingsFilePath = path("config.ini");
    }
    void TearDown() override { Process() = m_saved; }

private:
    ProcessState m_saved;
};

TEST_F(SelectionDialogsTest, AskForThePatternAsTyped)
{
    SelectionDialogs dialogs(nullptr);
    whenShown([](QWidget* window) {
        auto* box = qobject_cast<QInputDialog*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Titel"));
        EXPECT_EQ(box->labelText(), QStringLiteral("Frage"));
        // The leading blank must come back untrimmed, since it is part of the pattern.
        box->setTextValue(QStringLiteral(" a*"));
        box->accept();
    });
    EXPECT_EQ(dialogs.AskPattern(QStringLiteral("Titel"), QStringLiteral("Frage")), QStringLiteral(" a*"));

    whenShown([](QWidget* window) {
        // Text is typed before the rejection to show that cancelling discards it.
        static_cast<QDialog*>(window)->findChild<QLineEdit*>()->setText(QStringLiteral("*.tmp"));
        static_cast<QDialog*>(window)->reject();
    });
    EXPECT_EQ(dialogs.AskPattern(QStringLiteral("Titel"), QStringLiteral("Frage")), QString());
}

TEST_F(SelectionDialogsTest, AskForAFolderInTheSharedChooser)
{
    SelectionDialogs dialogs(nullptr);
    FolderChooserRequest request;
    request.caption = QStringLiteral("Alle Dateien innerhalb der folgenden Ordnerstruktur auswählen?");
    request.preset = path("a/a1");
    request.root = path("a");
    request.textBox = false;
    request.localizedNames = false;
    // Capturing request by reference is fine, as the answer runs inside ChooseFolder while request
    // is still alive.
    whenShown([&](QWidget* window) {
        auto* chooser = qobject_cast<frmFileFolderDialog*>(window);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(), request.caption);
        EXPECT_FALSE(chooser->txtPath->isVisible());
        EXPECT_FALSE(chooser->lblTasteSTRG->isVisible());
        EXPECT_FALSE(chooser->cmdNeu->isEnabled()) << "no new folders";
        // Nothing is picked before OK, so the result is the preset.
        chooser->cmdOK->click();
    });
    EXPECT_EQ(dialogs.ChooseFolder(request), path("a/a1"));
    EXPECT_FALSE(z_INI::ProfileGetItem(QStringLiteral("frmFileFolderDialog"), QStringLiteral("MainW"), QString(),
                                       path("config.ini"))
                     .isEmpty())
        << "the chooser keeps its place in the settings file";

    whenShown([](QWidget* window) { qobject_cast<frmFileFolderDialog*>(window)->cmdAbbrechen->click(); });
    EXPECT_EQ(dialogs.ChooseFolder(request), QString());
}

}  // namespace
