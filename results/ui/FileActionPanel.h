#pragma once

#include "actions/FileActionView.h"
#include "results/ui/ProgressPanel.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The result window's file-action panel picDelete: the action, its progress, the time it has taken,
// the files handled so far, the file in hand, and the cancel button, which only reports its click.
class FileActionPanel : public ProgressPanel {
    Q_OBJECT
public:
    explicit FileActionPanel(QWidget* parent = nullptr);

    QLabel* Label10;         // the action's name
    QProgressBar* pgbDelete;
    QLabel* Label2;          // the percentage
    QLabel* Label12;         // the time taken
    QLabel* Label11;         // the files handled
    QLabel* Label3;          // the file in hand
    QPushButton* cmdDeleteCancel;

    void ShowProgress(const FileActionProgress& progress);
    void ShowFile(const QString& path, int64_t handled);

signals:
    void cancelClicked();
};
