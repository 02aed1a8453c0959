#pragma once

#include "setup/OptionPageWidget.h"

// Page 4 of the main window: the folder filter: its list, buttons and options.
class FolderFilterPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit FolderFilterPage(QWidget* parent = nullptr);
};
