#pragma once

#include "setup/OptionPageWidget.h"

// Page 2 of the main window: the search options: content comparison, read buffer, archives.
class SearchOptionsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SearchOptionsPage(QWidget* parent = nullptr);
};
