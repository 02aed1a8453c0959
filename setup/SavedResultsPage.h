#pragma once

#include "persistence/SavedResultList.h"
#include "setup/OptionPageWidget.h"

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

// Page 6 of the main window: the saved search results, with the commands to open, delete and rename
// one (their procedures are frmMain's, in frmMain_SavedResults.cpp).
class SavedResultsPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit SavedResultsPage(QWidget* parent = nullptr);
    ~SavedResultsPage() override;

    QLabel* lblSuchergebnisse;
    QListWidget* lstSuchergebnisse;
    QPushButton* cmdSucheOeffnen;
    QPushButton* cmdSucheLoeschen;
    QPushButton* cmdSucheUmbenennen;

    // Asks for a result's new name: the input box unless replaced (tests answer at once).
    TextPrompt& NamePrompt() { return *m_namePrompt; }
    void SetNamePrompt(std::unique_ptr<TextPrompt> prompt) { m_namePrompt = std::move(prompt); }

private:
    std::unique_ptr<TextPrompt> m_namePrompt;
};
