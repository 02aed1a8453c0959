#pragma once

#include "setup/OptionPageWidget.h"

// Page 1 of the main window: the options.
class OptionsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);
};
