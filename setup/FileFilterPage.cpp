/*
 * Supplies the file filter page with its texts and with one option of its own, the checkbox for
 * ignoring hard links. The list and its editing come from FilterListPage, which gets the Texts
 * table in its constructor; loading and storing go through the base class first and then handle
 * the checkbox.
 */
#include "setup/FileFilterPage.h"

#include "core/Trap.h"
#include "setup/OptionControls.h"
#include "setup/SetupPrompts.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Designated initialisers must keep the order in which FilterPageTexts declares its members, so a
// new one goes in at its declared place.
const FilterPageTexts Texts{
    .UseFrame = "chkDateifilterVerwenden",
    .UseText = 3525,
    .UseGerman = "Dateifilter verwenden",
    .ModeButtons = "optDateiInkEx",
    .IncludeText = 3532,
    .IncludeGerman = "&Inklusive - Alle Dateien vergleichen, welche mit einem Filtertext übereinstimmen",
    .ExcludeText = 3531,
    .ExcludeGerman = "&Exklusive - Keine Dateien vergleichen, welche mit einem Filtertext übereinstimmen",
    .List = "lstFilter",
    .AddButtons = "cmdFilterHinzufügen",
    .AddText = 3527,
    .AddTip = 3528,
    .EditButton = "cmdFilterÄndern",
    .EditText = 3533,
    .EditTip = 3534,
    .EditGermanTip = "Filter bearbeiten",
    .RemoveButtons = "cmdFilterLöschen",
    .RemoveText = 3529,
    .RemoveTip = 3530,
    .RemoveGermanTip = "Filter entfernen",
    .OptionsFrame = 2,
    .OptionsText = 3537,
    .OptionIndex = 1,
    .WildcardsText = 3536,
    .CaseText = 3535,
    .DuplicateText = 3623,
    .TypedTitleText = 3622,
    .TypedTitleGerman = "Dateifilter hinzufügen",
    .EditTitleText = 3620,
    .AddProcedure = "FilterHinzufügen",
};

}  // namespace

FileFilterPage::FileFilterPage(QWidget* parent)
    : FilterListPage(PageFileFilter, Texts, parent),
      chkOptFilterHardlinksIgnorieren(OptionControls::CheckBox(QStringLiteral("chkOptFilterHardlinksIgnorieren"), 4088,
                                                               QStringLiteral("Hardlinks ignorieren")))
{
    // The base class is built first, so its layout can be used here. The checkbox passes to the
    // widget that the layout belongs to.
    optionsLayout()->addWidget(chkOptFilterHardlinksIgnorieren);
}

void FileFilterPage::addFromChooser()
{
    ZxTrap("cmdFilterHinzufügen_Click", "frmMain", [&] {
        // Adds the chosen paths one by one; an empty choice adds nothing.
        for (QString path : Prompts().ChooseFilterPaths(this, true, QString()))
            addFilter(path);
    });
}

void FileFilterPage::loadSetup(const SetupSettings& setup)
{
    loadPageSetup(setup.Search.FileFilter);
    chkOptFilterHardlinksIgnorieren->setChecked(setup.Search.IgnoreHardlinks);
}

void FileFilterPage::storeSetup(SetupSettings& setup) const
{
    // Only these two settings are written, so what other pages have stored in `setup` is kept. A
    // setting added here needs its counterpart in loadSetup.
    setup.Search.FileFilter = pageSetup();
    setup.Search.IgnoreHardlinks = chkOptFilterHardlinksIgnorieren->isChecked();
}
