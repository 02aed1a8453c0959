#pragma once

#include "setup/OptionPageWidget.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Page 1 of the main window: general options, the log, the outside compare program, the file actions.
class OptionsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    // Chooses the outside compare program.
    void cmdPrgVergleich_Click();
    // The days box the focus leaves: empty means the default of 10 days.
    void txtTageProtokollLöschen_Validate();

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    QCheckBox* chkExplorerKontext;
    QLineEdit* txtDateFormat;
    QCheckBox* chkLogNoActions;
    QCheckBox* chkOptProtokollEinträgeLöschen;
    QLineEdit* txtTageProtokollLöschen;
    QLineEdit* txtPrgVergleich;
    QPushButton* cmdPrgVergleich;
    QLineEdit* txtPrgVergleichWord;
    QCheckBox* chkDateiManagerKeinDialog;
};
