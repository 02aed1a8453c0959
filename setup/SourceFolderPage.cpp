/*
 * Runs the options page on which the user picks the drives and folders to search for duplicates.
 * The SourceFolderModel is the single store of the rows; buttons, menus, keys and drops change it
 * and then bring the dependent option, the sort order and the column width up to date as needed.
 * Folders from dialogs, the clipboard, drops and the special-folder menu pass through Ordner_Add,
 * which reuses a row with the same folder key. loadSetup matches stored rows against those already
 * in the grid, so the drives have to be read in before it; storeSetup writes the grid back.
 */
#include "setup/SourceFolderPage.h"

#include "controls/kxFrame/kxFrame.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_INI.h"
#include "core/z_Translate.h"
#include "platform/MountTable.h"
#include "platform/UserFolders.h"
#include "setup/OptionControls.h"
#include "setup/SetupPrompts.h"
#include "setup/SourceFolderPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

using namespace OptionControls;

namespace {

constexpr char Module[] = "frmMain";
// Column 1 never gets narrower than this when the grid is narrower than both columns.
constexpr int MinimumFolderColumnWidth = 80;

// The caption number is stored as text under the translation's tag property, and the German text
// is the caption until a translation replaces it. The menu owns the action.
QAction* MenuItem(QMenu* menu, const char* name, int32_t caption, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromUtf8(name));
    action->setProperty(z_Translate::TagProperty, QString::number(caption));
    return action;
}

}  // namespace

// Widgets are created without a parent and get one when the layouts take them in; the menus and
// the model belong to the page from the start. No rows are read here, so the grid stays empty
// until the fill procedures run.
SourceFolderPage::SourceFolderPage(QWidget* parent)
    : OptionPageWidget(PageSourceFolders, parent),
      lblOrdner(new QLabel(QStringLiteral("Laufwerke und Ordner welche nach Duplikaten durchsucht werden sollen:"))),
      lvwOrdner(new QTreeView),
      cmdVerzHinzufügen(Button(QStringLiteral("cmdVerzHinzufügen"), 3551, QStringLiteral("Hinzufügen"), 3552, QStringLiteral("Ordner hinzufügen"))),
      cmdTexteingabe(Button(QStringLiteral("cmdTexteingabe"), 3547, QStringLiteral("Texteingabe"), 3548, QStringLiteral("Ordner per Texteingabe hinzufügen"))),
      cmdErsetzen(Button(QStringLiteral("cmdErsetzen"), 3541, QStringLiteral("Ersetzen"), 3542, QStringLiteral("Ausgewählten Ordner ersetzen"))),
      cmdBearbeiten(Button(QStringLiteral("cmdBearbeiten"), 3545, QStringLiteral("Bearbeiten"), 3546, QStringLiteral("Ausgewählten Ordner bearbeiten"))),
      cmdOeffnen(Button(QStringLiteral("cmdOeffnen"), 3543, QStringLiteral("Öffnen"), 3544, QStringLiteral("Ausgewählten Ordner mit dem Windows Explorer öffnen"))),
      cmdVerzEntfernen(Button(QStringLiteral("cmdVerzEntfernen"), 3549, QStringLiteral("Entfernen"), 3550, QStringLiteral("Ausgewählten Ordner entfernen"))),
      cmdAlleOrdnerEntfernen(Button(QStringLiteral("cmdAlleOrdnerEntfernen"), 3993, QStringLiteral("Prüfen"), 3911, QStringLiteral("Alle nicht existierenden Ordner aus der Liste entfernen"))),
      chkNTFSAbzweigungspunkte(CheckBox(QStringLiteral("chkNTFSAbzweigungspunkte"), 3540,
                                        QStringLiteral("Keine Ordner (NTFS-Abzweigungspunkte) durchsuchen, welche auf "
                                                       "andere Ordner verweisen"))),
      chkKeineDuplikateImGleichenQuellordnerSuchen(
          CheckBox(QStringLiteral("chkKeineDuplikateImGleichenQuellordnerSuchen"), 3539,
                   QStringLiteral("Nur Duplikate aus verschiedenen Quellordnern ermitteln"))),
      kxOrdner(new QMenu(this)),
      kxOrdnerAlle(new QMenu(this)),
      mnOrdnerSystem(new QMenu(this)),
      m_model(new SourceFolderModel(this))
{
    lblOrdner->setObjectName(QStringLiteral("lblOrdner"));
    lblOrdner->setProperty(z_Translate::TagProperty, QStringLiteral("3912T-"));
    lvwOrdner->setObjectName(QStringLiteral("lvwOrdner"));
    lvwOrdner->setModel(m_model);
    lvwOrdner->setRootIsDecorated(false);
    lvwOrdner->setUniformRowHeights(true);
    lvwOrdner->setAllColumnsShowFocus(true);
    lvwOrdner->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwOrdner->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwOrdner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the view emits customContextMenuRequested instead of handling the menu
    // itself, which is what lvwOrdner_ContextMenu is connected to.
    lvwOrdner->setContextMenuPolicy(Qt::CustomContextMenu);
    lvwOrdner->header()->setStretchLastSection(false);
    lvwOrdner->header()->setSectionsMovable(false);
    lvwOrdner->setIconSize(QSize(16, 16));
    lvwOrdner->setAcceptDrops(true);
    lvwOrdner->viewport()->setAcceptDrops(true);
    lvwOrdner->setMinimumHeight(120);
    // Both objects need the filter: key events go to the tree view, drag and drop events to its
    // viewport.
    lvwOrdner->installEventFilter(this);
    lvwOrdner->viewport()->installEventFilter(this);

    content()->addWidget(lblOrdner);
    content()->addWidget(lvwOrdner, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {cmdVerzHinzufügen, cmdTexteingabe, cmdErsetzen, cmdBearbeiten, cmdOeffnen,
                                cmdVerzEntfernen, cmdAlleOrdnerEntfernen})
        buttons->addWidget(button);
    buttons->addStretch();
    content()->addLayout(buttons);
    kxFrame* options = AddFrame(content(), QStringLiteral("kxFrame5"), 3523, QStringLiteral("Optionen"));
    FrameLayout(options)->addWidget(chkNTFSAbzweigungspunkte);
    FrameLayout(options)->addWidget(chkKeineDuplikateImGleichenQuellordnerSuchen);
    // The default for a page on which loadSetup has not run; loadSetup overwrites it.
    chkNTFSAbzweigungspunkte->setChecked(true);
    fillHeight();
    buildMenus();

    connect(cmdVerzHinzufügen, &QPushButton::clicked, this, &SourceFolderPage::cmdVerzHinzufügen_Click);
    connect(cmdTexteingabe, &QPushButton::clicked, this, &SourceFolderPage::cmdTexteingabe_Click);
    // Replacing and editing share one procedure; the flag picks the folder dialog (true) or the
    // text prompt (false).
    connect(cmdErsetzen, &QPushButton::clicked, this, [this] { cmdErsetzen_Click(true); });
    connect(cmdBearbeiten, &QPushButton::clicked, this, [this] { cmdErsetzen_Click(false); });
    connect(cmdOeffnen, &QPushButton::clicked, this, &SourceFolderPage::cmdOeffnen_Click);
    connect(cmdVerzEntfernen, &QPushButton::clicked, this, &SourceFolderPage::cmdVerzEntfernen_Click);
    connect(cmdAlleOrdnerEntfernen, &QPushButton::clicked, this, &SourceFolderPage::cmdAlleOrdnerEntfernen_Click);
    connect(lvwOrdner, &QTreeView::clicked, this, &SourceFolderPage::lvwOrdner_CellClick);
    connect(lvwOrdner, &QTreeView::customContextMenuRequested, this, &SourceFolderPage::lvwOrdner_ContextMenu);
    // checkEdited comes from the model's setData alone. Code that calls setIncluded directly has
    // to call Init_FolderOption itself.
    connect(m_model, &SourceFolderModel::checkEdited, this, [this] { Init_FolderOption(); });
}

// kxOrdner is the menu of a row, kxOrdnerAlle the one for the empty area of the grid. Actions
// whose visibility changes later are kept in members; the others need no more than their
// connection.
void SourceFolderPage::buildMenus()
{
    kxOrdner->setObjectName(QStringLiteral("kxOrdner"));
    mnOrdnerErsetzen = MenuItem(kxOrdner, "mnOrdnerErsetzen", 3607, QStringLiteral("Ersetzen"));
    mnOrdnerBearbeiten = MenuItem(kxOrdner, "mnOrdnerBearbeiten", 3608, QStringLiteral("Bearbeiten"));
    kxOrdner->addSeparator();
    QAction* open = MenuItem(kxOrdner, "mnOrdnerOeffnen", 3609, QStringLiteral("Öffnen"));
    mnOrdnerEntfernen = MenuItem(kxOrdner, "mnOrdnerEntfernen", 3610, QStringLiteral("Entfernen"));
    mnTrenner2 = kxOrdner->addSeparator();
    QAction* filter = MenuItem(kxOrdner, "mnOrdnerFilterOrdner", 4041, QStringLiteral("Neuen Ordnerfilter hinzufügen"));
    kxOrdner->addSeparator();
    QAction* removeAll = MenuItem(kxOrdner, "mnOrdnerEntfernenAlle", 4054, QStringLiteral("Alle Ordner entfernen"));
    QAction* uncheck = MenuItem(kxOrdner, "mnOrdnerDeselectAll", 4061, QStringLiteral("Alle Ordner abwählen"));
    connect(mnOrdnerErsetzen, &QAction::triggered, this, [this] { cmdErsetzen_Click(true); });
    connect(mnOrdnerBearbeiten, &QAction::triggered, this, [this] { cmdErsetzen_Click(false); });
    connect(open, &QAction::triggered, this, &SourceFolderPage::cmdOeffnen_Click);
    connect(mnOrdnerEntfernen, &QAction::triggered, this, &SourceFolderPage::cmdVerzEntfernen_Click);
    connect(filter, &QAction::triggered, this, &SourceFolderPage::mnOrdnerFilterOrdner_Click);
    connect(removeAll, &QAction::triggered, this, &SourceFolderPage::mnOrdnerEntfernenAlle_Click);
    connect(uncheck, &QAction::triggered, this, &SourceFolderPage::mnOrdnerDeselectAll_Click);

    kxOrdnerAlle->setObjectName(QStringLiteral("kxOrdnerAlle"));
    QAction* add = MenuItem(kxOrdnerAlle, "mnOrdnerHinzufuegen", 3605, QStringLiteral("Hinzufügen"));
    QAction* type = MenuItem(kxOrdnerAlle, "mnOrdnerTexteingabe", 3606, QStringLiteral("Texteingabe"));
    QAction* paste =
        MenuItem(kxOrdnerAlle, "mnOrdnerClipboard", 4063, QStringLiteral("Ordner aus Zwischenablage hinzufügen"));
    mnTrenner4 = kxOrdnerAlle->addSeparator();
    mnOrdnerSystem->setObjectName(QStringLiteral("mnOrdnerSystem"));
    mnOrdnerSystem->setTitle(QStringLiteral("Spezialordner hinzufügen"));
    mnOrdnerSystemItem = kxOrdnerAlle->addMenu(mnOrdnerSystem);
    mnOrdnerSystemItem->setProperty(z_Translate::TagProperty, QStringLiteral("4128"));
    // The special-folder submenu and its separator stay hidden while the submenu is empty;
    // Ordner_SpecialFoldersAdden shows them with the first entry.
    mnTrenner4->setVisible(false);
    mnOrdnerSystemItem->setVisible(false);
    connect(add, &QAction::triggered, this, &SourceFolderPage::cmdVerzHinzufügen_Click);
    connect(type, &QAction::triggered, this, &SourceFolderPage::cmdTexteingabe_Click);
    connect(paste, &QAction::triggered, this, &SourceFolderPage::mnOrdnerClipboard_Click);
}

// Empties the grid and sets its translated headings. It has to run before the drives are read in,
// since clearing afterwards would drop them again.
void SourceFolderPage::Init_Listview_Ordner()
{
    ZxTrap("Init_Listview_Ordner", Module, [&] {
        m_model->clear();
        m_model->setHeadings(z_Translate::TL(3960, "Laufwerke / Ordner"), z_Translate::TL(3959, "Unterordner"),
                             z_Translate::TL(3553, "Unterordner durchsuchen"));
        Ordner_ResizeColumn();
    });
}

void SourceFolderPage::Ordner_LaufwerkeEinlesen()
{
    ZxTrap("Ordner_LaufwerkeEinlesen", Module, [&] {
        for (const SourceFolderDrives::DriveRow& drive : SourceFolderDrives::ReadDriveRows()) {
            // A drive starts unchecked with its subfolders switched on. It is appended without a
            // check for an existing row, so a second run without Init_Listview_Ordner in between
            // would list the drives twice.
            m_model->append({{drive.MountPoint, false, true, SourceFolderDrive}, drive.Caption, QString(), drive.Picture});
            // Each call replaces the selection, so the last drive ends up highlighted.
            highlightRow(m_model->count() - 1);
        }
        Ordner_ResizeColumn();
    });
}

// Offers the special folders in the submenu and, on the first run, also puts them into the grid as
// unchecked rows. The first run is known by "FirstBib" in section "Start" of the settings file
// being "0"; it is set to "1" before the rows are added, so later runs fill the submenu alone.
void SourceFolderPage::Ordner_SpecialFoldersAdden()
{
    ZxTrap("Ordner_SpecialFoldersAdden", Module, [&] {
        SpecialFolderList folders;
        int32_t count = 0;
        modMain::GetAllSpecialFolders(folders, count);
        const QString settings = Process().SettingsFilePath;
        const bool firstRun = z_INI::ProfileGetItem(QStringLiteral("Start"), QStringLiteral("FirstBib"),
                                                    QStringLiteral("0"), settings) == u'0';
        if (firstRun)
            z_INI::ProfileSetItem(QStringLiteral("Start"), QStringLiteral("FirstBib"), QStringLiteral("1"), settings);
        // Each path once, in the order of the display names.
        SpecialFolderList entries;
        for (const SpecialFolderEntry& folder : folders)
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const SpecialFolderEntry& e) { return e.Path == folder.Path; }))
                entries.append(folder);
        // Labels that differ in case alone count as equal, and the stable sort leaves those in the
        // order in which they were listed.
        std::stable_sort(entries.begin(), entries.end(), [](const SpecialFolderEntry& a, const SpecialFolderEntry& b) {
            return a.Label.compare(b.Label, Qt::CaseInsensitive) < 0;
        });
        for (const SpecialFolderEntry& folder : entries) {
            // On later runs an entry reads like "Musik = /home/user/Musik"; on the first run the
            // path alone is the caption, as the label has gone to the grid row.
            QString caption = folder.Label + QStringLiteral(" = ") + folder.Path;
            if (firstRun) {
                // False means a blank path or a folder that already has a row; such a folder gets
                // no menu entry on the first run.
                if (!Ordner_Add(folder.Path, false, folder.Label, false))
                    continue;
                caption = folder.Path;
            }
            mnTrenner4->setVisible(true);
            mnOrdnerSystemItem->setVisible(true);
            QAction* item = mnOrdnerSystem->addAction(caption);
            item->setObjectName(QStringLiteral("mnSysOrdner"));
            // The index counts from 0: after the first action is added the menu holds one, so it
            // gets 0.
            item->setProperty("Index", mnOrdnerSystem->actions().size() - 1);
            // The action outlives the local list, so the lambda keeps its own copy of the path
            // instead of a reference to the entry.
            const QString path = folder.Path;
            connect(item, &QAction::triggered, this, [this, path] { Ordner_Add(path, false, QString(), true); });
        }
    });
}

// Finds the row of a folder by comparing folder keys rather than the paths as written, so two
// spellings with the same key count as one folder. Gives the first such row, or -1 when there is
// none.
int SourceFolderPage::rowOfFolder(const QString& path) const
{
    const QString key = SourceFolderPaths::FolderKey(path);
    for (int row = 0; row < m_model->count(); ++row)
        if (SourceFolderPaths::FolderKey(m_model->entry(row).Row.Path) == key)
            return row;
    return -1;
}

// Adds a folder row, or brings up the one already there, and returns true just when a new row was
// added. An existing row takes over the caller's check state, even if that unchecks it, while its
// subfolder box can be switched on here but not off. A blank path changes nothing.
bool SourceFolderPage::Ordner_Add(const QString& path, bool subfolders, const QString& itemData, bool checked)
{
    return ZxTrap(
        "Ordner_Add", Module,
        [&] {
            if (path.trimmed().isEmpty())
                return false;
            const int existing = rowOfFolder(path);
            if (existing >= 0) {
                highlightRow(existing);
                m_model->setIncluded(existing, checked);
                if (subfolders)
                    m_model->setSubfolders(existing, true);
                Init_FolderOption();
                return false;
            }
            // A new row always searches its subfolders.
            m_model->append({{path, checked, true, SourceFolderFolder}, path, itemData,
                             SourceFolderDrives::FolderPicture});
            // The new row is highlighted while its number is still known. Sorting may move it, but
            // the selection follows through the model's persistent indexes.
            highlightRow(m_model->count() - 1);
            Init_FolderOption();
            Ordner_SortList();
            Ordner_ResizeColumn();
            return true;
        },
        path, itemData, checked);
}

void SourceFolderPage::Ordner_SortList()
{
    ZxTrap("Ordner_SortList", Module, [&] { m_model->sortRows(); });
}

// Fits both columns to their contents, then narrows column 0 if they are wider than the grid;
// column 1 keeps its width.
void SourceFolderPage::Ordner_ResizeColumn()
{
    ZxTrap("Ordner_ResizeColumn", Module, [&] {
        lvwOrdner->resizeColumnToContents(0);
        lvwOrdner->resizeColumnToContents(1);
        QHeaderView* header = lvwOrdner->header();
        const int width = lvwOrdner->width();
        // With a grid of 300 and columns of 280 and 90, column 0 becomes 300 - 90 = 210. With a
        // grid of 150 the rest would be 60, so the minimum of 80 applies.
        if (width < header->sectionSize(0) + header->sectionSize(1))
            header->resizeSection(0, std::max(MinimumFolderColumnWidth, width - header->sectionSize(1)));
    });
}

// Comparing different source folders needs at least two checked rows, so with none or one the
// option is unchecked and disabled. Going back above one enables it again but does not bring the
// check mark back. Call this after any change to the rows or their check boxes.
void SourceFolderPage::Init_FolderOption()
{
    ZxTrap("Init_FolderOption", Module, [&] {
        const auto& entries = m_model->entries();
        const auto checked =
            std::count_if(entries.begin(), entries.end(), [](const SourceFolderGridRow& e) { return e.Row.Included; });
        if (checked > 1) {
            chkKeineDuplikateImGleichenQuellordnerSuchen->setEnabled(true);
        } else {
            chkKeineDuplikateImGleichenQuellordnerSuchen->setCheckState(Qt::Unchecked);
            chkKeineDuplikateImGleichenQuellordnerSuchen->setEnabled(false);
        }
    });
}

// Gives the topmost highlighted folder row another path, chosen in the folder dialog or typed as
// text. Drive rows are left alone, because their path is the mount point.
void SourceFolderPage::cmdErsetzen_Click(bool replace)
{
    ZxTrap("cmdErsetzen_Click", Module, [&] {
        const int row = firstHighlightedRow();
        if (row < 0 || m_model->entry(row).Row.Kind == SourceFolderDrive)
            return;
        // A copy rather than a reference, so the values stay valid while a dialog is open,
        // whatever happens to the model's list.
        const SourceFolderGridRow entry = m_model->entry(row);
        QString folder;
        if (replace) {
            folder = Prompts().BrowseFolder(window(), z_Translate::TL(3613, "Wählen Sie bitte einen Ordner aus:"),
                                            SourceFolderPaths::NormalisedFolder(entry.Row.Path));
        } else {
            folder = Prompts()
                         .Input(window(), z_Translate::TL(3614, "Ordner bearbeiten"), QString(), entry.Text)
                         .value_or(QString());
        }
        // A cancelled text prompt arrives here as an empty string, so it ends like an emptied
        // field or an unchanged text, without a message.
        if (folder.isEmpty() || folder == entry.Text)
            return;
        if (rowOfFolder(folder) >= 0) {
            MsgBox::Show(z_Translate::TL(3615, "Der Ordner '%1' ist schon vorhanden!", folder), MsgBox::Exclamation,
                         z_Translate::TL(3616, "HINWEIS"));
            return;
        }
        // The path decides the sort position, so the row may move afterwards; it stays
        // highlighted.
        m_model->setPath(row, folder);
        Init_FolderOption();
        Ordner_SortList();
        Ordner_ResizeColumn();
    });
}

// Works for drive rows as well as folder rows, since opening changes nothing in the list.
void SourceFolderPage::cmdOeffnen_Click()
{
    ZxTrap("cmdOeffnen_Click", Module, [&] {
        const int row = firstHighlightedRow();
        if (row >= 0)
            Prompts().OpenFolder(SourceFolderPaths::NormalisedFolder(m_model->entry(row).Row.Path));
    });
}

// Removes the topmost highlighted row even when several are selected, and ignores a drive row. The
// Delete key and the row menu end here too.
void SourceFolderPage::cmdVerzEntfernen_Click()
{
    ZxTrap("cmdVerzEntfernen_Click", Module, [&] {
        const int row = firstHighlightedRow();
        if (row < 0 || m_model->entry(row).Row.Kind == SourceFolderDrive)
            return;
        m_model->remove(row);
        // The highlight stays at the same position, so repeated removal walks down the list. Of
        // five rows, removing row 1 highlights the one that moved up to 1; removing row 4
        // highlights min(4, 3) = 3.
        if (m_model->count() > 0)
            highlightRow(std::min(row, m_model->count() - 1));
        Init_FolderOption();
        Ordner_ResizeColumn();
    });
}

// Removes the rows that meet the condition and refreshes the option and column width once at the
// end, not per row.
void SourceFolderPage::removeRowsWhere(const std::function<bool(const SourceFolderGridRow&)>& condition)
{
    // Going from the bottom up, a removal shifts just the rows already tested; going down would
    // skip the row after each removed one.
    for (int row = m_model->count() - 1; row >= 0; --row)
        if (condition(m_model->entry(row)))
            m_model->remove(row);
    Init_FolderOption();
    Ordner_ResizeColumn();
}

void SourceFolderPage::mnOrdnerEntfernenAlle_Click()
{
    ZxTrap("mnOrdnerEntfernenAlle_Click", Module, [&] {
        // Drive rows stay, checked or not.
        removeRowsWhere([](const SourceFolderGridRow& e) { return e.Row.Kind != SourceFolderDrive; });
    });
}

void SourceFolderPage::cmdAlleOrdnerEntfernen_Click()
{
    ZxTrap("cmdAlleOrdnerEntfernen_Click", Module, [&] {
        // The mount table is read once and used for the whole pass. Drive rows are tested as well,
        // unlike in mnOrdnerEntfernenAlle_Click.
        const QStringList mounted = mountPoints();
        removeRowsWhere(
            [&](const SourceFolderGridRow& e) { return !SourceFolderPaths::FolderExists(e.Row.Path, mounted); });
    });
}

// Unchecks folders and drives alike but leaves the subfolder boxes. The closing call then finds no
// checked row, so it also unchecks and disables the option for different source folders.
void SourceFolderPage::uncheckAll()
{
    for (int row = 0; row < m_model->count(); ++row)
        m_model->setIncluded(row, false);
    Init_FolderOption();
}

void SourceFolderPage::mnOrdnerDeselectAll_Click()
{
    ZxTrap("mnOrdnerDeselectAll_Click", Module, [&] { uncheckAll(); });
}

void SourceFolderPage::cmdVerzHinzufügen_Click()
{
    ZxTrap("cmdVerzHinzufügen_Click", Module, [&] {
        // An empty choice adds nothing. A chosen folder that already has a row is checked and
        // highlighted instead of added twice.
        for (const QString& folder : Prompts().ChooseFolders(window()))
            Ordner_Add(folder, false, QString(), true);
    });
}

void SourceFolderPage::cmdTexteingabe_Click()
{
    ZxTrap("cmdTexteingabe_Click", Module, [&] {
        // A cancelled prompt and an empty input both become an empty string and add nothing.
        const QString folder =
            Prompts().Input(window(), z_Translate::TL(3617, "Bitte einen Ordner eingeben:"), QString(), QString())
                .value_or(QString());
        if (!folder.isEmpty())
            Ordner_Add(folder, false, QString(), true);
    });
}

// Serves both the menu entry and Ctrl+V. Clipboard contents without text are ignored;
// PastedFolders turns the text into the list of folders.
void SourceFolderPage::mnOrdnerClipboard_Click()
{
    ZxTrap("mnOrdnerClipboard_Click", Module, [&] {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return;
        for (const QString& folder : SourceFolderPaths::PastedFolders(data->text()))
            Ordner_Add(folder, false, QString(), true);
    });
}

void SourceFolderPage::mnOrdnerFilterOrdner_Click()
{
    ZxTrap("mnOrdnerFilterOrdner_Click", Module, [&] {
        const int row = firstHighlightedRow();
        // Without a highlighted row the signal carries an empty path, so a receiver has to expect
        // one.
        emit folderFilterRequested(row >= 0 ? m_model->entry(row).Row.Path : QString());
    });
}

void SourceFolderPage::lvwOrdner_OLEDragDrop(const QList<QUrl>& urls)
{
    ZxTrap("lvwOrdner_OLEDragDrop", Module, [&] {
        // Files and addresses that are not local are passed over one by one, so a mixed drop still
        // adds its folders.
        for (const QUrl& url : urls)
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
                Ordner_Add(url.toLocalFile(), false, QString(), true);
    });
}

// Goes through setIncluded rather than setData, so checkEdited is not emitted and the option has
// to be refreshed here.
void SourceFolderPage::toggleIncluded(int row)
{
    m_model->setIncluded(row, !m_model->entry(row).Row.Included);
    Init_FolderOption();
}

void SourceFolderPage::lvwOrdner_CellClick(const QModelIndex& index)
{
    ZxTrap("lvwOrdner_CellClick", Module, [&] {
        // Column 1 is the subfolder box. The model does not mark it as user-checkable, so this
        // handler alone turns it over; a click on the box in column 0 is handled by the view
        // through setData.
        if (index.isValid() && index.column() == 1)
            m_model->setSubfolders(index.row(), !m_model->entry(index.row()).Row.Subfolders);
    });
}

void SourceFolderPage::lvwOrdner_ContextMenu(const QPoint& position)
{
    ZxTrap("lvwOrdner_ContextMenu", Module, [&] {
        const QModelIndex index = lvwOrdner->indexAt(position);
        const QPoint global = lvwOrdner->viewport()->mapToGlobal(position);
        if (!index.isValid()) {
            kxOrdnerAlle->exec(global);
            return;
        }
        // The menu's actions work on the highlighted row, so the clicked row has to become the
        // highlighted one before the menu opens. This also drops a selection of several rows.
        highlightRow(index.row());
        const bool folderRow = m_model->entry(index.row()).Row.Kind != SourceFolderDrive;
        // Editing, replacing and removing refuse drive rows, so their entries are hidden there.
        // The visibility is set on each opening, because the same menu serves both kinds of row.
        for (QAction* item : {mnOrdnerBearbeiten, mnOrdnerEntfernen, mnOrdnerErsetzen, mnTrenner2})
            item->setVisible(folderRow);
        kxOrdner->exec(global);
    });
}

// Receives key releases from eventFilter. The modifiers must be exactly Control for pasting, so
// Ctrl+Shift+V does nothing.
void SourceFolderPage::lvwOrdner_KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    ZxTrap("lvwOrdner_KeyUp", Module, [&] {
        if (key == Qt::Key_V && modifiers == Qt::ControlModifier) {
            mnOrdnerClipboard_Click();
        } else if (key == Qt::Key_Space) {
            const QModelIndex current = lvwOrdner->currentIndex();
            // The current row goes first, as with several rows selected it need not be the topmost
            // one.
            const int row = current.isValid() ? current.row() : firstHighlightedRow();
            if (row >= 0)
                toggleIncluded(row);
        } else if (key == Qt::Key_Delete) {
            cmdVerzEntfernen_Click();
        }
    });
}

// Takes over keys and drops from the grid. Returning true ends the event here; whatever is not
// handled goes on to the base class and then to the view.
bool SourceFolderPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwOrdner) {
        if (event->type() == QEvent::KeyPress) {
            // Space is the page's own (on release); the view must not turn the box over as well.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
                return true;
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key sends repeated releases marked as auto-repeat. Skipping them means that
            // holding Space turns the box over once and holding Delete removes one row.
            if (!key->isAutoRepeat())
                lvwOrdner_KeyUp(key->key(), key->modifiers());
        }
    } else if (watched == lvwOrdner->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag-enter and drag-move events derive from QDropEvent, so this cast fits both. The
            // moves have to be accepted too, or the view's own handling would decide whether the
            // drop is allowed.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasUrls()) {
                lvwOrdner_OLEDragDrop(drop->mimeData()->urls());
                drop->acceptProposedAction();
                return true;
            }
        }
    }
    return OptionPageWidget::eventFilter(watched, event);
}

// Gives the smallest selected row number, or -1 without a selection. selectedRows() promises no
// order, so the list is searched for the minimum.
int SourceFolderPage::firstHighlightedRow() const
{
    int first = -1;
    for (const QModelIndex& index : lvwOrdner->selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

// Makes the row both current and the sole selected one, so that firstHighlightedRow and the Space
// key refer to the same row. An invalid row number gives an invalid index.
void SourceFolderPage::highlightRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    lvwOrdner->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Reads the mount table afresh on each call, so drives mounted or removed since the grid was
// filled are taken into account.
QStringList SourceFolderPage::mountPoints() const
{
    QStringList points;
    for (const MountEntry& mount : MountTable::ReadMountTable())
        points << mount.MountPoint;
    return points;
}

// Carries the stored rows over into a grid that already holds the drives. A stored path with a row
// sets that row's boxes, so a mounted drive keeps its caption and picture; a path without one is
// appended as a folder row, whatever kind it was stored with.
void SourceFolderPage::loadSetup(const SetupSettings& setup)
{
    for (const SourceFolderRow& stored : setup.SourceFolders) {
        int row = -1;
        // The path has to match exactly here, not by folder key as in rowOfFolder. The condition
        // on row ends the search at the first match.
        for (int i = 0; i < m_model->count() && row < 0; ++i)
            if (m_model->entry(i).Row.Path == stored.Path)
                row = i;
        if (row < 0) {
            // Both boxes start unchecked just as placeholders; the stored values are set right
            // below for new and existing rows alike.
            m_model->append({{stored.Path, false, false, SourceFolderFolder}, stored.Path, QString(),
                             SourceFolderDrives::FolderPicture});
            row = m_model->count() - 1;
        }
        m_model->setIncluded(row, stored.Included);
        m_model->setSubfolders(row, stored.Subfolders);
    }
    // Runs before the stored option value is set, because it may clear that check box; it also
    // needs the check marks of the whole list, hence after the loop.
    Init_FolderOption();
    Ordner_ResizeColumn();
    chkNTFSAbzweigungspunkte->setChecked(setup.Search.SkipJunctions);
    SetCheckValue(chkKeineDuplikateImGleichenQuellordnerSuchen, setup.Search.DifferentSourceFoldersOnly);
}

void SourceFolderPage::storeSetup(SetupSettings& setup) const
{
    // The rows are written in grid order, unchecked ones and drives included, and replace the
    // former list as a whole.
    setup.SourceFolders = m_model->rows();
    setup.Search.SkipJunctions = chkNTFSAbzweigungspunkte->isChecked();
    setup.Search.DifferentSourceFoldersOnly = int16_t(CheckValue(chkKeineDuplikateImGleichenQuellordnerSuchen));
}
