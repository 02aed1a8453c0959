/*
 * Builds the dialog that asks what to do with a set of files, fills it from the current profile
 * and hands back the answer. Run drives one use in a fixed order: constructor, Form_Load, exec(),
 * Options(), Form_QueryUnload. Loading just sets the controls; the handlers connected in the
 * constructor react to those changes as they do to clicks, and so settle which controls are
 * enabled and which ticks may stand together. Tag carries the outcome from the buttons back to
 * Run, since every way out merely hides the dialog.
 */
#include "actions/frmAktionen.h"

#include "actions/SubfolderPattern.h"
#include "core/IniFile.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/z_HtmlHelp.h"
#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "platform/z_FilesystemShell.h"
#include "platform/ui/z_FilesystemDesktop.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using z_Translate::TL;

namespace {

const QString Section = QStringLiteral("Aktionen");

QString defaultSubfolderPattern()
{
    return QStringLiteral("\"%USERNAME%\\\"YYYY-MM-DD HH-NN-SS");
}

// Writes the only two values that loadCheck in Form_Load accepts, so a stored box reads back
// unchanged.
QString checkText(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// The box starts without a parent; adding it to the dialog's grid later gives it one, and with it
// an owner. The new layout comes back through the reference for the caller to fill.
QGroupBox* frame(const QString& name, const QString& title, QVBoxLayout*& layout)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    layout = new QVBoxLayout(box);
    return box;
}

QCheckBox* checkBox(const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    return box;
}

// No default button: Enter acts on the focused button only (the dialog swallows it elsewhere).
QPushButton* button(const QString& name, const QString& text)
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

}  // namespace

frmAktionen::frmAktionen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAktionen"));
    setWindowTitle(TL(3899, u"Dateimanager"_qs));
    Tag = QStringLiteral("0");

    QVBoxLayout* info = nullptr;
    QGroupBox* fraInfo = frame(u"fraInfo"_qs, TL(3992, u"Info"_qs), info);
    // All three labels are made here, but only the first two go into this box: lblInfo[2] shows
    // the target folder and is placed in the folder box further down.
    for (int i = 0; i < 3; ++i) {
        lblInfo[i] = new QLabel(QStringLiteral("-"));
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
    }
    info->addWidget(lblInfo[0]);
    info->addWidget(lblInfo[1]);
    info->addStretch();

    QVBoxLayout* action = nullptr;
    QGroupBox* fraAktion = frame(u"fraAktion"_qs, TL(3857, u"Welche Aktion soll durchgeführt werden?"_qs), action);
    const std::array<QString, 5> actionTexts{
        TL(3858, u"Dateien unwiderruflich löschen"_qs), TL(3859, u"Dateien in einen Ordner kopieren"_qs),
        TL(3860, u"Dateien in einen Ordner verschieben"_qs),
        TL(3956, u"Dateien in den Windows Papierkorb verschieben"_qs), TL(3955, u"Dateien umbenennen"_qs)};
    m_actions = new QButtonGroup(this);
    // The loop index serves as button id, as the stored "Aktion" number and, by a cast in Options,
    // as the FileActionKind. The order of the texts must therefore match that enumeration, while
    // the order on screen is free: it runs 0, 3, 1, 2, 4.
    for (int i = 0; i < 5; ++i) {
        optAktion[i] = new QRadioButton(actionTexts[i]);
        optAktion[i]->setObjectName(QStringLiteral("optAktion_%1").arg(i));
        m_actions->addButton(optAktion[i], i);
    }
    cmdPapierkorbEigenschaften = button(u"cmdPapierkorbEigenschaften"_qs, TL(3587, u"Papierkorbeigenschaften"_qs));
    txtRename = new QLineEdit;
    txtRename->setObjectName(u"txtRename"_qs);
    txtRename->setToolTip(TL(3954, u"%1 = Dateiname, %2 = Dateiendung mit Punkt"_qs));
    chkSetFileSizeToZero = checkBox(u"chkSetFileSizeToZero"_qs, TL(4050, u"Dateigröße auf 0 setzen"_qs));
    action->addWidget(optAktion[0]);
    action->addWidget(optAktion[3]);
    auto* trashRow = new QHBoxLayout;
    trashRow->addSpacing(20);
    trashRow->addWidget(cmdPapierkorbEigenschaften);
    trashRow->addStretch();
    action->addLayout(trashRow);
    action->addWidget(optAktion[1]);
    action->addWidget(optAktion[2]);
    action->addWidget(optAktion[4]);
    action->addWidget(txtRename);
    action->addWidget(chkSetFileSizeToZero);
    action->addStretch();

    QVBoxLayout* folder = nullptr;
    fraOrdner = frame(u"fraOrdner"_qs, TL(3843, u"Ordner"_qs), folder);
    txtOrdner = new QLineEdit;
    txtOrdner->setObjectName(u"txtOrdner"_qs);
    txtOrdner->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    cmdOrdner = button(u"cmdOrdner"_qs, TL(3877, u"Auswählen"_qs));
    cmdOrdner->setToolTip(TL(3844, u"Ordner auswählen"_qs));
    cmdOrdnerExplorer = button(u"cmdOrdnerExplorer"_qs, TL(3878, u"Öffnen"_qs));
    cmdOrdnerExplorer->setToolTip(TL(3845, u"Ordner öffnen"_qs));
    chkCreateSubfolder = checkBox(u"chkCreateSubfolder"_qs, TL(4065, u"Unterordner erstellen:"_qs));
    txtSubfolder = new QLineEdit;
    txtSubfolder->setObjectName(u"txtSubfolder"_qs);
    chkOrdnerstruktur = checkBox(u"chkOrdnerstruktur"_qs, TL(3952, u"Dateien mit Ordnerstruktur im Ordner ablegen"_qs));
    folder->addWidget(txtOrdner);
    auto* folderButtons = new QHBoxLayout;
    folderButtons->addWidget(cmdOrdner);
    folderButtons->addWidget(cmdOrdnerExplorer);
    folderButtons->addStretch();
    folder->addLayout(folderButtons);
    folder->addWidget(chkCreateSubfolder);
    folder->addWidget(txtSubfolder);
    lblInfo[2]->setWordWrap(true);
    folder->addWidget(lblInfo[2]);
    folder->addWidget(chkOrdnerstruktur);

    QVBoxLayout* options = nullptr;
    QGroupBox* fraOptionen = frame(u"fraOptionen"_qs, TL(3846, u"Optionen"_qs), options);
    chkLinks[0] = checkBox(u"chkLinks_0"_qs, TL(3849, u"Verknüpfungen erstellen"_qs));
    chkLinks[1] = checkBox(u"chkLinks_1"_qs, TL(3850, u"Hardlinks erstellen"_qs));
    chkDateienEntfernen = checkBox(u"chkDateienEntfernen"_qs, TL(3848, u"Dateien aus dem Suchergebnis entfernen"_qs));
    chkGruppenEntfernen = checkBox(u"chkGruppenEntfernen"_qs, TL(3847, u"Gruppen mit nur einer Datei entfernen"_qs));
    chkCheckGroupsAllFilesSelected = checkBox(
        u"chkCheckGroupsAllFilesSelected"_qs, TL(3969, u"Überprüfen ob in einer Gruppe alle Duplikate ausgewählt sind"_qs));
    chkIfErrorDontAskToAbort = checkBox(u"chkIfErrorDontAskToAbort"_qs,
                                        TL(4057, u"Bei Fehlermeldungen kein Abfrage zum Abbrechen anzeigen"_qs));
    chkDelEmptyFolders =
        checkBox(u"chkDelEmptyFolders"_qs, TL(4062, u"Ordner löschen, welche nach Verschieben/Löschen leer sind"_qs));
    for (QCheckBox* box : {chkLinks[0], chkLinks[1], chkDateienEntfernen, chkGruppenEntfernen,
                           chkCheckGroupsAllFilesSelected, chkIfErrorDontAskToAbort, chkDelEmptyFolders})
        options->addWidget(box);
    options->addStretch();

    OKButton = button(u"OKButton"_qs, TL(3856, u"OK"_qs));
    CancelButton = button(u"CancelButton"_qs, TL(3855, u"Abbrechen"_qs));
    cmdHelp = button(u"cmdHelp"_qs, TL(3910, u"Hilfe"_qs));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(cmdHelp);

    auto* grid = new QGridLayout(this);
    grid->addWidget(fraInfo, 0, 0);
    grid->addWidget(fraAktion, 1, 0);
    grid->addWidget(fraOrdner, 0, 1);
    grid->addWidget(fraOptionen, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetMinimumSize);

    // The state before loading: the handlers below set everything else.
    chkOrdnerstruktur->setChecked(true);
    // Set before the connections exist, so no handler runs yet. Form_Load relies on this state
    // too: setting a box to the value it already has emits no signal, so a stored CreateSubfolder
    // of 0 leaves the field and the preview disabled only because they start that way.
    txtSubfolder->setEnabled(false);
    lblInfo[2]->setEnabled(false);
    chkSetFileSizeToZero->setEnabled(false);
    OKButton->setEnabled(false);

    // toggled/idToggled fire on changes made in code as well, which the loading relies on.
    connect(m_actions, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from one button to another emits two signals, one for the button going off and
        // one for the button coming on; only the second picks the action.
        if (checked)
            optAktion_Click(id);
    });
    for (int i = 0; i < 2; ++i)
        connect(chkLinks[i], &QCheckBox::toggled, this, [this, i] { chkLinks_Click(i); });
    connect(chkCreateSubfolder, &QCheckBox::toggled, this, &frmAktionen::chkCreateSubfolder_Click);
    connect(txtSubfolder, &QLineEdit::textChanged, this, &frmAktionen::txtSubfolder_Change);
    connect(txtOrdner, &QLineEdit::textChanged, this, &frmAktionen::txtSubfolder_Change);
    connect(cmdOrdner, &QPushButton::clicked, this, &frmAktionen::cmdOrdner_Click);
    connect(cmdOrdnerExplorer, &QPushButton::clicked, this, &frmAktionen::cmdOrdnerExplorer_Click);
    connect(cmdPapierkorbEigenschaften, &QPushButton::clicked, this, &frmAktionen::cmdPapierkorbEigenschaften_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAktionen::cmdHelp_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmAktionen::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmAktionen::CancelButton_Click);
}

std::optional<FileActionOptions> frmAktionen::Run(QWidget* parent, int64_t selectedFiles, int64_t selectedSize)
{
    frmAktionen dialog(parent);
    dialog.Form_Load(selectedFiles, selectedSize);
    // hide() in any handler ends this call. Its result code is unused, because the handlers here
    // call neither accept() nor reject() and Tag holds the answer.
    dialog.exec();
    std::optional<FileActionOptions> chosen;
    if (dialog.Tag == u"1"_qs && dialog.SelectedAction() >= 0)
        chosen = dialog.Options();
    dialog.Form_QueryUnload();
    return chosen;
}

void frmAktionen::Form_Load(int64_t selectedFiles, int64_t selectedSize)
{
    Tag = QStringLiteral("0");
    // A profile that cannot be loaded is replaced by a default-constructed IniFile, so the reads
    // below go on and take their fallbacks.
    const IniFile ini = IniFile::Load(Process().CurrentProfilePath).value_or(IniFile());
    const auto stored = [&](const char* key, const QString& fallback) {
        return ini.Value(Section, QString::fromLatin1(key)).value_or(fallback);
    };
    // A value that is no 0 or 1 leaves the box as it is.
    const auto loadCheck = [&](QCheckBox* box, const char* key, const char* fallback) {
        const std::optional<int32_t> value = StoredValue::wholeNumber(stored(key, QString::fromLatin1(fallback)));
        if (value && (*value == 0 || *value == 1))
            box->setChecked(*value == 1);
    };
    // Loading both link keys as 1 ends with hardlinks alone: ticking the second box runs
    // chkLinks_Click(1), which unticks the first.
    loadCheck(chkLinks[0], "OptionShortcut", "0");
    loadCheck(chkLinks[1], "OptionHardlink", "0");
    txtOrdner->setText(stored("Ordner", QString()));
    loadCheck(chkOrdnerstruktur, "Ordnerstruktur", "1");
    loadCheck(chkCreateSubfolder, "CreateSubfolder", "1");
    txtSubfolder->setText(stored("CreateSubfolderText", defaultSubfolderPattern()));
    loadCheck(chkDateienEntfernen, "DateienEntfernen", "1");
    loadCheck(chkGruppenEntfernen, "GruppenEntfernen", "0");
    loadCheck(chkCheckGroupsAllFilesSelected, "CheckGroupsAllFilesSelected", "1");
    loadCheck(chkSetFileSizeToZero, "SetFileSizeToZero", "0");
    txtRename->setText(stored("Rename", TL(3953, u"DUPLIKAT %1%2"_qs)));
    loadCheck(chkDelEmptyFolders, "DelEmptyFolders", "0");
    // The action comes last so that optAktion_Click has the final word on the boxes loaded above.
    // With copying stored, for example, it unticks both link boxes, the zero-size box and the
    // empty-folder box, whatever the profile says.
    const std::optional<int32_t> aktion = StoredValue::wholeNumber(stored("Aktion", u"0"_qs));
    if (aktion && *aktion >= 0 && *aktion <= 4)
        optAktion[*aktion]->setChecked(true);

    lblInfo[0]->setText(TL(3990, u"Ausgewählte Dateien: %1"_qs, QString::number(selectedFiles)));
    lblInfo[1]->setText(TL(3991, u"Größe: %1"_qs, z_API_Helper_Functions::FormatByteSizeAuto(selectedSize, true)));
}

void frmAktionen::Form_QueryUnload()
{
    const QString path = Process().CurrentProfilePath;
    if (path.isEmpty())
        return;
    // The values are taken from the controls before the update starts. chkIfErrorDontAskToAbort
    // has no key here or in Form_Load, so it starts unticked each time the dialog opens. With no
    // action chosen, "Aktion" is stored as -1, which the range check of Form_Load turns into no
    // choice again.
    const QList<std::pair<QString, QString>> values{
        {u"Aktion"_qs, QString::number(SelectedAction())},
        {u"OptionShortcut"_qs, checkText(chkLinks[0])},
        {u"OptionHardlink"_qs, checkText(chkLinks[1])},
        {u"DateienEntfernen"_qs, checkText(chkDateienEntfernen)},
        {u"GruppenEntfernen"_qs, checkText(chkGruppenEntfernen)},
        {u"Ordner"_qs, txtOrdner->text()},
        {u"Ordnerstruktur"_qs, checkText(chkOrdnerstruktur)},
        {u"CreateSubfolder"_qs, checkText(chkCreateSubfolder)},
        {u"CreateSubfolderText"_qs, txtSubfolder->text()},
        {u"CheckGroupsAllFilesSelected"_qs, checkText(chkCheckGroupsAllFilesSelected)},
        {u"SetFileSizeToZero"_qs, checkText(chkSetFileSizeToZero)},
        {u"Rename"_qs, txtRename->text()},
        {u"DelEmptyFolders"_qs, checkText(chkDelEmptyFolders)},
    };
    IniFile::Update(path, [&](IniFile& ini) {
        bool changed = false;
        for (const auto& [key, value] : values) {
            // Value gives an optional, and an empty one differs from any text, so a missing key is
            // written even when the text is blank. Keys with the same text are left alone, and if
            // all thirteen match, the callback reports false.
            if (ini.Value(Section, key) != value) {
                ini.SetValue(Section, key, value);
                changed = true;
            }
        }
        return changed;
    });
}

int32_t frmAktionen::SelectedAction() const
{
    return m_actions->checkedId();
}

// Takes a snapshot of the controls and checks nothing: the folder may be absent, and the subfolder
// text is the raw pattern, not the expanded form shown in the preview.
FileActionOptions frmAktionen::Options() const
{
    FileActionOptions o;
    const int32_t action = SelectedAction();
    // With no button chosen the id is -1, which must not index optAktion; Aktion and ActionName
    // then keep the defaults of the struct.
    if (action >= 0) {
        o.Aktion = static_cast<FileActionKind>(action);
        o.ActionName = optAktion[action]->text();
    }
    o.Link = chkLinks[0]->isChecked() ? LinkShortcut : chkLinks[1]->isChecked() ? LinkHardlink : LinkNothing;
    o.Ordner = txtOrdner->text();
    o.CreateSubfolder = chkCreateSubfolder->isChecked();
    o.CreateSubfolderText = txtSubfolder->text();
    o.Ordnerstruktur = chkOrdnerstruktur->checkState() != Qt::Unchecked;
    o.DateienEntfernen = chkDateienEntfernen->isChecked();
    o.GruppenEntfernen = chkGruppenEntfernen->isChecked();
    o.CheckGroupsAllFilesSelected = chkCheckGroupsAllFilesSelected->isChecked();
    o.SetFileSizeToZero = chkSetFileSizeToZero->isChecked();
    o.Rename = txtRename->text();
    o.DelEmptyFolders = chkDelEmptyFolders->isChecked();
    o.IfErrorDontAskToAbort = chkIfErrorDontAskToAbort->isChecked();
    return o;
}

// Puts the controls that depend on the action into line with it. A box that does not fit is
// unticked as well as disabled, because Options and Form_QueryUnload read ticks without asking
// whether the box is enabled.
void frmAktionen::optAktion_Click(int32_t index)
{
    const bool noLinks = index == ActionCopy || index == ActionRename;
    // Unticking a link box runs chkLinks_Click at once, and that enables chkDelEmptyFolders. The
    // loop must therefore come before the lines that disable that box for copy and rename.
    for (QCheckBox* link : chkLinks) {
        link->setEnabled(!noLinks);
        if (noLinks)
            link->setChecked(false);
    }
    fraOrdner->setEnabled(index == ActionCopy || index == ActionMove);
    const bool rename = index == ActionRename;
    chkSetFileSizeToZero->setEnabled(rename);
    if (!rename)
        chkSetFileSizeToZero->setChecked(false);
    txtRename->setEnabled(rename);
    chkDelEmptyFolders->setEnabled(!noLinks);
    if (noLinks)
        chkDelEmptyFolders->setChecked(false);
    // One choice is enough for good: the buttons are exclusive, so a later click can only move the
    // choice, and no handler disables OK again.
    OKButton->setEnabled(true);
}

void frmAktionen::chkLinks_Click(int32_t index)
{
    if (chkLinks[index]->isChecked()) {
        // 1 - index is the other box: 0 gives 1 and 1 gives 0. If that box was ticked, unticking
        // it calls this handler again through its signal, and the inner call enables
        // chkDelEmptyFolders; the next two lines must follow to end with that box off.
        chkLinks[1 - index]->setChecked(false);
        chkDelEmptyFolders->setChecked(false);
        chkDelEmptyFolders->setEnabled(false);
    } else {
        chkDelEmptyFolders->setEnabled(true);
    }
}

void frmAktionen::chkCreateSubfolder_Click()
{
    const bool on = chkCreateSubfolder->isChecked();
    txtSubfolder->setEnabled(on);
    // A toggle changes no text, so the field's own signal stays silent and the preview has to be
    // refreshed by hand.
    txtSubfolder_Change();
    lblInfo[2]->setEnabled(on);
}

void frmAktionen::txtSubfolder_Change()
{
    if (!chkCreateSubfolder->isChecked()) {
        lblInfo[2]->setText(QStringLiteral("-"));
        return;
    }
    lblInfo[2]->setText(z_Filesystem::xAddBackslash(txtOrdner->text()) + ExpandedSubfolderPattern(txtSubfolder->text()));
}

void frmAktionen::cmdOrdner_Click()
{
    const QString chosen = z_Filesystem::xBrowse(this, TL(3861, u"Wählen Sie bitte einen Ordner aus:"_qs), QString());
    if (!chosen.isEmpty())
        txtOrdner->setText(chosen);
}

void frmAktionen::cmdOrdnerExplorer_Click()
{
    if (!txtOrdner->text().isEmpty())
        z_Filesystem::xOpenFolder(txtOrdner->text());
}

void frmAktionen::cmdPapierkorbEigenschaften_Click()
{
    // The desktop has no properties sheet of the trash: its folder is the nearest thing.
    z_Filesystem::xOpenFolder(QStringLiteral("trash:///"));
}

void frmAktionen::cmdHelp_Click()
{
    z_HtmlHelp::ShowHelpTopic(QStringLiteral("deletefiles.htm"));
}

// Accepts the choice only when its target is there: copy and move need a folder that exists or can
// be created, while the other actions skip that test.
void frmAktionen::OKButton_Click()
{
    const int32_t action = SelectedAction();
    if (action < 0)
        return;
    if (action == ActionCopy || action == ActionMove) {
        const QString folder = txtOrdner->text();
        // The outcome of the creation is judged by the second existence test, not by errorText, so
        // the user sees the same message whatever the cause.
        if (!z_Filesystem::xExistFolder_W(folder)) {
            QString errorText;
            z_Filesystem::xCreatePath_W(folder, errorText);
        }
        if (!z_Filesystem::xExistFolder_W(folder)) {
            MsgBox::Show(TL(3862, u"Der Ordner '%1' konnte nicht gefunden werden!"_qs, folder), MsgBox::Exclamation);
            return;
        }
    }
    Tag = QStringLiteral("1");
    hide();
}

void frmAktionen::CancelButton_Click()
{
    Tag = QStringLiteral("0");
    hide();
}

void frmAktionen::closeEvent(QCloseEvent* event)
{
    // The close box hides the dialog with Tag as it is: the caller reads that as cancelled.
    event->ignore();
    hide();
}

void frmAktionen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        cmdHelp_Click();
        return;
    }
    // Keys reach the dialog only when the focused control has not used them, so Enter still
    // presses a focused button. QDialog itself would close on Escape and look for a default button
    // on Enter, which returning here prevents.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();  // no cancel and no default button
        return;
    }
    QDialog::keyPressEvent(event);
}
