/*
 * Runs the result window from loading to closing. Form_Load builds the parts in order of
 * dependence, the first show event queues Form_Activate, and that loads a saved result or starts
 * the search. Command bar controls go to the dispatcher, which comes back to the window for
 * display, busy mode and titles. m_Busy and m_searchRunning hold off closing while work is under
 * way, and the close steps save the options before the rows are cleared. Grid, commands and
 * dispatcher share the one row model m_rows.
 */
#include "results/ui/frmDuplikateSuchen.h"

#include "core/MsgBox.h"
#include "core/RunState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_HtmlHelp.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/TreeGridView.h"
#include "persistence/SavedResultList.h"
#include "persistence/SavedSearchResult.h"
#include "platform/z_Filesystem.h"
#include "preview/PreviewPane.h"
#include "preview/ThumbnailGrid.h"
#include "results/ui/frmDuplikateSuchen_Preview.h"
#include "process/modProcess.h"
#include "results/ResultNavigation.h"
#include "results/ui/FileActionPanel.h"
#include "results/ui/ResultFileCommands.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/ResultWindowCommands.h"
#include "results/ui/ResultWindowPlacement.h"
#include "results/ui/SearchProgressPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QCheckBox>

using z_Translate::TL;

namespace {

constexpr char Module[] = "frmDuplikateSuchen";
const QString Optionen = QStringLiteral("Optionen");

// The default applies when the key is absent, and text that cannot be read as a boolean counts as
// off.
bool isSwitchOn(const QString& key, const char* defaultValue)
{
    return StoredValue::boolean(modMain::GetSettings(Optionen, key, QString::fromLatin1(defaultValue)), false);
}

}  // namespace

// The grid starts as null because it needs the search parameters, which Form_Load has yet to work
// out.
frmDuplikateSuchen::frmDuplikateSuchen(ResultWindowStart start, QWidget* parent)
    : QMainWindow(parent), cbrMain(new CommandBars(this)), splMain(new QSplitter(Qt::Horizontal)),
      picInfo(new SearchProgressPanel), picDelete(new FileActionPanel), m_start(std::move(start)),
      m_rows(m_store, *this, m_statistics.DuplicateFiles, m_statistics.DuplicateBytes), m_control(*this),
      m_resultGrid(nullptr)
{
    setObjectName(QStringLiteral("frmDuplikateSuchen"));
    // An accepted close also deletes the window, so it must be created with new, and plain
    // pointers to it are invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    cbrMain->setObjectName(QStringLiteral("cbrMain"));
    splMain->setObjectName(QStringLiteral("splMain"));
    Form_Load();
}

frmDuplikateSuchen::~frmDuplikateSuchen()
{
    // The application would otherwise go on offering events to this object while its members are
    // being destroyed.
    qApp->removeEventFilter(this);
}

void frmDuplikateSuchen::Form_Load()
{
    ZxTrap("Form_Load", Module, [&] {
        setWindowTitle(TL(3965, "Suchergebnis"));
        m_ExitAfterClose = false;
        // Has to come before the grid is built, since the grid and the row model both take their
        // settings from these parameters.
        m_parameters = Init_Variablen(m_start.Setup, m_scratch);
        m_rows.GroupMode = m_parameters.GroupMode;
        m_rows.FileRowSize = m_parameters.CellFlags.FileRowSize;

        // Built before the command bars' state object, which is handed the grid's bold setting
        // along with two values of the row model.
        m_resultGrid = new ResultGrid(m_rows, m_parameters, *this);
        m_resultGrid->setObjectName(QStringLiteral("ResultGrid"));
        commands = std::make_unique<ResultCommandBars>(
            *cbrMain, ResultCommandState{m_rows.m_SelectedColor, m_rows.m_SizeNumberFormat,
                                         m_resultGrid->m_ShowUserSelectedBold});
        connect(cbrMain, &CommandBars::executed, this, &frmDuplikateSuchen::cbrMain_Execute);
        m_filterPrompt = std::make_unique<InputBoxPrompt>(this);
        fileCommands = std::make_unique<ResultFileCommands>(this, m_rows, *this, *m_filterPrompt);
        splMain->addWidget(m_resultGrid);
        // The panels cover the splitter while they are shown.
        auto* client = new QWidget;
        auto* layout = new QGridLayout(client);
        layout->setContentsMargins(0, 1, 0, 0);
        layout->addWidget(splMain, 0, 0);
        // Both panels go into the same grid cell as the splitter and stay hidden until
        // DisableControls asks for one.
        for (ProgressPanel* panel : std::initializer_list<ProgressPanel*>{picInfo, picDelete}) {
            layout->addWidget(panel, 0, 0);
            panel->hide();
        }
        cbrMain->setClientWidget(client);
        connect(picInfo, &SearchProgressPanel::stopClicked, this,
                [this](int index) { SearchPanelButtons::cmdStop_Click(static_cast<int16_t>(index), m_control); });
        connect(picInfo, &SearchProgressPanel::lowPriorityClicked, this, [this] { chkAnwendungspriorität_Click(); });
        connect(picDelete, &FileActionPanel::cancelClicked, this, [] { SearchPanelButtons::cmdDeleteCancel_Click(); });

        Init_Commandbar();
        // The execute signal is already connected above, so until this line runs cbrMain_Execute
        // finds a null dispatcher and drops the control.
        dispatcher = std::make_unique<ResultWindowCommands>(*this);
        m_resultGrid->Init_DupGrid();
        ResultGrid::Init_StatusBar(*cbrMain->statusBar());
        m_rows.ShowDupCount();
        cbrMain->statusBar()->setPaneToolTip(4, TL(3675, "Dateianzahl: Ausgewählt \\ Gesamt"));
        cbrMain->statusBar()->setPaneToolTip(5, TL(3676, "Dateigröße: Ausgewählt \\ Gesamt"));
        Init_Vorschau();
        ResultWindowPlacement::Init_Fensterposition(*this);
        // The window sees keys before its controls.
        qApp->installEventFilter(this);
    });
}

void frmDuplikateSuchen::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The zero timer lets the show event finish before a search or load begins. Several show
    // events may queue several calls, and the test in Form_Activate lets only the first one
    // through.
    if (!m_Activated)
        QTimer::singleShot(0, this, &frmDuplikateSuchen::Form_Activate);
}

void frmDuplikateSuchen::Form_Activate()
{
    if (m_Activated)
        return;
    ZxTrap("Form_Activate", Module, [&] {
        m_resultGrid->m_LastSortColumn = 0;
        // Set before the load or search below, so a second queued call that arrives while they run
        // returns at once.
        m_Activated = true;
        ResultWindowPlacement::RestoreWindowState(*this);
        SetCommandChecked(110, isSwitchOn(QStringLiteral("LoeschenBestaetigen"), "1"));
        SetCommandChecked(111, isSwitchOn(QStringLiteral("HinweiseAnzeigen"), "1"));
        // A saved result takes precedence: folders given along with it are not searched.
        if (OpensSavedResult()) {
            SavedSearchResult& saved = dispatcher->savedResult();
            saved.ReportFileName = m_start.SavedResultFile;
            saved.Report_Laden();
        } else if (!m_start.Folders.empty()) {
            // A window opened with no folders has nothing to search (it shows rows given to it).
            const bool closeNow = Start();
            // The return skips expanding the groups and opening the preview in a window that is
            // already closing.
            if (closeNow) {
                close();
                return;
            }
            if (m_start.ExpandAllGroups) {
                ResultNavigation(m_rows).AufundZuklappen(true);
                m_resultGrid->Report_Resize_Columns(true);
            }
        }
        // The preview is off unless the stored switch says otherwise. It opens last, when the rows
        // are there.
        if (isSwitchOn(QStringLiteral("DateivorschauAktiv"), "0"))
            preview->Dateivorschau();
    });
}

// Installed on the application, so it sees the events of all its objects. Returning true swallows
// the key, returning false lets it go on to its target.
bool frmDuplikateSuchen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Key events also pass through objects that are no widgets, and through other windows such as
    // dialogs. Both are left alone, so Esc in a question box does not count as Esc here.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A held Esc is swallowed without setting the flag again. Other repeated keys go through, so
    // holding an arrow key still scrolls.
    if (key->isAutoRepeat())
        return key->key() == Qt::Key_Escape;
    if (type == QEvent::KeyPress) {
        if (key->key() == Qt::Key_F1) {
            z_HtmlHelp::ZeigeHelpTopic(QStringLiteral("searchresult.htm"));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // The press is only noted. The release acts, and clears the flag so that one press
            // leads to one action.
            m_escapePressed = true;
            return true;
        }
        return false;
    }
    if (key->key() != Qt::Key_Escape)
        return false;
    // The release of an Esc that closed a question box of this window arrives here without its press.
    if (std::exchange(m_escapePressed, false))
        ZxTrap("Form_KeyUp", Module, [] { SearchPanelButtons::EscapeReleased(); });
    // An Esc release is swallowed even when no press was noted, so no control of this window
    // reacts to it.
    return true;
}

void frmDuplikateSuchen::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void frmDuplikateSuchen::Form_QueryUnload(bool& cancel)
{
    // Closing is refused in both states, but only a busy window also asks for the search to be
    // cancelled. The user has to close again once the work has ended.
    if (m_Busy || m_searchRunning) {
        cancel = true;
        if (m_Busy)
            SearchPanelButtons::CancelSearch(m_control);
        return;
    }
    // A repeated close event is accepted without saving or reporting a second time.
    if (!m_closed)
        closeSteps();
}

void frmDuplikateSuchen::closeSteps()
{
    // Set before the steps, so a close event that arrives during them does not start them again.
    m_closed = true;
    // Whatever step fails, the user is not left with a process and no window.
    const auto handBack = qScopeGuard([this] {
        // Runs when the function is left, after the steps below. The callback is optional and
        // receives whether the program should exit as well.
        if (m_start.Closed)
            m_start.Closed(m_ExitAfterClose);
    });
    ZxTrap("Form_QueryUnload", Module, [&] {
        // Options are read from the commands, the grid and the row model, so they are written
        // while all three still hold their values.
        writeOptions();
        ResultWindowPlacement::FensterpositionSpeichern(*this);
        commands->ExchangeState(ResultCommandBars::Exchange::Save);
        m_resultGrid->tvwPL->setRedraw(true);
        m_store.clear();
        m_scratch.Remove();
    });
}

void frmDuplikateSuchen::writeOptions()
{
    // A switch goes into the file only when its command exists, so a window without a command
    // does not overwrite the user's choice.
    const auto storeSwitch = [this](int command, const char* key, const char* on) {
        // A missing command would read as unchecked through CommandChecked, and 0 would be stored,
        // hence the test for the control first.
        if (cbrMain->findControl(command) != nullptr)
            modMain::StoreSettings(Optionen, QString::fromLatin1(key),
                                   CommandChecked(command) ? QString::fromLatin1(on) : QStringLiteral("0"));
    };
    // The text for on differs by key, -1 here and 1 for the columns and the decimal format, while
    // off is 0 throughout.
    storeSwitch(110, "LoeschenBestaetigen", "-1");
    storeSwitch(111, "HinweiseAnzeigen", "-1");
    storeSwitch(1, "DateivorschauAktiv", "-1");
    storeSwitch(112, "ShowUserSelectedFilesBold", "-1");
    storeSwitch(113, "BigToolbarIcons", "-1");
    storeSwitch(114, "AutoColResize", "-1");
    modMain::StoreSettings(Optionen, QStringLiteral("Fontsize"),
                           QString::number(static_cast<int>(m_resultGrid->FontSize())));
    // Pairs a column's command with its settings key: with command 62 checked, ColumnDateM is
    // stored as 1. A new column command needs an entry here to be remembered.
    static constexpr std::pair<int, const char*> Columns[] = {
        {62, "ColumnDateM"},    {63, "ColumnDateC"},   {64, "ColumnAttr"}, {65, "ColumnOwner"},
        {66, "ColumnFilePath"}, {67, "ColumnZipPath"}, {68, "ColumnSize"}, {69, "ColumnHardlinks"}};
    for (const auto& [command, key] : Columns)
        storeSwitch(command, key, "1");
    modMain::StoreSettings(Optionen, QStringLiteral("SelectedFilesBackgroundColor"),
                           QString::number(m_rows.m_SelectedColor));
    modMain::StoreSettings(Optionen, QStringLiteral("FormatSize"), QString::number(m_rows.m_SizeUnit));
    storeSwitch(40, "FormatSizeDecimal", "1");
    // Stores the text of the control as it stands, not a checked state, which is why it does not
    // go through storeSwitch.
    if (const CommandControl* thumbnails = cbrMain->findControl(115))
        modMain::StoreSettings(Optionen, QStringLiteral("ThumbnailSize"), thumbnails->text());
}

// Starts busy mode; EnableControls is the counterpart. Both flags may be false, in which case no
// panel covers the list and progress shows in the status bar.
void frmDuplikateSuchen::DisableControls(bool showInfoPanel, bool showActionPanel)
{
    ZxTrap("DisableControls", Module, [&] {
        picInfo->showOverSplitter(showInfoPanel);
        picDelete->showOverSplitter(showActionPanel);
        splMain->setEnabled(false);
        // Keeps the list from repainting for each change during the work; EnableControls and the
        // close steps turn it on again.
        m_resultGrid->tvwPL->setRedraw(false);
        // The search panel has a progress bar of its own, so the one in the status bar is needed
        // only without it.
        if (!showInfoPanel)
            cbrMain->statusBar()->setProgressVisible(true);
        // Overwrites whatever state the previous run ended in. EnableControls does not reset it.
        RunState = RunRunning;
        m_Busy = true;
        cbrMain->setBusy(true);
    });
}

void frmDuplikateSuchen::EnableControls()
{
    ZxTrap("EnableControls", Module, [&] {
        splMain->setEnabled(true);
        // Set back before hiding, so the next run does not open with the old value.
        cbrMain->statusBar()->setProgressValue(0);
        cbrMain->statusBar()->setProgressVisible(false);
        m_resultGrid->tvwPL->setRedraw(true);
        m_Busy = false;
        picInfo->hide();
        picDelete->hide();
        cbrMain->setBusy(false);
    });
}

void frmDuplikateSuchen::SetAppTitle()
{
    ZxTrap("SetAppTitle", Module, [&] {
        // The dispatcher may not exist yet, and an empty name then leads to the caption built from
        // the search criteria.
        const QString savedAs = dispatcher ? dispatcher->savedResult().ReportFileName : QString();
        QString caption = m_start.AppTitleText;
        // The name of a saved result replaces the criteria, and a profile name is added after
        // either. A profile "Fotos" ends the title with " - Profil: Fotos" where the text is not
        // translated.
        if (!savedAs.isEmpty())
            caption += TL(3994, " - Suchergebnis '%1'", z_Filesystem::xGetFileNameWithoutExtension(savedAs));
        else
            caption += TL(3738, " - Suchergebnis '%1'", GetSearchDescription());
        if (!m_start.ProfileName.isEmpty())
            caption += QStringLiteral(" - ") + TL(4056, "Profil: %1", m_start.ProfileName);
        m_Caption = caption;
        setWindowTitle(caption);
    });
}

QString frmDuplikateSuchen::GetSearchDescription() const
{
    QStringList captions;
    // Only the value 1 counts as chosen. If the first and third criteria are set and captioned
    // "Name" and "Inhalt", the result is "Name + Inhalt"; with none set it is empty.
    for (int i = 0; i < SearchCriterionCount; ++i)
        if (m_parameters.Criteria[static_cast<size_t>(i)] == 1)
            captions << m_start.CriteriaCaptions[static_cast<size_t>(i)];
    return captions.join(QStringLiteral(" + "));
}

void frmDuplikateSuchen::chkAnwendungspriorität_Click()
{
    ZxTrap("chkAnwendungspriorität_Click", Module, [&] {
        // Reads the state from the box, since the connection drops the signal's argument.
        // Unchecking sets the value back to 0.
        modProcess::SetAppThreadPriority(picInfo->chkAnwendungspriorität->isChecked() ? -2 : 0);
    });
}

// NoRow leaves the current row and the highlights untouched, so a search without a hit does not
// lose the user's place.
void frmDuplikateSuchen::ShowRow(RowId row)
{
    if (row == NoRow)
        return;
    // Cleared first, so that the new row ends up as the only highlighted one. The preview is
    // refreshed after the current row has been set.
    m_store.setAllHighlighted(false);
    m_store.setCurrentRow(row);
    m_store.setHighlighted(row, true);
    RefreshPreview();
    m_resultGrid->Report_ShowFilePathAtStatusbar(row);
}

void frmDuplikateSuchen::SucheStarten(bool returnFocus)
{
    // Control 50 holds the search text. Without it or with an empty text the method leaves before
    // the wait cursor is set.
    CommandControl* edit = cbrMain->findControl(50);
    if (edit == nullptr || edit->text().isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so the one set above needs exactly one restore on each way
    // out. The focus returns to the edit box only if the caller asked for it.
    const auto restore = qScopeGuard([&] {
        if (returnFocus && edit->editBox())
            edit->editBox()->setFocus();
        QGuiApplication::restoreOverrideCursor();
    });
    const TreeGridView& grid = *m_resultGrid->tvwPL;
    ResultNavigation::FindColumns columns;
    // Only visible columns are searched, so a hit can be seen in the list. Column 3 also needs a
    // search that included zip or rar archives.
    columns.path = grid.columnVisible(2);
    columns.pathA = grid.columnVisible(3) && (m_parameters.ScanZip || m_parameters.ScanRar);
    ShowRow(ResultNavigation(m_rows).SucheStarten(edit->text(), columns));
}

bool frmDuplikateSuchen::WindowRunControl::ConfirmCancel()
{
    // Anything but Yes lets the search go on.
    return MsgBox::Show(TL(4125, "Soll die Suche abgebrochen werden?"), MsgBox::YesNo | MsgBox::Question,
                        m_window.m_start.AppTitleText)
           == MsgBox::Yes;
}

void frmDuplikateSuchen::WindowRunControl::Pause()
{
    m_window.picInfo->ShowPaused(true);
    // The base class holds here until the pause is over, so the button changes back only then.
    EventLoopRunControl::Pause();
    m_window.picInfo->ShowPaused(false);
}

// ResultGridHost

void frmDuplikateSuchen::SetPaneText(int pane, const QString& text)
{
    cbrMain->statusBar()->setPaneText(pane, text);
}

void frmDuplikateSuchen::ShowProgress(int percent)
{
    cbrMain->statusBar()->setProgressValue(percent);
}

void frmDuplikateSuchen::EnterBusyMode()
{
    // Tested before DisableControls sets the flag, so a nested call adds no second wait cursor.
    if (!m_Busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    DisableControls(false, false);
}

void frmDuplikateSuchen::LeaveBusyMode()
{
    // EnableControls clears the flag, so it is read beforehand. A call without busy mode then
    // leaves the cursor stack alone.
    const bool wasBusy = m_Busy;
    EnableControls();
    if (wasBusy)
        QGuiApplication::restoreOverrideCursor();
}

void frmDuplikateSuchen::CheckSizeUnitCommand(int32_t unit)
{
    // Behaves like a radio group: the command at 34 plus the unit is checked and the others are
    // cleared, so a unit of 2 checks command 36. A unit outside the range clears them all.
    for (int32_t other = SizeBytes; other <= SizeGB; ++other)
        SetCommandChecked(34 + other, other == unit);
}

void frmDuplikateSuchen::FitColumn(int column)
{
    m_resultGrid->tvwPL->fitColumn(column);
}

bool frmDuplikateSuchen::CommandChecked(int commandId) const
{
    // A command that does not exist counts as unchecked.
    const CommandControl* control = cbrMain->findControl(commandId);
    return control != nullptr && control->checked();
}

void frmDuplikateSuchen::SetCommandChecked(int commandId, bool checked)
{
    // One command can have several controls, so all of them are set to keep them alike. With none
    // the call does nothing.
    for (CommandControl* control : cbrMain->findControls(commandId))
        control->setChecked(checked);
}

void frmDuplikateSuchen::File_Delete(bool recycle, bool second)
{
    if (dispatcher)
        dispatcher->File_Delete(recycle, second);
}

void frmDuplikateSuchen::ShowContextMenu(int menuId)
{
    cbrMain->showContextMenu(menuId, QCursor::pos());
}

void frmDuplikateSuchen::Kontextmenu_Datei_ChangeVisible(bool visible)
{
    commands->Kontextmenu_Datei_ChangeVisible(visible);
}

void frmDuplikateSuchen::ShellContextMenu(const QString& path)
{
    // Does nothing until Form_Load has created the file commands.
    if (fileCommands)
        fileCommands->ShellContextMenu(this, path);
}

void frmDuplikateSuchen::cbrMain_Execute(CommandControl* control)
{
    if (dispatcher)
        dispatcher->cbrMain_Execute(control);
}
