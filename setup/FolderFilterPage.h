#pragma once

#include "setup/FilterListPage.h"

// Page 4 of the main window: the folder filter: its list, buttons and options.
class FolderFilterPage : public FilterListPage {
    Q_OBJECT
public:
    explicit FolderFilterPage(QWidget* parent = nullptr);

    // cmdFilterOrdnerHinzufügen(0): FilterAuswählenOrdner with no start folder.
    void addFromChooser() override;
    // The folders checked in the chooser, which starts at startFolder, each as a folder filter.
    void FilterAuswählenOrdner(const QString& startFolder);
    // optOrdnerInkEx: "Unterordner nicht filtern" only in include mode.
    void optOrdnerInkEx_Click();

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    QCheckBox* chkOptFilterOrdnerUnterordnerNichtFiltern;
};
