/*
 * Builds the main window around its option pages, takes it through start-up, carries out its
 * commands and ends the program when it closes. The constructor creates the pages and then calls
 * Form_Load, which fills them and loads the settings; the first show queues Form_Activate, which
 * sets the window state and runs the command line. m_currentPage selects the page, and
 * ShowProperty brings it into the container and marks its command. Closing saves first and then
 * calls EndProgram, which is told through m_bQuorileNeuStarten whether to restart.
 */
#include "setup/frmMain.h"

#include "controls/kxCommon/OleColor.h"
#include "controls/kxScrollContainer/ScrollContainer.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/ui/ProgramIcons.h"
#include "core/ui/z_Internet.h"
#include "core/ui/z_TranslateForm.h"
#include "core/z_HtmlHelp.h"
#include "core/z_INI.h"
#include "core/z_Translate.h"
#include "dialogs/frmInfo.h"
#include "kit/ui/CommandBars.h"
#include "platform/z_Filesystem.h"
#include "process/modMain_Startup.h"
#include "setup/FileFilterPage.h"
#include "setup/FolderFilterPage.h"
#include "setup/OptionsPage.h"
#include "setup/PreviewListsPage.h"
#include "setup/ProfilesPage.h"
#include "setup/SavedResultsPage.h"
#include "setup/SearchCriteriaPage.h"
#include "setup/SearchOptionsPage.h"
#include "setup/SourceFolderPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>

namespace {

constexpr char Module[] = "frmMain";

// An editor open inside a list or grid: it keeps Esc for itself.
bool IsInPlaceEditor(const QWidget* widget)
{
    for (const QWidget* inner = widget; inner && inner->parentWidget(); inner = inner->parentWidget()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(inner->parentWidget());
        if (view && view->viewport() == inner)
            return inner != widget;
    }
    return false;
}

}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent),
      cbrMenu(new CommandBars(this)),
      scMain(new ScrollContainer),
      m_sourceFolderPage(new SourceFolderPage(this)),
      m_optionsPage(new OptionsPage(this)),
      m_searchOptionsPage(new SearchOptionsPage(this)),
      m_searchCriteriaPage(new SearchCriteriaPage(this))
{
    setObjectName(QString::fromLatin1(Module));
    // Qt deletes the window once its close is accepted, so it must be created with new and
    // pointers to it end there.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcons::AppIcon());
    cbrMenu->setObjectName(QStringLiteral("cbrMenu"));
    scMain->setObjectName(QStringLiteral("scMain"));
    scMain->SetBorderStyle(ScrollContainer::None);
    scMain->SetAppearance(ScrollContainer::Flat);
    scMain->SetBackColor(OleColors::ButtonFace);
    cbrMenu->setClientWidget(scMain);
    connect(scMain, &ScrollContainer::Resize, this, &frmMain::scMain_Resize);
    connect(cbrMenu, &CommandBars::executed, this, &frmMain::cbrMenu_Execute);

    // The position in this array is the page number that ShowProperty looks up, so the order must
    // match the page constants: source folders at 0, file filters at 3.
    picOptionen = {m_sourceFolderPage,         m_optionsPage,              m_searchOptionsPage,
                   new FileFilterPage(this),   new FolderFilterPage(this), new PreviewListsPage(this),
                   new SavedResultsPage(this), m_searchCriteriaPage,       new ProfilesPage(this)};
    m_searchCriteriaPage->setSearchOptions(m_searchOptionsPage);
    m_searchCriteriaPage->chkSuchKriterien_Click(CriterionModified);
    connect(m_sourceFolderPage, &SourceFolderPage::folderFilterRequested, this, [this](const QString& startFolder) {
        // The filter page is brought up before the folder chooser starts, so the user returns to
        // the page that holds the new filters.
        m_currentPage = PageFolderFilter;
        ShowProperty();
        FilterAuswählenOrdner(startFolder);
    });
    Init_Keys();
    // Installed on the application, so it also sees keys sent to list editors that are created
    // later. The destructor removes it.
    qApp->installEventFilter(this);
    MainWindow::Register(this);
    // Comes last because it works on the pages, the container and the connections made above.
    Form_Load();
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    MainWindow::Unregister(this);
}

void frmMain::Form_Load()
{
    ZxTrap("Form_Load", Module, [&] {
        m_activated = false;
        m_bQuorileNeuStarten = false;
        z_Translate::TranslateForm(this, -1, -1);
        Init_App_Title();
        Init_Controls();
        // The grid is set up first, then drives and special folders go in, then the settings are
        // loaded. Ordner_SortList runs after all of them, so that it orders the complete list.
        Init_Listview_Ordner();
        Ordner_LaufwerkeEinlesen();
        Ordner_SpecialFoldersAdden();
        EinstellungenLaden(Process().SettingsFilePath, false, true);
        Ordner_SortList();
        Init_Dateivorschau();
        Init_CommandBars();
        Init_Toolbar_Drives();
        Init_SearchResults();
        Init_ProfileList();
        // Needs the command bars in place, since it marks the current page's item there; an item
        // that is not found is passed over.
        ShowProperty();
        LogfileDEL();
        Init_Fensterposition();
    });
}

void frmMain::Init_App_Title()
{
    ZxTrap("Init_App_Title", Module, [&] {
        AppTitleText = QStringLiteral("Zorvex ") + Process().VersionText + QStringLiteral(" (Portable Edition)");
        setWindowTitle(AppTitleText);
    });
}

void frmMain::Init_Controls()
{
    ZxTrap("Init_Controls", Module, [&] {
        for (OptionPageWidget* page : picOptionen)
            page->initControls();
        scMain->SetControledPictureBox(picOptionen[PageSourceFolders]);
    });
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Queued, so the activation runs from the event loop after this show event is done. Several
    // show events may queue it more than once; the test at the start of Form_Activate lets the
    // first one through.
    if (!m_activated)
        QMetaObject::invokeMethod(this, &frmMain::Form_Activate, Qt::QueuedConnection);
}

void frmMain::Form_Activate()
{
    if (m_activated)
        return;
    // Declared outside the trapped block so that it can also be handed to ZxTrap as a value.
    QString stored;
    ZxTrap(
        "Form_Activate", Module,
        [&] {
            // Set before the other steps, so a failure in one of them does not make a later show
            // run the activation again.
            m_activated = true;
            stored = z_INI::ProfileGetItem(QStringLiteral("Form"), QStringLiteral("MainWindowState"),
                                           QStringLiteral("0"), Process().SettingsFilePath);
            // A state that is no number or no window state counts as normal, so the command line
            // still runs.
            const int32_t state = StoredValue::wholeNumber(stored, 0);
            // A stored "2" maximises; other numbers, such as 0 or 1, clear both the minimised and
            // the maximised state, so the window does not start minimised.
            if (state == 2)
                setWindowState(windowState() | Qt::WindowMaximized);
            else
                setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
            for (OptionPageWidget* page : picOptionen)
                page->firstActivation();
            // Paints at once instead of waiting for the event loop, which the command line's work
            // may hold up.
            repaint();
            m_currentPage = PageSourceFolders;
            Init_Kommandozeile();
        },
        stored);
}

void frmMain::ShowProperty()
{
    ZxTrap("ShowProperty", Module, [&] {
        // at() throws for a number outside the array, and setCurrentPage does not check what it is
        // given.
        scMain->SetControledPictureBox(picOptionen.at(m_currentPage));
        scMain_Resize();
        // Every page's items are cleared first, since the previous page is not known here; then
        // the current page's item is checked.
        for (const OptionPageInfo& page : OptionPages())
            for (CommandControl* item : cbrMenu->findControls(page.CommandId))
                item->setChecked(false);
        if (CommandControl* item = cbrMenu->findControl(OptionPageOf(m_currentPage).CommandId))
            item->setChecked(true);
    });
}

void frmMain::cbrMenu_Execute(CommandControl* control)
{
    const int id = control->id();
    // Kept to tell at the end whether the command moved to another page.
    const uint8_t before = m_currentPage;
    ZxTrap(
        "cbrMenu_Execute", Module,
        [&] {
            if (id == CmdQuit) {
                close();
                return;
            }
            // A negative result means the command belongs to no page and m_currentPage stays. A
            // page command such as CmdFileFilter sets the number here and then falls to the
            // default case below.
            const int page = OptionPageOfCommand(id);
            if (page >= 0)
                m_currentPage = uint8_t(page);
            switch (id) {
            case CmdStart: Start(); break;
            case CmdLog: LogAnzeigen(); break;
            case CmdDeleteLog: LogLöschen(); break;
            case CmdHelp: ShowHelp(); break;
            case CmdInfo: {
                frmInfo about;
                about.exec();
                break;
            }
            case CmdDonate: {
                QString address = InfoTexts::DonationWebAddress(Process().LanguageId);
                z_Internet::StartURL(address);
                break;
            }
            case CmdGerman: ChangeLanguage(z_Translate::LangGerman); break;
            case CmdEnglish: ChangeLanguage(z_Translate::LangEnglish); break;
            case CmdDutch: ChangeLanguage(z_Translate::LangDutch); break;
            case CmdItalian: ChangeLanguage(z_Translate::LangItalian); break;
            case CmdSwedish: ChangeLanguage(z_Translate::LangSwedish); break;
            default: break;
            }
            // Choosing the page already shown changes nothing, so the container is not set again.
            if (m_currentPage != before)
                ShowProperty();
        },
        m_currentPage, before, id);
}

void frmMain::HilfeAnzeigen()
{
    ZxTrap("HilfeAnzeigen", Module, [&] {
        const QString topic = QString::fromLatin1(OptionPageOf(m_currentPage).HelpTopic);
        // On a page without a help topic, F1 does nothing.
        if (!topic.isEmpty())
            z_HtmlHelp::ZeigeHelpTopic(topic);
    });
}

void frmMain::ShowHelp()
{
    ZxTrap("ShowHelp", Module, [&] { z_HtmlHelp::ZeigeHelpTopic(QStringLiteral("index.htm")); },
           Process().LanguageId);
}

void frmMain::Init_Keys()
{
    // The window's keys work wherever the focus is in it (the form previews them), but not while
    // a popup is open, and Esc not while an editor in a list has the key.
    const auto bind = [this](const QKeySequence& key, auto handler) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    bind(QKeySequence(Qt::Key_Escape), [this] {
        ZxTrap("Form_KeyDown", Module, [&] { close(); });
    });
    bind(QKeySequence(Qt::Key_F1), [this] { HilfeAnzeigen(); });
    // Qt matches modifiers exactly, so the combinations with Shift need shortcuts of their own: R
    // hides the donate item and B shows it, each with or without Shift.
    for (const auto modifiers : {Qt::CTRL | Qt::ALT, Qt::CTRL | Qt::ALT | Qt::SHIFT}) {
        bind(QKeySequence(modifiers | Qt::Key_R), [this] { SetDonateVisible(false); });
        bind(QKeySequence(modifiers | Qt::Key_B), [this] { SetDonateVisible(true); });
    }
}

void frmMain::SetDonateVisible(bool visible)
{
    ZxTrap("Form_KeyDown", Module, [&] {
        if (CommandControl* donate = cbrMenu->findControl(CmdDonate))
            donate->setVisible(visible);
        // The stored value is the reverse of the argument: visible writes "0", hidden writes "1".
        // It is written even when the bar has no such item.
        z_INI::ProfileSetItem(QStringLiteral("Donate"), QStringLiteral("DontShowButton"),
                              visible ? QStringLiteral("0") : QStringLiteral("1"), Process().SettingsFilePath);
    });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it delivers Esc
    // to the editor as an ordinary key press, so the edit is cancelled and the window's Esc
    // shortcut does not fire.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sees the widgets of all windows, so those of dialogs are left out by the
        // window test.
        if (widget && widget->window() == this && IsInPlaceEditor(widget))
            event->accept();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::ChangeLanguage(uint8_t languageId)
{
    ZxTrap("ChangeLanguage", Module, [&] {
        modMain::StoreSettings(QStringLiteral("Allgemein"), QStringLiteral("Lang"), QString::number(languageId));
        // Must be set before close(), which runs closeEvent and with it Form_Unload, where the
        // flag is read.
        m_bQuorileNeuStarten = true;
        close();
    });
}

// Saving comes before Form_Unload because that ends the program. The close is accepted without
// asking the save steps for a result.
void frmMain::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload();
    event->accept();
    Form_Unload();
}

void frmMain::Form_QueryUnload()
{
    // Each step runs whatever the one before did: a failed placement costs no settings.
    ZxTrap("Form_QueryUnload", Module, [&] { FensterpositionSpeichern(); });
    // The returned success is not looked at, so the window closes even when the settings were not
    // written.
    ZxTrap("Form_QueryUnload", Module, [&] { EinstellungenSpeichern(Process().SettingsFilePath); });
    // The lines logged since the last result window closed belong in the program log as well.
    SaveTmpLog();
}

void frmMain::Form_Unload()
{
    // The flag is true after ChangeLanguage, so the program starts again in the new language;
    // Form_Load had set it to false.
    modMain::EndProgram(m_bQuorileNeuStarten);
}
