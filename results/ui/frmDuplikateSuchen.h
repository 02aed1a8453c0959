#pragma once

#include "commands/ResultCommandBars.h"
#include "kit/TreeGridStore.h"
#include "results/ResultRows.h"
#include "results/ui/ResultGridHost.h"
#include "search/SearchParameters.h"
#include "search/SearchTypes.h"

#include <QMainWindow>
#include <memory>

class CommandBars;
class CommandControl;
class ResultGrid;

// The result window: the grid of duplicate groups with its command bars and status bar. It owns
// the rows, the search's parameters and statistics, and is the grid's host.
class frmDuplikateSuchen : public QMainWindow, public ResultGridHost {
    Q_OBJECT
public:
    explicit frmDuplikateSuchen(QWidget* parent = nullptr);
    ~frmDuplikateSuchen() override;

    // The command bars of the window (menu bar, tool bars, context menus, status bar).
    CommandBars* cbrMain;
    // The grid tvwPL with its procedures; the window's central widget.
    ResultGrid* resultGrid() const { return m_resultGrid; }
    ResultRows& rows() { return m_rows; }
    TreeGridStore& store() { return m_store; }
    SearchParameters& parameters() { return m_parameters; }
    SearchStatistics& statistics() { return m_statistics; }

    // A long operation runs (busy mode).
    bool m_Busy = false;

    // The command surface on cbrMain (menus, tool bars, context menus, layout, icon size).
    std::unique_ptr<ResultCommandBars> commands;
    void Init_Commandbar() { commands->Init_Commandbar(); }
    void Toolbar_ChangeIconSize() { commands->Toolbar_ChangeIconSize(); }
    void Start_CreateSourceFolderMenu(int index, const QString& path) { commands->Start_CreateSourceFolderMenu(index, path); }
    // Every executed command arrives here: the dispatcher's seam.
    void cbrMain_Execute(CommandControl* control);

    // ResultGridHost
    void SetPaneText(int pane, const QString& text) override;
    void ShowProgress(int percent) override;
    void EnterBusyMode() override;
    void LeaveBusyMode() override;
    void CheckSizeUnitCommand(int32_t unit) override;
    void FitColumn(int column) override;
    bool Busy() const override { return m_Busy; }
    bool OpensSavedResult() const override { return m_opensSavedResult; }
    bool CommandChecked(int commandId) const override;
    void SetCommandChecked(int commandId, bool checked) override;
    void RefreshPreview() override;
    void File_Delete(bool recycle, bool second) override;
    void ShowContextMenu(int menuId) override;
    void Kontextmenu_Datei_ChangeVisible(bool visible) override;
    void ShellContextMenu(const QString& path) override;

private:
    TreeGridStore m_store;
    SearchParameters m_parameters;
    SearchStatistics m_statistics;
    ResultRows m_rows;
    ResultGrid* m_resultGrid;
    bool m_opensSavedResult = false;
};
