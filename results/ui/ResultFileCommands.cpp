/*
 * Runs the commands that act on one chosen file or on two highlighted ones. Most of them ask
 * chosenFileRow for the row, turn it into a path and hand that to the desktop; without a file row
 * they do nothing. Archive members need care throughout: the desktop gets the archive, while the
 * name filter uses the member's own name. The context menu is built for a path and carries its own
 * copy of it.
 */
#include "results/ui/ResultFileCommands.h"

#include "core/MainWindowHooks.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_MainInit.h"
#include "core/z_Translate.h"
#include "persistence/SavedResultList.h"
#include "platform/DesktopApplications.h"
#include "platform/ProgramTemplate.h"
#include "platform/z_Filesystem.h"
#include "platform/ui/DesktopServices.h"
#include "platform/ui/z_FilesystemDesktop.h"
#include "results/ResultRows.h"
#include "results/ui/ResultGridHost.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeDatabase>

using z_Translate::TL;

namespace {

// Level of the files: they lie below a group, which lies below the root row.
constexpr int FileRowLevel = 2;
const char* const Module = "frmDuplikateSuchen";

}  // namespace

ResultFileCommands::ResultFileCommands(QWidget* window, ResultRows& rows, ResultGridHost& host, TextPrompt& prompt)
    : m_window(window), m_rows(rows), m_host(host), m_prompt(prompt)
{
}

// The level is asked only for a real row. A group or root row gives NoRow too, so a command
// started there ends quietly.
RowId ResultFileCommands::chosenFileRow() const
{
    const RowId row = m_rows.ActingRow();
    return row != NoRow && m_rows.Grid().level(row) == FileRowLevel ? row : NoRow;
}

// Reads the cell that SearchResultSink::AddFile fills for each file row.
bool ResultFileCommands::isArchiveMember(RowId row) const
{
    return m_rows.Grid().cellInt(row, m_rows.Keys().archiv) > 0;
}

QString ResultFileCommands::desktopPath(RowId row) const
{
    return isArchiveMember(row) ? m_rows.File_GetPathOnlyFromNode(row) : m_rows.File_GetPathFromNode(row);
}

void ResultFileCommands::File_Open()
{
    ZxTrap("File_Open", Module, [&] {
        if (const RowId row = chosenFileRow(); row != NoRow)
            z_Filesystem::xOpenFile(desktopPath(row), QString(), false);
    });
}

void ResultFileCommands::File_Show_Properties()
{
    ZxTrap("File_Show_Properties", Module, [&] {
        if (const RowId row = chosenFileRow(); row != NoRow)
            z_Filesystem::xShowFileAttributesWide(desktopPath(row), m_window);
    });
}

void ResultFileCommands::File_OpenFolderWithExplorer()
{
    ZxTrap("File_OpenFolderWithExplorer", Module, [&] {
        const RowId row = chosenFileRow();
        if (row == NoRow)
            return;
        const QString path = desktopPath(row);
        if (z_Filesystem::xExistFolder_W(path))
            z_Filesystem::xShowInExplorer(path);
    });
}

void ResultFileCommands::File_AddFilerFilter()
{
    ZxTrap("File_AddFilerFilter", Module, [&] {
        // The proposal is the bare file name. It comes from the row's own path and not from
        // desktopPath, so for an archive member it is the member's name and not the archive's.
        if (const RowId row = chosenFileRow(); row != NoRow)
            addFilter(TL(3701, u"Folgende Datei zum Dateifilter hinzufügen?"_qs),
                      z_Filesystem::xGetFileName(m_rows.File_GetPathFromNode(row)), &MainWindowHooks::FilterHinzufügen);
    });
}

void ResultFileCommands::File_AddFolderFilter()
{
    ZxTrap("File_AddFolderFilter", Module, [&] {
        const RowId row = chosenFileRow();
        if (row == NoRow)
            return;
        const QString path = m_rows.File_GetPathFromNode(row);
        // For "/a/b/c.txt" the last slash is at 4, which leaves "/a/b". Without a slash
        // lastIndexOf gives -1, and left() would return the whole text for a negative length,
        // hence the lower bound of 0, which proposes an empty text. For an archive member the
        // archive's path is proposed.
        addFilter(TL(3702, u"Folgenden Pfad zum Ordnerfilter hinzufügen?"_qs),
                  isArchiveMember(row) ? m_rows.File_GetPathOnlyFromNode(row)
                                       : path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 0)),
                  &MainWindowHooks::FilterHinzufügenOrdner);
    });
}

// The caller chooses the target list through the member pointer. Without a main window the
// question is not even asked, as the answer would have nowhere to go; a cancelled or empty answer
// changes nothing.
void ResultFileCommands::addFilter(const QString& prompt, const QString& proposal,
                                   void (MainWindowHooks::*add)(QString&))
{
    MainWindowHooks* main = MainWindow::Hooks();
    if (!main)
        return;
    const std::optional<QString> answer = m_prompt.AskText(prompt, proposal);
    if (!answer || answer->isEmpty())
        return;
    // The hook takes a modifiable reference and the answer is const, so it gets a local copy; what
    // it changes there is dropped.
    QString filter = *answer;
    (main->*add)(filter);
}

void ResultFileCommands::LogAnzeigen()
{
    z_Filesystem::xOpenFile(InDataFolder(Process().TmpLogName), QString(), false);
}

bool ResultFileCommands::GetWordObject(const QString&, const QString&)
{
    return false;
}

// Without a main window both settings are passed on as empty texts.
void ResultFileCommands::Dateien_Vergleichen()
{
    const MainWindowHooks* main = MainWindow::Hooks();
    Dateien_Vergleichen(main ? main->compareProgram() : QString(), main ? main->compareInWord() : QString());
}

// First reduces the highlighting to real files, then needs exactly two of them. The reduction
// stays in the grid even when the comparison does not go ahead.
void ResultFileCommands::Dateien_Vergleichen(const QString& compareTemplate, const QString& wordExtensions)
{
    QStringList started;
    ZxTrap("Dateien_Vergleichen", Module, [&] {
        TreeGridStore& grid = m_rows.Grid();
        // Goes from the end because clearing a highlight shortens the list being walked: with
        // entries 0 to 2, removing entry 1 leaves entry 0 where it was. Testing before the
        // decrement also lets an empty list pass without an index below zero.
        for (uint32_t i = grid.highlightedCount(); i-- > 0;) {
            const RowId row = grid.highlightedAt(i);
            // Groups and the root are no files, and a member inside an archive has no path of its
            // own that an outside program could open.
            if (grid.level(row) != FileRowLevel || isArchiveMember(row))
                grid.setHighlighted(row, false);
        }
        // Counted after the clean-up, so two files and a group heading highlighted together are
        // accepted.
        if (grid.highlightedCount() != 2) {
            MsgBox::Show(TL(4047, u"Es sind mehr als zwei oder nicht genügend Dateien markiert."_qs), MsgBox::Information);
            return;
        }
        const QString first = m_rows.File_GetPathFromNode(grid.highlightedAt(0));
        const QString second = m_rows.File_GetPathFromNode(grid.highlightedAt(1));
        // The answer is false for every extension, so each pair goes on to the outside program.
        GetWordObject(z_Filesystem::xGetExtension(first), wordExtensions);
        const std::optional<ProgramCall> call = ProgramTemplate::CompareCall(compareTemplate, first, second);
        if (!call)
            return;
        started = QStringList{call->Program} + call->Arguments;
        // A program that cannot be started is reported with its name; a template that yields no
        // call has already ended the command without a message.
        if (!Desktop().StartDetached(call->Program, call->Arguments))
            throw ZxError(2, QString(), TL(4805, u"Das Programm '%1' konnte nicht gestartet werden."_qs, call->Program));
    }, compareTemplate, started.join(u' '));
}

void ResultFileCommands::File_ShowExplorerContextMenu()
{
    if (const RowId row = chosenFileRow(); row != NoRow)
        ShellContextMenu(m_window, desktopPath(row));
}

void ResultFileCommands::ShellContextMenu(QWidget*, const QString& path)
{
    // Read before the file is looked up, so the menu opens where the pointer was at the call even
    // if it moves meanwhile.
    const QPoint at = QCursor::pos();
    if (path.isEmpty())
        return;
    if (!z_Filesystem::xExistFile_W(path)) {
        QString line = u"ShellContextMenu: "_qs + TL(3862, u"Der Ordner '%1' konnte nicht gefunden werden!"_qs, path);
        z_MainInit::LogDebug(line);
        return;
    }
    QMenu* menu = BuildContextMenu(path, m_window);
    // exec returns only once the menu has closed, so the menu can be deleted right after it.
    menu->exec(at);
    delete menu;
}

// The caller gets the menu and deletes it or leaves that to the parent. The actions capture the
// path by value, so they stay valid after this call returns, but two of them also use this object,
// which must outlive the menu.
QMenu* ResultFileCommands::BuildContextMenu(const QString& path, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"mnuDatei"_qs);
    menu->addAction(TL(3543, u"Öffnen"_qs), [path] { z_Filesystem::xOpenFile(path, QString(), false); });
    QMenu* openWith = menu->addMenu(TL(4901, u"Öffnen mit"_qs));
    openWith->setObjectName(u"mnuOpenWith"_qs);
    // The applications offered depend on the file's MIME type.
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    for (const DesktopApplications::Entry& app :
         DesktopApplications::ApplicationsFor(type, DesktopApplications::XdgFolders::FromEnvironment())) {
        // The entry is copied into the action because the list it comes from is gone after the
        // loop. The launch call is worked out only when the action is triggered.
        QAction* action = openWith->addAction(QIcon::fromTheme(app.Icon), app.Name, [app, path] {
            if (const std::optional<ProgramCall> call = DesktopApplications::LaunchCall(app, path))
                Desktop().StartDetached(call->Program, call->Arguments);
        });
        action->setData(app.Id);
    }
    // With no matching application the submenu holds just the entry for another program, with no
    // line above it.
    if (!openWith->isEmpty())
        openWith->addSeparator();
    openWith->addAction(TL(4804, u"Anderes Programm..."_qs), [path] { z_Filesystem::xOpenFile(path, QString(), true); });
    menu->addSeparator();
    menu->addAction(TL(4800, u"Im Dateimanager anzeigen"_qs), [path] { z_Filesystem::xShowInExplorer(path); });
    menu->addAction(TL(4802, u"Pfad kopieren"_qs), [path] { QGuiApplication::clipboard()->setText(path); });
    // The trash command deletes the highlighted rows: offered only while that is this one file.
    QAction* trash = menu->addAction(TL(4803, u"In den Papierkorb"_qs), [this] { m_host.File_Delete(true, false); });
    trash->setEnabled(m_rows.Grid().highlightedCount() <= 1);
    menu->addSeparator();
    menu->addAction(TL(4801, u"Eigenschaften"_qs), [this, path] { z_Filesystem::xShowFileAttributesWide(path, m_window); });
    return menu;
}
