#pragma once

#include "setup/FilterListPage.h"

// Page 3 of the main window: the file filter: its list, buttons and options.
class FileFilterPage : public FilterListPage {
    Q_OBJECT
public:
    explicit FileFilterPage(QWidget* parent = nullptr);

    // cmdFilterHinzufügen(0): the checked files of the chooser, each by its full path.
    void addFromChooser() override;

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    QCheckBox* chkOptFilterHardlinksIgnorieren;
};
