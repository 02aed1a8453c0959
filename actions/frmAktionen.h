#pragma once

#include "actions/FileActionOptions.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The file-action dialog: what happens to the checked files of the result list. Its choices live in
// section "Aktionen" of the file CurrentProfilePath names; they are loaded on opening and stored on
// every close. No action chosen (a bad stored "Aktion") is -1 and keeps OK disabled, so a permanent
// deletion is never the answer to a choice nobody made.
class frmAktionen : public QDialog {
    Q_OBJECT
public:
    explicit frmAktionen(QWidget* parent = nullptr);

    // The whole use: load, show modally, read the choices after OK, store on unload. Nothing after
    // cancel or the close box.
    static std::optional<FileActionOptions> Run(QWidget* parent, int64_t selectedFiles, int64_t selectedSize);

    void Form_Load(int64_t selectedFiles, int64_t selectedSize);
    // Stores the thirteen keys of section "Aktionen".
    void Form_QueryUnload();
    // The choices as the controls hold them; Aktion is meaningful only when SelectedAction() >= 0.
    FileActionOptions Options() const;
    // The chosen option button, -1 when none.
    int32_t SelectedAction() const;

    // "1" after OK, "0" otherwise.
    QString Tag;

    std::array<QRadioButton*, 5> optAktion{};
    std::array<QCheckBox*, 2> chkLinks{};
    std::array<QLabel*, 3> lblInfo{};
    QGroupBox* fraOrdner = nullptr;
    QLineEdit* txtOrdner = nullptr;
    QPushButton* cmdOrdner = nullptr;
    QPushButton* cmdOrdnerExplorer = nullptr;
    QCheckBox* chkCreateSubfolder = nullptr;
    QLineEdit* txtSubfolder = nullptr;
    QCheckBox* chkOrdnerstruktur = nullptr;
    QPushButton* cmdPapierkorbEigenschaften = nullptr;
    QLineEdit* txtRename = nullptr;
    QCheckBox* chkSetFileSizeToZero = nullptr;
    QCheckBox* chkDateienEntfernen = nullptr;
    QCheckBox* chkGruppenEntfernen = nullptr;
    QCheckBox* chkCheckGroupsAllFilesSelected = nullptr;
    QCheckBox* chkIfErrorDontAskToAbort = nullptr;
    QCheckBox* chkDelEmptyFolders = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdHelp = nullptr;

    void optAktion_Click(int32_t index);
    void chkLinks_Click(int32_t index);
    void chkCreateSubfolder_Click();
    void txtSubfolder_Change();
    void cmdOrdner_Click();
    void cmdOrdnerExplorer_Click();
    void cmdPapierkorbEigenschaften_Click();
    void cmdHelp_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QButtonGroup* m_actions = nullptr;
};
