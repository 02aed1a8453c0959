/*
 * Builds the page of general options in four frames: general, log, file comparison and file
 * manager. The controls are created in the initialiser list and then placed row by row, which also
 * gives them their parents. Two handlers act between loading and saving: one picks the comparison
 * program, the other fills in a blank number of days. Loading and saving copy values directly
 * between controls and set-up, so the controls hold the current state in between.
 */
#include "setup/OptionsPage.h"

#include "core/Trap.h"
#include "core/z_Translate.h"
#include "setup/OptionControls.h"
#include "setup/SetupPrompts.h"
#include "setup/SourceFolderPaths.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";


// The design text is what the box shows until loadSetup replaces it.
QLineEdit* TextBox(const QString& name, const QString& design)
{
    auto* box = new QLineEdit(design);
    box->setObjectName(name);
    return box;
}

}  // namespace

OptionsPage::OptionsPage(QWidget* parent)
    : OptionPageWidget(PageOptions, parent),
      chkExplorerKontext(CheckBox(QStringLiteral("chkExplorerKontext"), 3557,
                                  QStringLiteral("Zorvex in das Kontextmenü des Windows Explorers integrieren"))),
      txtDateFormat(TextBox(QStringLiteral("txtDateFormat"), QStringLiteral("dd/mm/yyyy"))),
      chkLogNoActions(CheckBox(QStringLiteral("chkLogNoActions"), 3987,
                               QStringLiteral("Keine Dateiaktionen in die Protokolldatei eintragen"))),
      chkOptProtokollEinträgeLöschen(
          CheckBox(QStringLiteral("chkOptProtokollEinträgeLöschen"), 3555,
                   QStringLiteral("Einträge aus der Protokolldatei löschen, wenn diese älter sind als"))),
      txtTageProtokollLöschen(TextBox(QStringLiteral("txtTageProtokollLöschen"), QStringLiteral("30"))),
      txtPrgVergleich(TextBox(QStringLiteral("txtPrgVergleich"), QString())),
      cmdPrgVergleich(Button(QStringLiteral("cmdPrgVergleich"), 0, QStringLiteral("..."))),
      txtPrgVergleichWord(TextBox(QStringLiteral("txtPrgVergleichWord"), QStringLiteral("doc,docx,rtf,txt"))),
      chkDateiManagerKeinDialog(CheckBox(QStringLiteral("chkDateiManagerKeinDialog"), 4090,
                                         QStringLiteral("Nach Beenden der Aktion keinen Info-Dialog anzeigen")))
{
    // Button has tagged this one "0T-", but its caption is just three dots and no numbered text,
    // so the tag is replaced.
    cmdPrgVergleich->setProperty(z_Translate::TagProperty, QString());
    // The program has no place in another program's context menu on Linux.
    chkExplorerKontext->setChecked(false);
    chkExplorerKontext->setEnabled(false);
    // At most four digits, so the number of days ranges up to 9999.
    MakeNumberBox(txtTageProtokollLöschen, 4);
    // The signal comes when the box loses focus or Enter is pressed, not with each key. With a
    // validator set, Qt emits it only for acceptable input; the number box accepts an empty text,
    // so the handler does get to see that case.
    connect(txtTageProtokollLöschen, &QLineEdit::editingFinished, this, &OptionsPage::txtTageProtokollLöschen_Validate);

    kxFrame* general = AddFrame(content(), QStringLiteral("fraAllgemein"), 3913, QStringLiteral("Allgemein"));
    FrameLayout(general)->addWidget(chkExplorerKontext);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Label(QStringLiteral("Label"), 0, 4127, QStringLiteral("Anzeigeformat für Dateidatum:")));
    dateRow->addWidget(txtDateFormat);
    dateRow->addStretch();
    FrameLayout(general)->addLayout(dateRow);

    kxFrame* log = AddFrame(content(), QStringLiteral("fraProtokoll"), 3914, QStringLiteral("Protokoll"));
    FrameLayout(log)->addWidget(chkLogNoActions);
    auto* pruneRow = new QHBoxLayout;
    pruneRow->addWidget(chkOptProtokollEinträgeLöschen);
    pruneRow->addWidget(txtTageProtokollLöschen);
    pruneRow->addWidget(Label(QStringLiteral("Label1"), 2, 3558, QStringLiteral("Tag(e)")));
    pruneRow->addStretch();
    FrameLayout(log)->addLayout(pruneRow);

    kxFrame* compare = AddFrame(content(), QStringLiteral("fraDateivergleich"), 3559, QStringLiteral("Dateivergleich"));
    FrameLayout(compare)->addWidget(Label(QStringLiteral("Label3"), 1, 670,
                                          QStringLiteral("Externes Programm für den inhaltlichen Vergleichen von zwei "
                                                         "Dateien:")));
    auto* programRow = new QHBoxLayout;
    // The path takes the spare width of the row, and the button keeps its own.
    programRow->addWidget(txtPrgVergleich, 1);
    programRow->addWidget(cmdPrgVergleich);
    FrameLayout(compare)->addLayout(programRow);
    FrameLayout(compare)->addWidget(
        Label(QStringLiteral("Label3"), 2, 4043, QStringLiteral("Folgende Dateitypen mit Microsoft Word vergleichen:")));
    FrameLayout(compare)->addWidget(txtPrgVergleichWord);

    kxFrame* manager = AddFrame(content(), QStringLiteral("fraDateimanager"), 4089, QStringLiteral("Dateimanager"));
    FrameLayout(manager)->addWidget(chkDateiManagerKeinDialog);

    connect(cmdPrgVergleich, &QPushButton::clicked, this, &OptionsPage::cmdPrgVergleich_Click);
}

void OptionsPage::cmdPrgVergleich_Click()
{
    // Declared outside the lambda because they are also handed to ZxTrap as arguments.
    QString chosen, startFolder;
    ZxTrap(
        "cmdPrgVergleich_Click", Module,
        [&] {
            // The folder of the program the command names now.
            const QString program = QProcess::splitCommand(txtPrgVergleich->text()).value(0);
            // A folder is taken only if a slash follows the first character: "/usr/bin/diff -u"
            // starts the chooser in "/usr/bin", while a bare "diff", which names no folder, leaves
            // startFolder empty.
            if (program.indexOf(u'/', 1) > 0)
                startFolder = QFileInfo(program).path();
            chosen = Prompts().ChooseProgram(window(), startFolder);
            // With no program chosen, the present command stays. Otherwise the whole command line
            // is replaced, including arguments typed by hand.
            if (!chosen.isEmpty())
                txtPrgVergleich->setText(SourceFolderPaths::CompareCommand(chosen));
        },
        chosen, startFolder, txtPrgVergleich->text());
}

// A blank box becomes 10 when it is left, not the 30 it was designed with. Any other text is kept
// as typed.
void OptionsPage::txtTageProtokollLöschen_Validate()
{
    ZxTrap("txtTageProtokollLöschen_Validate", Module, [&] {
        if (txtTageProtokollLöschen->text().isEmpty())
            txtTageProtokollLöschen->setText(QStringLiteral("10"));
    });
}

// Setting text from code does not emit editingFinished, so a blank number of days in the set-up
// stays blank until the user leaves that box. chkExplorerKontext is not loaded and keeps the
// unchecked, disabled state from the constructor.
void OptionsPage::loadSetup(const SetupSettings& setup)
{
    txtDateFormat->setText(setup.Search.DateFormat);
    chkLogNoActions->setChecked(setup.LogNoActions);
    chkOptProtokollEinträgeLöschen->setChecked(setup.PruneLog);
    txtTageProtokollLöschen->setText(setup.PruneLogDays);
    chkDateiManagerKeinDialog->setChecked(setup.NoActionSummary);
    txtPrgVergleich->setText(setup.CompareProgram);
    txtPrgVergleichWord->setText(setup.CompareInWord);
}

// Writes the same seven values that loadSetup reads; a new option has to be added to both or it
// will not survive a save and reload. Other members of setup are left untouched.
void OptionsPage::storeSetup(SetupSettings& setup) const
{
    setup.Search.DateFormat = txtDateFormat->text();
    setup.LogNoActions = chkLogNoActions->isChecked();
    setup.PruneLog = chkOptProtokollEinträgeLöschen->isChecked();
    // Stored as text, not converted to a number, so "007" stays "007".
    setup.PruneLogDays = txtTageProtokollLöschen->text();
    setup.NoActionSummary = chkDateiManagerKeinDialog->isChecked();
    setup.CompareProgram = txtPrgVergleich->text();
    setup.CompareInWord = txtPrgVergleichWord->text();
}
