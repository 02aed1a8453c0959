/*
 * Builds a window's menu bar, context menus and tool bars from constant tables and applies the
 * stored layout and settings to them. Init_Commandbar() runs the steps in the order they need:
 * pictures, controls, layout, option marks, icon size. Both builders pass their tables to
 * addItems(), which turns rows into controls; later code finds a control again by its id and reads
 * the check mark from it. Colour, number format and bold mark are written through the references
 * in m_state to variables of the owner. Source folders are added one call at a time and need the
 * finished bars.
 */
#include "commands/ResultCommandBars.h"

#include "commands/CaptionTable.h"
#include "commands/ColorSelector.h"
#include "commands/ResultBarTables.h"
#include "commands/ResultCommandIds.h"
#include "commands/modMain_AddControl.h"
#include "core/CStringCollection.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/ui/ProgramIcons.h"
#include "core/z_INI.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/IconStore.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMainWindow>

#include <cmath>

namespace {

constexpr char Module[] = "frmDuplikateSuchen";
constexpr char Category[] = "Controls";
constexpr char OptionsSection[] = "Optionen";
constexpr int SearchBoxWidth = 200;
constexpr int ColourPopupStyle = 2;
constexpr OleColor DefaultSelectedColor = 0xFFFFFF;
constexpr char TwoDecimals[] = "###,##0.00";
constexpr char NoDecimals[] = "###,###,##0";

// The eight source-folder containers in the order their entries are added, and what one folder
// adds to each: its entry (type, id base, picture, separator) and the "..." entry of a split button.
struct SourceFolderContainer {
    int Id;
    CommandControlType Type;
    // A folder's entry has the id IdBase + index: index 3 is 403 in the containers with base 400.
    int IdBase;
    int Icon;
    bool BeginGroup;
    // 0: no "..." entry.
    int MoreIdBase;
};

constexpr int MoreIcon = 7;
constexpr int FoldersPerContainer = 100;
// Containers with the same base give a folder the same id in both, so index 0 is 400 in the first
// and the third; the "..." bases are different in each. A row with a "..." base must be a split
// button, because that entry goes into its drop-down. The bases lie 100 apart, which limits the
// numbered folders to indexes 0 to 99.
constexpr SourceFolderContainer SourceFolderContainers[] = {
    {ResultCommand::SourceFolderSelect, CommandControlType::SplitButton, 400, 7, true, 900},
    {ResultCommand::SourceFolderDeselect, CommandControlType::SplitButton, 500, 9, true, 1000},
    {ResultCommand::SourceFolderSelectMenu, CommandControlType::SplitButton, 400, 7, false, 1100},
    {ResultCommand::SourceFolderDeselectMenu, CommandControlType::SplitButton, 500, 9, false, 1200},
    {ResultCommand::SourceFolderRemoveMenu, CommandControlType::Button, 600, 8, false, 0},
    {ResultCommand::SourceFolderRemove, CommandControlType::Button, 600, 8, true, 0},
    {ResultCommand::SourceFolderDuplicatesSelectMenu, CommandControlType::Button, 700, 7, false, 0},
    {ResultCommand::SourceFolderDuplicatesDeselectMenu, CommandControlType::Button, 800, 9, false, 0},
};

QString captionOf(const ResultBarTables::Item& item, const CStringCollection& captions)
{
    // A key wins over a direct text; a row with no key and TextId 0 has an empty caption.
    if (item.CaptionKey)
        return captions.Item(QString::fromLatin1(item.CaptionKey));
    return item.TextId ? z_Translate::TL(item.TextId, QString::fromUtf8(item.German)) : QString();
}

CStringCollection filledCaptionTable()
{
    CStringCollection captions;
    ResultCommandBars::GetMenuText(captions);
    return captions;
}

}  // namespace

ResultCommandBars::ResultCommandBars(CommandBars& bars, ResultCommandState state) : cbrMain(bars), m_state(state) {}

void ResultCommandBars::GetMenuText(CStringCollection& captions)
{
    ZxTrap("GetMenuText", Module, [&] {
        for (const CaptionEntry& entry : CaptionTable())
            captions.Add(z_Translate::TL(entry.TextId, QString::fromUtf8(entry.German)), QString::fromLatin1(entry.Key));
    });
}

QString ResultCommandBars::LayoutFilePath()
{
    return Process().ResultFolder + QStringLiteral("/Toolbar.xml");
}

QString ResultCommandBars::optionValue(const char* key, const char* defaultValue) const
{
    return z_INI::ProfileGetItem(QString::fromLatin1(OptionsSection), QString::fromLatin1(key),
                                 QString::fromLatin1(defaultValue), Process().SettingsFilePath);
}

bool ResultCommandBars::commandChecked(int id) const
{
    const CommandControl* control = cbrMain.findControl(id);
    return control && control->checked();
}

void ResultCommandBars::setCommandChecked(int id, bool checked)
{
    if (CommandControl* control = cbrMain.findControl(id))
        control->setChecked(checked);
}

void ResultCommandBars::addItems(CommandBar* bar, const ResultBarTables::Item* begin,
                                 const ResultBarTables::Item* end, const CStringCollection& captions, Role role)
{
    using namespace ResultBarTables;
    // The last split button made in this call. It starts empty for each bar, so a drop-down row
    // needs a split button before it in the same table; other rows in between do not end its
    // drop-down.
    CommandControl* splitButton = nullptr;
    for (const Item* item = begin; item != end; ++item) {
        const QString caption = captionOf(*item, captions);
        if (item->Flags & ColourPopup) {
            addColourPopup(bar, *item, caption);
            continue;
        }
        const bool inDropDown = item->Flags & InDropDown;
        CommandBar* target = inDropDown ? splitButton->commandBar() : bar;
        // Tool bar buttons show their picture with the caption as tooltip; menu entries (and the
        // entries of a tool bar's drop-down) show the caption.
        const bool captionShown = role == Role::MenuItem || inDropDown || (item->Flags & CaptionOnly);
        // The caption goes either into the text or into the tooltip, and the other stays empty: a
        // plain tool bar row passes an empty text with its caption as tooltip, a menu row the
        // reverse.
        CommandControl* control = modMain::AddControl(
            target, item->Type, item->Id, captionShown ? caption : QString(), item->Icon, item->Flags & BeginGroup,
            captionShown ? QString() : caption, 0, QString::fromLatin1(Category), !(item->Flags & CaptionOnly), 0,
            QString(), true, !(item->Flags & Hidden), item->Flags & Checked);
        if (item->Type == CommandControlType::SplitButton)
            splitButton = control;
    }
}

void ResultCommandBars::addColourPopup(CommandBar* optionen, const ResultBarTables::Item& item, const QString& caption)
{
    CommandControl* popup = modMain::AddControl(optionen, CommandControlType::Popup, item.Id, caption, item.Icon,
                                                item.Flags & ResultBarTables::BeginGroup, QString(), ColourPopupStyle,
                                                QString::fromLatin1(Category), true, 0, QString(), true, true, false);
    CommandBar* colourPopup = popup->commandBar();
    colourPopup->setObjectName(QStringLiteral("Color Popup"));
    // An ordinary control with its own id, so that it can hold the colour as its parameter and be
    // executed. It must be in the bar before the selector is made, which takes over its menu entry
    // and, as its child, is deleted with it.
    CommandControl* selector = colourPopup->addControl(CommandControlType::Button, ResultCommand::SelectedColor, caption);
    new ColorSelector(selector);
    // A stored colour that does not convert gives white, and the menus are built on.
    m_state.m_SelectedColor = StoredValue::colour(optionValue("SelectedFilesBackgroundColor", "16777215"),
                                                  DefaultSelectedColor);
    // The default text 16777215 is 0xFFFFFF, so a missing setting and an unreadable one both end
    // in white. The control and the window's variable start out with the same colour.
    ColorSelector::setColour(*selector, m_state.m_SelectedColor);
}

void ResultCommandBars::Init_Menu_Main()
{
    ZxTrap("Init_Menu_Main", Module, [&] {
        const CStringCollection captions = filledCaptionTable();
        CommandBar* menuBar = cbrMain.menuBar(QStringLiteral("Menubar"));
        for (const ResultBarTables::Bar& popupTable : ResultBarTables::MenuBarPopups()) {
            CommandControl* popup = modMain::AddControl(
                menuBar, CommandControlType::Popup, popupTable.Id,
                z_Translate::TL(popupTable.TextId, QString::fromUtf8(popupTable.German)), IconStore::NoIcon, false,
                QString(), 0, QString::fromLatin1(Category), true, 0, QString(), true, true, false);
            addItems(popup->commandBar(), popupTable.Items.data(), popupTable.Items.data() + popupTable.Items.size(),
                     captions, Role::MenuItem);
        }
        // Looked up after the loop, because the box is itself a row of one of the popup tables.
        CommandControl* thumbnailSize = menuBar->findControl(ResultCommand::ThumbnailSize);
        // Shown as stored; the dispatcher corrects it when the user leaves the box.
        thumbnailSize->setText(optionValue("ThumbnailSize", "200"));
        thumbnailSize->setEditWidth(thumbnailSize->editBox()->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
        // The order of the table fixes the positions: Kontextmenu_Datei_ChangeVisible() takes its
        // menu by index 2.
        for (const ResultBarTables::Bar& menuTable : ResultBarTables::ContextMenus()) {
            CommandBar* menu = cbrMain.addContextMenu(menuTable.Id, QString::fromLatin1(menuTable.Name));
            addItems(menu, menuTable.Items.data(), menuTable.Items.data() + menuTable.Items.size(), captions,
                     Role::MenuItem);
        }
    });
}

void ResultCommandBars::Init_ToolbarMain()
{
    ZxTrap("Init_ToolbarMain", Module, [&] {
        const CStringCollection captions = filledCaptionTable();
        for (const ResultBarTables::Bar& barTable : ResultBarTables::Toolbars()) {
            CommandBar* bar = cbrMain.addToolBar(QString::fromLatin1(barTable.Name), nullptr, barTable.LineBreak);
            addItems(bar, barTable.Items.data(), barTable.Items.data() + barTable.Items.size(), captions,
                     Role::ToolbarButton);
            // Compares the characters; == on two char pointers would compare addresses. The mark
            // is set only once this bar is built, because setCommandChecked() does nothing while
            // its control is missing.
            if (barTable.Name == QLatin1String("tablebar")) {
                // Not a number: the default, one, and the other bars are built on.
                const double stored = StoredValue::number(optionValue("FormatSizeDecimal", "1")).value_or(1.0);
                // The sign is ignored and the value rounded to a whole number, a half to the even
                // side: "-1" counts as 1 and gives two decimals with the mark on, "0.5" becomes 0
                // and gives none with the mark off.
                const double n = StoredValue::roundHalfEven(std::abs(stored));
                setCommandChecked(ResultCommand::SizeDecimals, n != 0);
                m_state.m_SizeNumberFormat = QString::fromLatin1(n == 1 ? TwoDecimals : NoDecimals);
            }
        }
        cbrMain.findControl(ResultCommand::SearchText)->setEditWidth(SearchBoxWidth);
    });
}

void ResultCommandBars::Init_Commandbar()
{
    ZxTrap("Init_Commandbar", Module, [&] {
        cbrMain.setIconStore(&ProgramIcons::ImageList1());
        Init_Menu_Main();
        Init_ToolbarMain();
        // The result is not needed: without a usable layout the bars stay as built.
        ExchangeState(Exchange::Load);
        // After the layout: the settings, not the layout, decide these marks. A value that reads
        // as no Boolean gives its default and the rest of the set-up still runs.
        setCommandChecked(ResultCommand::AutoColResize, StoredValue::boolean(optionValue("AutoColResize", "1"), true));
        setCommandChecked(ResultCommand::BigToolbarIcons, StoredValue::boolean(optionValue("BigToolbarIcons", "1"), true));
        setCommandChecked(ResultCommand::ShowSelectedBold,
                          StoredValue::boolean(optionValue("ShowUserSelectedFilesBold", "0"), false));
        // Read back from the control, so the window's variable agrees with the mark the user sees;
        // without such a control it is false.
        m_state.m_ShowSelectedBold = commandChecked(ResultCommand::ShowSelectedBold);
        // Last, as it goes by the BigToolbarIcons mark set above.
        Toolbar_ChangeIconSize();
    });
}

bool ResultCommandBars::ExchangeState(Exchange direction)
{
    return ZxTrap("ExchangeState", Module, [&] {
        const QString root = QStringLiteral("TB");
        return direction == Exchange::Load ? cbrMain.loadLayout(LayoutFilePath(), root)
                                           : cbrMain.saveLayout(LayoutFilePath(), root);
    });
}

void ResultCommandBars::Toolbar_ChangeIconSize()
{
    ZxTrap("Toolbar_ChangeIconSize", Module, [&] {
        cbrMain.setIconSize(commandChecked(ResultCommand::BigToolbarIcons) ? IconStore::LargeSize : IconStore::SmallSize);
        cbrMain.recalcLayout();
    });
}

void ResultCommandBars::Kontextmenu_Datei_ChangeVisible(bool visible)
{
    ZxTrap(
        "Kontextmenu_Datei_ChangeVisible", Module,
        [&] {
            // By position: the file menu is the third context menu.
            CommandBar* fileMenu = cbrMain.contextMenus().at(2);
            // An item that is not in the menu is skipped. The menu itself must exist, so
            // Init_Menu_Main() has to run first.
            for (int id : {int(ResultCommand::FileDelete), int(ResultCommand::FileRecycle)})
                if (CommandControl* item = fileMenu->findControl(id))
                    item->setVisible(visible);
        },
        visible);
}

QStringList ResultCommandBars::sourceFolderPaths() const
{
    QStringList paths;
    // One container is enough, since a folder is added to each container that is there. The path
    // comes from the parameter because the caption has its "&" doubled; without this container the
    // list is empty.
    if (const CommandControl* holder = cbrMain.findControl(ResultCommand::SourceFolderSelect))
        for (const CommandControl* entry : holder->commandBar()->controls())
            paths << entry->parameter().toString();
    return paths;
}

void ResultCommandBars::Start_CreateSourceFolderMenu(int index, const QString& path)
{
    ZxTrap(
        "Start_CreateSourceFolderMenu", Module,
        [&] {
            // Each container numbers 100 folders; from the 101st on the ids would run into the next
            // container's and run another folder's command, so those entries only list the folder.
            const bool numbered = index < FoldersPerContainer;
            // A caption shows "&" as a mnemonic; the raw path travels as the entry's parameter.
            QString caption = path;
            // "R&B" becomes "R&&B" and is shown with a single "&".
            caption.replace(QLatin1Char('&'), QLatin1String("&&"));
            for (const SourceFolderContainer& container : SourceFolderContainers) {
                CommandControl* holder = cbrMain.findControl(container.Id);
                if (!holder || !holder->commandBar())
                    continue;
                // Index 99 gives 499 in the first container; index 100 would give 500, the id of
                // the first folder in the second. The tooltip gets the path as it is, without the
                // doubled "&".
                CommandControl* entry = modMain::AddControl(
                    holder->commandBar(), container.Type, container.IdBase + index, caption, container.Icon,
                    container.BeginGroup, path, 0, QString::fromLatin1(Category), true, 0, QString(), numbered, true,
                    false);
                entry->setParameter(path);
                // The "..." entry goes into the drop-down of the entry just made, under an id of
                // its own: index 3 gives 903 in the first container. Past index 99 it is left out,
                // as 900 + 100 would be the first "..." id of the second container.
                if (container.MoreIdBase && numbered) {
                    CommandControl* more = modMain::AddControl(
                        entry->commandBar(), CommandControlType::Button, container.MoreIdBase + index,
                        QStringLiteral("..."), MoreIcon, false, QString(), 0, QString::fromLatin1(Category), true, 0,
                        QString(), true, true, false);
                    more->setParameter(path);
                }
                // A container that starts hidden appears with its first folder.
                holder->setVisible(true);
            }
        },
        index, path);
}
