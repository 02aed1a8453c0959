#pragma once

#include "setup/OptionPageWidget.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class SizeFilterFrame;

// Page 2 of the main window: the options of the run and of archive scanning (and the size filters).
class SearchOptionsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SearchOptionsPage(QWidget* parent = nullptr);

    void chkZipSizeFilter_Click();

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    QCheckBox* chkFilterverwendung;
    QCheckBox* chkPrio;
    QCheckBox* chkAlleGruppenAufklappen;
    QCheckBox* chkShowOwner;
    QCheckBox* chkShowAttr;
    QCheckBox* chkShowHardlinks;
    // Off while the hard-link criterion is on.
    kxFrame* fraArchivdateien;
    // chkScanZIP(0) ZIP, (1) RAR.
    std::array<QCheckBox*, 2> chkScanZIP{};
    QLineEdit* txtTempFolder;
    QCheckBox* chkZipSizeFilter;
    // txtFilterGröße(2) and cboFilterGrößeTyp(2): the archive members' size limit.
    QLineEdit* txtFilterGröße2;
    QComboBox* cboFilterGrößeTyp2;
    // The frame "Dateigröße": empty files and the two size filters.
    SizeFilterFrame* sizeFilters;
};
