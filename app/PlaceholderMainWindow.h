#pragma once

#include "core/MainWindowHooks.h"

#include <QMainWindow>

// Stands in for the search set-up window until that window exists: shows the title, gives the error
// report its title line and ends the process through the main window's unload path.
class PlaceholderMainWindow : public QMainWindow, public MainWindowHooks {
    Q_OBJECT
  public:
    explicit PlaceholderMainWindow(QWidget* parent = nullptr);
    ~PlaceholderMainWindow() override;

    std::vector<int32_t> criteriaValues() const override;
    QStringList checkedSourceFolders() const override;
    QString appTitleText() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;
};
