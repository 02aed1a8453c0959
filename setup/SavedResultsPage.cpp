/*
 * Shows the saved search results as a list with a column of command buttons beside it, and
 * forwards each command to the main window. The page neither fills the list nor opens, deletes or
 * renames anything itself. It overrides no setup methods, so it adds no settings of its own.
 */
#include "setup/SavedResultsPage.h"

#include "core/z_Translate.h"
#include "persistence/SavedResultList.h"
#include "setup/frmMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list shows about ten names before it scrolls.
constexpr int ListRows = 10;

// The caption is read as UTF-8 because it may hold umlauts, as in "Öffnen"; name and tag are plain
// ASCII. The tag is stored as a property under z_Translate's key, with the text number before the
// T, for example 3918 in "3918T-".
QPushButton* button(const char* name, const char* caption, const char* tag, QWidget* parent)
{
    auto* control = new QPushButton(QString::fromUtf8(caption), parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setProperty(z_Translate::TagProperty, QString::fromLatin1(tag));
    return control;
}

}  // namespace

SavedResultsPage::SavedResultsPage(QWidget* parent)
    : OptionPageWidget(PageSearchResults, parent), lblSuchergebnisse(new QLabel(this)),
      lstSuchergebnisse(new QListWidget(this)), cmdSucheOeffnen(button("cmdSucheOeffnen", "Öffnen", "3543T-", this)),
      cmdSucheLoeschen(button("cmdSucheLoeschen", "Löschen", "3918T-", this)),
      cmdSucheUmbenennen(button("cmdSucheUmbenennen", "Umbenennen", "3966T-", this)),
      m_namePrompt(std::make_unique<InputBoxPrompt>(this))
{
    // The label is built by hand, so its name, German text and translation tag must each be set
    // here.
    lblSuchergebnisse->setObjectName(QStringLiteral("lblSuchergebnisse"));
    lblSuchergebnisse->setText(QStringLiteral("Gespeicherte Suchergebnisse:"));
    lblSuchergebnisse->setProperty(z_Translate::TagProperty, QStringLiteral("3964T-"));
    lstSuchergebnisse->setObjectName(QStringLiteral("lstSuchergebnisse"));
    lstSuchergebnisse->setSelectionMode(QAbstractItemView::SingleSelection);
    // The minimum height is ten font heights and grows with the font.
    lstSuchergebnisse->setMinimumHeight(lstSuchergebnisse->fontMetrics().height() * ListRows);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* control : {cmdSucheOeffnen, cmdSucheLoeschen, cmdSucheUmbenennen})
        buttons->addWidget(control);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    // The stretch factor gives all spare width to the list, while the buttons keep theirs.
    row->addWidget(lstSuchergebnisse, 1);
    row->addLayout(buttons);
    content()->addWidget(lblSuchergebnisse);
    content()->addLayout(row);

    // The page belongs to the main window, whose procedures the commands are.
    if (auto* window = qobject_cast<frmMain*>(parent)) {
        // Without a frmMain as parent the cast gives null and these connections are skipped; the
        // page can then be shown, but its commands do nothing.
        connect(cmdSucheOeffnen, &QPushButton::clicked, window, &frmMain::cmdSucheOeffnen_Click);
        connect(cmdSucheLoeschen, &QPushButton::clicked, window, &frmMain::cmdSucheLoeschen_Click);
        connect(cmdSucheUmbenennen, &QPushButton::clicked, window, &frmMain::cmdSucheUmbenennen_Click);
        connect(lstSuchergebnisse, &QListWidget::itemDoubleClicked, window, &frmMain::lstSuchergebnisse_DblClick);
    }
}

// Frees the name prompt through its smart pointer; the list, label and buttons go with the page as
// its children.
SavedResultsPage::~SavedResultsPage() = default;
