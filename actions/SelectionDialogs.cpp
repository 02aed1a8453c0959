/*
 * Answers the rules' questions with modal dialogs and reduces each outcome to one string, where an
 * empty one means that there is no answer.
 */
#include "actions/SelectionDialogs.h"

#include "core/ProcessState.h"
#include "dialogs/frmFileFolderDialog.h"

#include <QInputDialog>

SelectionDialogs::SelectionDialogs(QWidget* parent) : m_parent(parent) {}

QString SelectionDialogs::AskPattern(const QString& title, const QString& prompt)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    // Cancel and an empty text confirmed with OK give the same result, so callers need only one
    // test.
    return ok ? answer : QString();
}

QString SelectionDialogs::ChooseFolder(const FolderChooserRequest& request)
{
    // A fresh chooser per question, so every question starts from the members' defaults (no check
    // boxes, no files, no new folders).
    frmFileFolderDialog chooser(m_parent);
    chooser.m_IniDatei = Process().SettingsFilePath;
    chooser.m_WindowCaption = request.caption;
    chooser.m_Ordnervorgabe = request.preset;
    chooser.m_OrdnervorgabeIsRoot = request.presetIsRoot;
    chooser.m_RootOrdner = request.root;
    chooser.m_TextBox = request.textBox;
    chooser.m_ShowUseLocalizedNames = request.localizedNames;
    chooser.m_ShowCTRLkeyInfo = false;
    chooser.m_AllowRename = false;
    chooser.exec();
    // The result of exec() is not used: the item list alone decides. Without items the answer is
    // empty; otherwise the item numbered count is returned.
    const int32_t count = chooser.m_Items.Count();
    return count > 0 ? chooser.m_Items.Item(count) : QString();
}
