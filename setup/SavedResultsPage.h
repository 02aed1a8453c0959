#pragma once

#include "setup/OptionPageWidget.h"

// Page 6 of the main window: the saved search results.
class SavedResultsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SavedResultsPage(QWidget* parent = nullptr);
};
