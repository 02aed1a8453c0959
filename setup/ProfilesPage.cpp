/*
 * Lays out the profile list, a row of command buttons and one option box, and leaves the work
 * behind the commands to the main window. The constructor connects each button and a double click
 * on the list straight to frmMain, so the page itself holds no profile logic. Only the option box
 * takes part in loadSetup and storeSetup; the list is not filled here.
 */
#include "setup/ProfilesPage.h"

#include "controls/kxFrame/kxFrame.h"
#include "setup/OptionControls.h"
#include "setup/frmMain.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

// The list shows about ten names before it scrolls.
constexpr int ListRows = 10;

}  // namespace

// The controls are created in the initialiser list, so they exist before the body arranges them.
// The name prompt gets this page as its argument and is owned through m_namePrompt until
// SetNamePrompt replaces it.
ProfilesPage::ProfilesPage(QWidget* parent)
    : OptionPageWidget(PageProfiles, parent),
      lblProfile(Label(QStringLiteral("lblProfile"), -1, 3986,
                       QStringLiteral("Verwalten Sie verschiedene Programmeinstellungen in Profilen:"))),
      lstProfile(new QListWidget(this)),
      cmdProfilNeu(Button(QStringLiteral("cmdProfilNeu"), 3970, QStringLiteral("Neu"), 3984,
                          QStringLiteral("Speichert die aktuellen Einstellungen in ein neues Profil"))),
      cmdProfilLaden(Button(QStringLiteral("cmdProfilLaden"), 3968, QStringLiteral("Laden"), 3981,
                            QStringLiteral("Lädt die Einstellungen des ausgewählten Profils"))),
      cmdProfilSpeichern(Button(QStringLiteral("cmdProfilSpeichern"), 3973, QStringLiteral("Speichern"), 3980,
                                QStringLiteral("Speichert die aktuellen Einstellungen in das ausgewählte Profil"))),
      cmdProfilLoeschen(Button(QStringLiteral("cmdProfilLoeschen"), 3918, QStringLiteral("Löschen"), 3983,
                               QStringLiteral("Ausgewähltes Profil löschen"))),
      cmdProfilUmbenennen(Button(QStringLiteral("cmdProfilUmbenennen"), 3966, QStringLiteral("Umbenennen"), 3982,
                                 QStringLiteral("Ausgewähltes Profil umbenennen"))),
      chkProfileKeineQuellordner(CheckBox(QStringLiteral("chkProfileKeineQuellordner"), 3996,
                                          QStringLiteral("Beim Laden eines Profils keine Quellordner importieren"))),
      m_namePrompt(std::make_unique<InputBoxPrompt>(this))
{
    // Single selection matters because load, save, delete and rename each act on the one chosen
    // profile, as their tips say.
    lstProfile->setObjectName(QStringLiteral("lstProfile"));
    lstProfile->setSelectionMode(QAbstractItemView::SingleSelection);
    // Ten times the font height, so the minimum follows the user's font size instead of a fixed
    // pixel count.
    lstProfile->setMinimumHeight(lstProfile->fontMetrics().height() * ListRows);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* control :
         {cmdProfilNeu, cmdProfilLaden, cmdProfilSpeichern, cmdProfilLoeschen, cmdProfilUmbenennen})
        buttons->addWidget(control);
    // The stretch takes the spare width, which keeps the buttons together at the left at their
    // natural size.
    buttons->addStretch();
    content()->addWidget(lblProfile);
    content()->addWidget(lstProfile, 1);
    content()->addLayout(buttons);
    kxFrame* options = AddFrame(content(), QStringLiteral("fraProfilOptionen"), 3537, QStringLiteral("Optionen"));
    FrameLayout(options)->addWidget(chkProfileKeineQuellordner);
    // The box is ticked until loadSetup replaces the state with the stored one.
    chkProfileKeineQuellordner->setChecked(true);
    fillHeight();

    // The page belongs to the main window, whose procedures the commands are.
    if (auto* window = qobject_cast<frmMain*>(parent)) {
        // These connections exist only if the parent is a frmMain. With another parent or none,
        // the cast gives null and the page still builds, but its buttons trigger nothing.
        connect(cmdProfilNeu, &QPushButton::clicked, window, &frmMain::cmdProfilNeu_Click);
        connect(cmdProfilLaden, &QPushButton::clicked, window, &frmMain::cmdProfilLaden_Click);
        connect(cmdProfilSpeichern, &QPushButton::clicked, window, &frmMain::cmdProfilSpeichern_Click);
        connect(cmdProfilLoeschen, &QPushButton::clicked, window, &frmMain::cmdProfilLoeschen_Click);
        connect(cmdProfilUmbenennen, &QPushButton::clicked, window, &frmMain::cmdProfilUmbenennen_Click);
        connect(lstProfile, &QListWidget::itemDoubleClicked, window, &frmMain::lstProfile_DblClick);
    }
}

// Only the prompt is freed through a member of this class; the widgets are children in Qt's object
// tree and are deleted with the page.
ProfilesPage::~ProfilesPage() = default;

// The tick is copied without inversion, here and in storeSetup, so both must change together if
// the meaning of the setting ever does.
void ProfilesPage::loadSetup(const SetupSettings& setup)
{
    chkProfileKeineQuellordner->setChecked(setup.ProfileKeepsSourceFolders);
}

void ProfilesPage::storeSetup(SetupSettings& setup) const
{
    setup.ProfileKeepsSourceFolders = chkProfileKeineQuellordner->isChecked();
}
