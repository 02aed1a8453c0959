// The main window's two bars: the page bar "title" above the command bar, 32 px pictures with
// their captions under them.
#include "setup/frmMain.h"

#include "commands/modMain_AddControl.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/ui/ProgramIcons.h"
#include "core/z_INI.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"

#include <QToolBar>

#include <algorithm>

namespace {

// Builds the main window's two bars from constant tables. AddItems walks a table and turns each
// row into a control with a translated caption, either on the bar itself or in the drop-down of a
// split button added earlier. Init_CommandBars gives cbrMenu, which holds both bars, its pictures
// and their size. Init_Toolbar_Drives adds the command bar first, then the page bar placed
// relative to it, and last derives the window's minimum width from the two filled bars.
constexpr char Module[] = "frmMain";
constexpr int None = IconStore::NoIcon;

// One table row. The tables fill it by position, so a new or moved field means changing each row
// of both tables.
struct Item {
    CommandControlType Type;
    int Id;
    int32_t TextId;
    const char* Caption;
    int Icon;
    bool BeginGroup;
    // The id of the split button whose drop-down holds the item; 0 for the bar itself.
    int ParentId;
};

// The order of the rows is the order in which the controls are added. A split button must stand
// before the rows that name it as ParentId, because AddItems looks the parent up on the bar while
// it is still filling it.
constexpr Item CommandBarItems[] = {
    {CommandControlType::Button, frmMain::CmdStart, 3929, "Suche starten", 26, true, 0},
    {CommandControlType::Button, frmMain::CmdProfiles, 3985, "Profile", 41, true, 0},
    {CommandControlType::Button, frmMain::CmdOptions, 3933, "Optionen", 29, true, 0},
    {CommandControlType::SplitButton, frmMain::CmdLog, 3934, "Protokoll", 17, true, 0},
    {CommandControlType::Button, frmMain::CmdDeleteLog, 3935, "Protokoll löschen", None, false, frmMain::CmdLog},
    {CommandControlType::SplitButton, frmMain::CmdLanguage, 3127, "Sprache", 36, true, 0},
    {CommandControlType::Button, frmMain::CmdGerman, 3128, "Deutsch", 81, false, frmMain::CmdLanguage},
    {CommandControlType::Button, frmMain::CmdEnglish, 3129, "Englisch", 82, false, frmMain::CmdLanguage},
    {CommandControlType::Button, frmMain::CmdDutch, 3130, "Niederländisch", 83, false, frmMain::CmdLanguage},
    {CommandControlType::Button, frmMain::CmdItalian, 3133, "Italienisch", 84, false, frmMain::CmdLanguage},
    {CommandControlType::Button, frmMain::CmdSwedish, 3134, "Schwedisch", 85, false, frmMain::CmdLanguage},
    {CommandControlType::Button, frmMain::CmdInfo, 3652, "Info", 30, true, 0},
    {CommandControlType::Button, frmMain::CmdHelp, 3651, "Hilfe", 4, false, 0},
    {CommandControlType::Button, frmMain::CmdQuit, 3794, "Beenden", 3, true, 0},
    {CommandControlType::Button, frmMain::CmdDonate, 4120, "Spende", 53, true, 0},
};

constexpr Item PageBarItems[] = {
    {CommandControlType::Button, frmMain::CmdSearchResults, 3995, "Suchergebnisse", 38, true, 0},
    {CommandControlType::Button, frmMain::CmdSourceFolders, 3931, "Quellordner", 19, true, 0},
    {CommandControlType::Button, frmMain::CmdSearchCriteria, 3932, "Suchmethode", 18, false, 0},
    {CommandControlType::Button, frmMain::CmdSearchOptions, 3967, "Suchoptionen", 40, false, 0},
    {CommandControlType::Button, frmMain::CmdFileFilter, 3646, "Dateifilter", 21, true, 0},
    {CommandControlType::Button, frmMain::CmdFolderFilter, 3647, "Ordnerfilter", 22, false, 0},
    {CommandControlType::Button, frmMain::CmdPreviewLists, 3648, "Dateivorschau", 6, true, 0},
};

// The fixed look of both bars: in place, pictures with the caption under them.
void SetBarLook(QToolBar* bar)
{
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

// Adds the rows from begin up to, but not including, end. The bar must be the one that holds the
// rows' split buttons, since parents are searched for there.
void AddItems(CommandBar* bar, const Item* begin, const Item* end)
{
    for (const Item* item = begin; item != end; ++item) {
        // A ParentId of 0 picks the bar. The row for CmdGerman carries CmdLanguage, so its button
        // goes into the command bar of the language split button, which the row before it has just
        // created. The result of the lookup is used at once, so a ParentId must name a split
        // button of the same table.
        CommandBar* target = item->ParentId ? bar->findControl(item->ParentId)->commandBar() : bar;
        modMain::AddControl(target, item->Type, item->Id, z_Translate::TL(item->TextId, QString::fromUtf8(item->Caption)),
                            item->Icon, item->BeginGroup, QString(), 0, QStringLiteral("Controls"), true, 0, QString(),
                            true, true, false);
    }
}

}  // namespace

void frmMain::Init_CommandBars()
{
    cbrMenu->setIconStore(&ProgramIcons::imagelist32());
    cbrMenu->setIconSize(IconStore::LargeSize);
    cbrMenu->recalcLayout();
}

void frmMain::Init_Toolbar_Drives()
{
    ZxTrap("Init_Toolbar_Drives", Module, [&] {
        CommandBar* menuBar = cbrMenu->addToolBar(QStringLiteral("Menubar"));
        SetBarLook(menuBar->toolBar());
        AddItems(menuBar, std::begin(CommandBarItems), std::end(CommandBarItems));
        // The lookup needs the CmdDonate row in CommandBarItems; taking that row out means taking
        // out this block as well.
        CommandControl* donate = menuBar->findControl(CmdDonate);
        const QString donateText =
            z_Translate::TL(4121, QStringLiteral("Unterstützen Sie mit einer Spende die weitere Entwicklung von Zorvex"));
        donate->setTooltipText(donateText);
        donate->setDescriptionText(donateText);
        // The button is hidden only if the stored value is exactly "1"; a missing entry reads as
        // "0" and keeps it in sight.
        if (z_INI::ProfileGetItem(QStringLiteral("Donate"), QStringLiteral("DontShowButton"), QStringLiteral("0"),
                                  Process().SettingsFilePath) == QLatin1String("1"))
            donate->setVisible(false);

        // The command bar is handed over as the bar to place this one by, so it has to exist
        // first.
        CommandBar* pageBar = cbrMenu->addToolBar(QStringLiteral("title"), menuBar, true);
        SetBarLook(pageBar->toolBar());
        AddItems(pageBar, std::begin(PageBarItems), std::end(PageBarItems));
        cbrMenu->recalcLayout();
        // Every item of both bars stays in sight, whatever the captions' language and font.
        setMinimumWidth(std::max(menuBar->toolBar()->sizeHint().width(), pageBar->toolBar()->sizeHint().width()));
    });
}
