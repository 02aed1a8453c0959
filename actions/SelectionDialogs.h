#pragma once

#include "actions/SelectionPrompts.h"

class QWidget;

// The rules' questions as the program asks them: a modal input box for the pattern and the shared
// folder chooser, whose position is kept in the settings file.
class SelectionDialogs : public SelectionPrompts {
public:
    explicit SelectionDialogs(QWidget* parent);

    QString AskPattern(const QString& title, const QString& prompt) override;
    QString ChooseFolder(const FolderChooserRequest& request) override;

private:
    QWidget* m_parent;
};
