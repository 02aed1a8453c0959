#pragma once

#include "setup/OptionPageWidget.h"

// Page 8 of the main window: the profiles.
class ProfilesPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit ProfilesPage(QWidget* parent = nullptr);
};
