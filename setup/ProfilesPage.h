#pragma once

#include "persistence/SavedResultList.h"
#include "setup/OptionPageWidget.h"

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// Page 8 of the main window: the profiles, with the commands new, load, save, delete and rename
// (their procedures are frmMain's, in frmMain_Profiles.cpp).
class ProfilesPage : public OptionPageWidget {
    Q_OBJECT
public:
    explicit ProfilesPage(QWidget* parent = nullptr);
    ~ProfilesPage() override;

    void loadSetup(const SetupSettings& setup) override;
    void storeSetup(SetupSettings& setup) const override;

    QLabel* lblProfile;
    QListWidget* lstProfile;
    QPushButton* cmdProfilNeu;
    QPushButton* cmdProfilLaden;
    QPushButton* cmdProfilSpeichern;
    QPushButton* cmdProfilLoeschen;
    QPushButton* cmdProfilUmbenennen;
    QCheckBox* chkProfileKeineQuellordner;

    // Asks for a profile's name: the input box unless replaced (tests answer at once).
    TextPrompt& NamePrompt() { return *m_namePrompt; }
    void SetNamePrompt(std::unique_ptr<TextPrompt> prompt) { m_namePrompt = std::move(prompt); }

private:
    std::unique_ptr<TextPrompt> m_namePrompt;
};
