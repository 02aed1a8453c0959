/*
 * Supplies the table for the folder filter and adds a third option, which is available only in
 * include mode. The base class builds the page and handles the list; this class links the mode
 * buttons to the extra check box and feeds chosen folders into addFilter. Loading and saving wrap
 * the base class's part and add the value of that box, and on loading the mode has to come first.
 */
#include "setup/FolderFilterPage.h"

#include "core/Trap.h"
#include "setup/OptionControls.h"
#include "setup/SetupPrompts.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr char Module[] = "frmMain";

// The base class keeps a reference to this table, so it has static storage. The text numbers and
// the German texts belong together in pairs; the German text is shown until the translation runs.
const FilterPageTexts Texts{
    .UseFrame = "chkOrdnerfilter",
    .UseText = 3510,
    .UseGerman = "Ordnerfilter verwenden",
    .ModeButtons = "optOrdnerInkEx",
    .IncludeText = 3511,
    .IncludeGerman = "&Inklusive - Alle Ordner durchsuchen, welche mit einem Filtertext übereinstimmen",
    .ExcludeText = 3512,
    .ExcludeGerman = "&Exklusive - Keine Ordner durchsuchen, welche mit einem Filtertext übereinstimmen",
    .List = "lstFilterOrdner",
    .AddButtons = "cmdFilterOrdnerHinzufügen",
    .AddText = 3516,
    .AddTip = 3517,
    .EditButton = "cmdFilerOrdnerÄndern",
    .EditText = 3518,
    .EditTip = 3519,
    .EditGermanTip = "markierten Filtertext bearbeiten",
    .RemoveButtons = "cmdFilterOrdnerLöschen",
    .RemoveText = 3514,
    .RemoveTip = 3515,
    .RemoveGermanTip = "markierten Filtertext entfernen",
    .OptionsFrame = 3,
    .OptionsText = 3523,
    .OptionIndex = 0,
    .WildcardsText = 3521,
    .CaseText = 3520,
    .DuplicateText = 3631,
    .TypedTitleText = 4041,
    .TypedTitleGerman = "Ordnerfilter hinzufügen",
    .EditTitleText = 3619,
    .AddProcedure = "FilterHinzufügenOrdner",
};

}  // namespace

FolderFilterPage::FolderFilterPage(QWidget* parent)
    : FilterListPage(PageFolderFilter, Texts, parent),
      chkOptFilterOrdnerUnterordnerNichtFiltern(OptionControls::CheckBox(
          QStringLiteral("chkOptFilterOrdnerUnterordnerNichtFiltern"), 3522, QStringLiteral("Unterordner nicht filtern")))
{
    optionsLayout()->addWidget(chkOptFilterOrdnerUnterordnerNichtFiltern);
    // On toggled, so that a settings load runs it as a click does.
    for (QRadioButton* button : modeButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // A change of mode emits toggled twice, once for the button going off and once for the
            // one coming on. Reacting only to the latter runs the handler once, when both buttons
            // already have their new state.
            if (on)
                optOrdnerInkEx_Click();
        });
    // The base constructor checked the include button before these connections existed, so the
    // first state of the box is set by hand.
    optOrdnerInkEx_Click();
}

void FolderFilterPage::addFromChooser()
{
    FilterAuswählenOrdner(QString());
}

void FolderFilterPage::FilterAuswählenOrdner(const QString& startFolder)
{
    ZxTrap(
        "FilterAuswählenOrdner", Module,
        [&] {
            // Each folder is copied because addFilter rewrites its argument. A refused duplicate
            // does not end the loop: of three folders with the second already listed, the first
            // and third are added.
            for (QString folder : Prompts().ChooseFilterPaths(this, false, startFolder))
                addFilter(folder);
        },
        startFolder);
}

// Exclude mode unchecks the box and then disables it. Going back to include mode only enables it
// again; the earlier check mark is not restored.
void FolderFilterPage::optOrdnerInkEx_Click()
{
    ZxTrap("optOrdnerInkEx_Click", Module, [&] {
        const bool include = modeButtons[0]->isChecked();
        if (!include)
            chkOptFilterOrdnerUnterordnerNichtFiltern->setChecked(false);
        chkOptFilterOrdnerUnterordnerNichtFiltern->setEnabled(include);
    });
}

void FolderFilterPage::loadSetup(const SetupSettings& setup)
{
    loadPageSetup(setup.Search.FolderFilter);
    // After the mode: its stored value stands even where the mode has just cleared the box.
    chkOptFilterOrdnerUnterordnerNichtFiltern->setChecked(setup.Search.FolderFilterKeepSubfolders);
}

// The box is read even while disabled, so a value loaded along with exclude mode is written back
// unchanged as long as the mode is not switched.
void FolderFilterPage::storeSetup(SetupSettings& setup) const
{
    setup.Search.FolderFilter = pageSetup();
    setup.Search.FolderFilterKeepSubfolders = chkOptFilterOrdnerUnterordnerNichtFiltern->isChecked();
}
