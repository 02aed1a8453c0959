/*
 * Drives the folder chooser as a user would, with clicks, key presses and typed text, and checks
 * what it leaves behind in m_Items. Each test sets the dialog's public options, shows it over a
 * folder tree from the fixture, works on nodes or buttons and reads the result through items().
 * The options have to be set before the dialog is shown. One test goes through xBrowseForFolder()
 * instead, where a timer has to answer the modal window.
 */
#include "tests/kit/ui/FolderFixture.h"

#include "core/ProcessState.h"
#include "core/z_Translate.h"
#include "dialogs/frmFileFolderDialog.h"
#include "dialogs/z_FilesystemBrowse.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Copies m_Items into a QStringList so that a test can compare the whole result at once. m_Items
// counts from 1, so the loop runs up to and including Count().
QStringList items(const frmFileFolderDialog& dialog)
{
    QStringList result;
    for (int32_t i = 1; i <= dialog.m_Items.Count(); ++i)
        result.append(dialog.m_Items.Item(i));
    return result;
}

// Checks a node as the user's click does, with or without Ctrl held down.
void userCheck(QWidget* window, FolderViewNode* node, bool withCtrl)
{
    if (withCtrl)
        QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    // The key events around this call are what tell the dialog that Ctrl is down; setCheckState()
    // itself carries no modifier.
    node->setCheckState(0, Qt::Checked);
    if (withCtrl)
        QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
}

}  // namespace

// Keeps a copy of the process-wide state for the length of a test, so that a changed
// SettingsFilePath does not leak into the next one.
class ChooserTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        m_saved = Process();
    }
    void TearDown() override { Process() = m_saved; }

    // Roots the tree at the test folder and then shows the dialog. Tests that need the computer
    // and network nodes call show() themselves and leave m_RootOrdner alone.
    void showOver(frmFileFolderDialog& dialog)
    {
        dialog.m_RootOrdner = root();
        dialog.show();
    }

private:
    ProcessState m_saved;
};

TEST_F(ChooserTest, CtrlSpreadsTheCheckToLoadedNodesOnlyInTreeOrder)
{
    frmFileFolderDialog dialog;
    dialog.m_Checkboxes = true;
    showOver(dialog);
    FolderView& tree = *dialog.fvwOrdner;
    EXPECT_FALSE(dialog.txtPath->isVisible()) << "check boxes hide the path box";

    // Expanding a loads a1 and a2, so the later Ctrl check can reach them. Node b stays collapsed,
    // which is why b/b1 is missing from the expected list.
    findNode(tree, path("a"))->SetExpanded(true);
    userCheck(&dialog, findNode(tree, path("c")), false);
    userCheck(&dialog, findNode(tree, path("b")), true);  // b1 is not loaded: nothing to spread to
    userCheck(&dialog, findNode(tree, path("a")), true);
    EXPECT_TRUE(findNode(tree, path("a/a2"))->Checked());

    dialog.cmdOK->click();
    // The checks were made in the order c, b, a, yet the result follows the tree from top to
    // bottom, with a1 and a2 directly after their parent.
    EXPECT_EQ(items(dialog), QStringList({path("a"), path("a/a1"), path("a/a2"), path("b"), path("c")}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// With m_ShowFiles on, a checked folder does not count as a choice: a and file3.cs are both
// checked, and only the file comes back.
TEST_F(ChooserTest, WithFilesOnlyCheckedFilesAreReturned)
{
    frmFileFolderDialog dialog;
    dialog.m_Checkboxes = true;
    dialog.m_ShowFiles = true;
    showOver(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Datei auswählen...");
    userCheck(&dialog, findNode(*dialog.fvwOrdner, path("a")), false);
    userCheck(&dialog, findNode(*dialog.fvwOrdner, path("file3.cs")), false);
    dialog.cmdOK->click();
    EXPECT_EQ(items(dialog), QStringList({path("file3.cs")}));
}

// Check boxes are on but none is ticked, so OK falls back to the selected node, here b/b1.
TEST_F(ChooserTest, NothingCheckedGivesTheSelectedFolder)
{
    frmFileFolderDialog dialog;
    dialog.m_Checkboxes = true;
    showOver(dialog);
    dialog.fvwOrdner->SelectNode(path("b/b1"));
    dialog.cmdOK->click();
    EXPECT_EQ(items(dialog), QStringList({path("b/b1")}));
}

// Without check boxes the path box decides. Selecting a node fills it, but text typed afterwards
// wins and need not name an existing path. An emptied box gives an empty list; the earlier
// selection of c does not step in for it.
TEST_F(ChooserTest, PathBoxTextIsReturnedUnchangedAndEmptyGivesNothing)
{
    frmFileFolderDialog typed;
    showOver(typed);
    typed.fvwOrdner->SelectNode(path("c"));
    EXPECT_EQ(typed.txtPath->text(), path("c"));
    typed.txtPath->setText(QStringLiteral("no path at all"));
    typed.cmdOK->click();
    EXPECT_EQ(items(typed), QStringList({"no path at all"}));

    frmFileFolderDialog emptied;
    showOver(emptied);
    emptied.fvwOrdner->SelectNode(path("c"));
    emptied.txtPath->clear();
    emptied.cmdOK->click();
    EXPECT_TRUE(items(emptied).isEmpty());
}

// A check or a selection made beforehand must not reach m_Items unless OK is clicked. Closing the
// window counts the same as the cancel button.
TEST_F(ChooserTest, CancelAndClosingGiveNothing)
{
    frmFileFolderDialog cancelled;
    cancelled.m_Checkboxes = true;
    showOver(cancelled);
    userCheck(&cancelled, findNode(*cancelled.fvwOrdner, path("a")), false);
    cancelled.cmdAbbrechen->click();
    EXPECT_TRUE(items(cancelled).isEmpty());
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);

    frmFileFolderDialog closed;
    showOver(closed);
    closed.fvwOrdner->SelectNode(path("a"));
    closed.close();
    EXPECT_TRUE(items(closed).isEmpty());
}

TEST_F(ChooserTest, ComputerAndNetworkNodesAreNamedInTheInterfaceLanguage)
{
    QTemporaryDir folder;
    QFile texts(folder.filePath(QStringLiteral("ZorvexTL.txt")));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    texts.write("4911,\"Computer\",\"Dator\"\n4912,\"Netzwerk\",\"Nätverk\"\n");
    // Closing flushes the buffered text to disk, so that LoadTextFromFile() can read the whole of
    // it by name.
    texts.close();
    z_Translate::LoadTextFromFile(texts.fileName());

    frmFileFolderDialog dialog;
    dialog.fvwOrdner->SetVolumeSource([] { return std::vector<FolderViewVolume>{{"/", "/", ""}}; });
    dialog.show();
    // The names are gathered as plain strings while the loaded texts are in use, so the comparison
    // can wait until after Exit_Sprache().
    QStringList names;
    for (FolderViewNode* node = dialog.fvwOrdner->GetFirstItem(); node; node = node->NextSibling())
        if (node->IsSpecialFolder(FolderView::CsidlDrives) || node->IsSpecialFolder(FolderView::CsidlNetwork))
            names.append(node->DisplayName());
    z_Translate::Exit_Sprache();
    EXPECT_EQ(names, QStringList({u"Dator"_qs, u"Nätverk"_qs}));
}

// The volume given with "nas" appears below the network node, under a node for that host. Both the
// host and the share are checked, but only the share, path b, is returned.
TEST_F(ChooserTest, SharesAreReturnedButNotTheServersDirectlyBelowTheNetwork)
{
    frmFileFolderDialog dialog;
    dialog.m_Checkboxes = true;
    dialog.fvwOrdner->SetVolumeSource(
        [this] { return std::vector<FolderViewVolume>{{"/", "/", ""}, {path("b"), "media", "nas"}}; });
    dialog.show();
    FolderView& tree = *dialog.fvwOrdner;
    FolderViewNode* network = nullptr;
    for (FolderViewNode* node = tree.GetFirstItem(); node; node = node->NextSibling())
        if (node->IsSpecialFolder(FolderView::CsidlNetwork))
            network = node;
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(tree.GetFirstItem()->NextSibling()->Expanded()) << "the computer node opens at the start";
    // Child() is read straight afterwards, so the network node's children are loaded here first.
    tree.LoadChildren(network);
    FolderViewNode* host = network->Child();
    userCheck(&dialog, host, false);
    userCheck(&dialog, host->Child(), false);
    dialog.cmdOK->click();
    EXPECT_EQ(items(dialog), QStringList({path("b")}));
}

// The filter "jpeg" accepts file2.JPEG, so case does not matter, and it drops file3.cs. Folders
// stay in the list whatever the filter says.
TEST_F(ChooserTest, ExtensionFilterMatchesWholeExtensionsOfAnyLength)
{
    frmFileFolderDialog dialog;
    dialog.m_ShowFiles = true;
    dialog.m_DateifilterAktiv = true;
    dialog.m_DateifilterText = QStringLiteral("jpeg");
    showOver(dialog);
    const FolderViewNode* top = dialog.fvwOrdner->GetFirstItem();
    EXPECT_EQ(childNames(top), QStringList({"a", "b", "c", "file2.JPEG"}));
}

// "Neuer Ordner" and "Neuer Ordner (1)" are taken, so the button must create "Neuer Ordner (2)".
// The new folder then appears in the path box, and the button stops being the default one.
TEST_F(ChooserTest, NewFolderTakesTheFirstFreeName)
{
    QDir(root()).mkdir("Neuer Ordner");
    QDir(root()).mkdir("Neuer Ordner (1)");
    frmFileFolderDialog dialog;
    dialog.m_CreateFoldersAllowed = true;
    dialog.m_Ordnervorgabe = root();
    showOver(dialog);
    ASSERT_TRUE(dialog.cmdNeu->isEnabled());
    EXPECT_TRUE(dialog.cmdNeu->isDefault());
    dialog.cmdNeu->click();
    EXPECT_TRUE(QFileInfo(path("Neuer Ordner (2)")).isDir());
    EXPECT_EQ(dialog.txtPath->text(), path("Neuer Ordner (2)"));
    EXPECT_FALSE(dialog.cmdNeu->isDefault());
}

// m_CreateFoldersAllowed keeps its initial value here, which leaves the button disabled. Without
// m_ShowFiles the title asks for a folder, not a file.
TEST_F(ChooserTest, NewFolderButtonNeedsPermission)
{
    frmFileFolderDialog dialog;
    showOver(dialog);
    EXPECT_FALSE(dialog.cmdNeu->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Ordner auswählen...");
}

// The second dialog is never shown; it only reads the geometry that cancelling the first one wrote
// to the ini file. The position is compared with first.pos() rather than with 100, 80, so the
// platform may have placed the window a little differently.
TEST_F(ChooserTest, CancelSavesThePositionTheNextWindowOpensAt)
{
    const QString ini = path("config.ini");
    frmFileFolderDialog first;
    first.m_IniDatei = ini;
    showOver(first);
    first.move(100, 80);
    first.resize(400, 420);
    first.cmdAbbrechen->click();

    frmFileFolderDialog second;
    second.Init_Fensterposition(ini);
    EXPECT_EQ(second.size(), QSize(400, 420));
    EXPECT_EQ(second.pos(), first.pos());
}

TEST_F(ChooserTest, BrowseForFolderCancelledGivesNoValue)
{
    Process().SettingsFilePath = path("config.ini");
    // xBrowseForFolder() blocks until its window closes, so the answer has to come from inside its
    // event loop. The timer looks every 10 ms and does nothing until the chooser is the active
    // modal window, then stops itself before clicking.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* dialog = qobject_cast<frmFileFolderDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->cmdAbbrechen->click();
        }
    });
    answer.start();
    EXPECT_FALSE(z_Filesystem::xBrowseForFolder(root(), QStringLiteral("Speichern")).has_value());

    // Drops the first handler. Left connected, it would run before the new one and cancel the
    // second window as well.
    answer.disconnect();
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* dialog = qobject_cast<frmFileFolderDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->cmdOK->click();
        }
    });
    answer.start();
    // OK without touching the tree returns the folder passed in, so that start folder must be
    // selected when the window opens.
    EXPECT_EQ(z_Filesystem::xBrowseForFolder(root(), QStringLiteral("Speichern")), std::optional<QString>(root()));
}
