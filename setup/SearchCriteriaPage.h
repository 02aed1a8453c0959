#pragma once

#include "setup/OptionPageWidget.h"

// Page 7 of the main window: the search criteria.
class SearchCriteriaPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SearchCriteriaPage(QWidget* parent = nullptr);
};
