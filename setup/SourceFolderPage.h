#pragma once

#include "setup/OptionPageWidget.h"

// Page 0 of the main window: the source folders: the folder grid, its buttons and options.
class SourceFolderPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SourceFolderPage(QWidget* parent = nullptr);
};
