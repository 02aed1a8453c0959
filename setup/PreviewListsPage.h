#pragma once

#include "setup/OptionPageWidget.h"

// Page 5 of the main window: the file preview's extension lists.
class PreviewListsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit PreviewListsPage(QWidget* parent = nullptr);
};
