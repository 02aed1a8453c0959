#pragma once

#include "core/CStringCollection.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class FolderView;
class FolderViewNode;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The program's modal chooser of folders and files. A caller creates it (every member at its
// default), sets the members that differ, optionally restores the position, runs exec() and reads
// m_Items by position 1 to Count: OK fills it, Cancel and closing leave it empty.
class frmFileFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit frmFileFolderDialog(QWidget* parent = nullptr);

    CStringCollection m_Items;
    bool m_ShowFiles = false;
    bool m_Checkboxes = false;
    bool m_CreateFoldersAllowed = false;
    QString m_Ordnervorgabe;
    QString m_RootOrdner;
    bool m_OrdnervorgabeIsRoot = false;
    bool m_DateifilterAktiv = false;
    QString m_DateifilterText;
    bool m_ShowCTRLkeyInfo = true;
    bool m_AllowRename = true;
    QString m_WindowCaption;
    bool m_TextBox = true;
    bool m_ShowUseLocalizedNames = true;
    QString m_IniDatei;
    int32_t m_SpecialFolder = 0;

    void Init_Fensterposition(const QString& sIniDatei);
    void FensterpositionSpeichern(const QString& sIniDatei);
    QString GetSelectedPath(const FolderViewNode* node) const;

    FolderView* fvwOrdner;
    QLineEdit* txtPath;
    QCheckBox* chkUseLocalizedNames;
    QLabel* lblTasteSTRG;
    QWidget* picButtons;
    QPushButton* cmdNeu;
    QPushButton* cmdOK;
    QPushButton* cmdAbbrechen;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();
    void cmdNeu_Click();
    void cmdOK_Click();
    void cmdAbbrechen_Click();
    void chkUseLocalizedNames_Click();
    void fvwOrdner_OnAfterNodeRename(FolderViewNode* node, const QString& newName);
    void fvwOrdner_OnAfterNodeAdd(FolderViewNode* node);
    void fvwOrdner_NodeChecked(FolderViewNode* node);
    void CheckAllNodes(const FolderViewNode* node);
    int twipsPerPixel() const;

    bool m_activated = false;
};
