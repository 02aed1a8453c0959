#pragma once

#include "setup/OptionPageWidget.h"

// Page 3 of the main window: the file filter: its list, buttons and options.
class FileFilterPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit FileFilterPage(QWidget* parent = nullptr);
};
