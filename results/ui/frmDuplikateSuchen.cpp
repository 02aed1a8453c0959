#include "results/ui/frmDuplikateSuchen.h"

#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandStatusBar.h"
#include "kit/ui/TreeGridView.h"
#include "results/ui/ResultGrid.h"

#include <QCursor>
#include <QGuiApplication>

frmDuplikateSuchen::frmDuplikateSuchen(QWidget* parent)
    : QMainWindow(parent), cbrMain(new CommandBars(this)),
      m_rows(m_store, *this, m_statistics.DuplicateFiles, m_statistics.DuplicateBytes),
      m_resultGrid(new ResultGrid(m_rows, m_parameters, *this, this))
{
    setObjectName(QStringLiteral("frmDuplikateSuchen"));
    cbrMain->setObjectName(QStringLiteral("cbrMain"));
    m_resultGrid->setObjectName(QStringLiteral("ResultGrid"));
    cbrMain->setClientWidget(m_resultGrid);
    commands = std::make_unique<ResultCommandBars>(
        *cbrMain, ResultCommandState{m_rows.m_SelectedColor, m_rows.m_SizeNumberFormat, m_resultGrid->m_ShowUserSelectedBold});
    connect(cbrMain, &CommandBars::executed, this, &frmDuplikateSuchen::cbrMain_Execute);
    Init_Commandbar();
    ResultGrid::Init_StatusBar(*cbrMain->statusBar());
}

frmDuplikateSuchen::~frmDuplikateSuchen() = default;

void frmDuplikateSuchen::SetPaneText(int pane, const QString& text)
{
    cbrMain->statusBar()->setPaneText(pane, text);
}

void frmDuplikateSuchen::ShowProgress(int percent)
{
    CommandStatusBar* bar = cbrMain->statusBar();
    bar->setProgressVisible(percent > 0);
    bar->setProgressValue(percent);
}

void frmDuplikateSuchen::EnterBusyMode()
{
    m_Busy = true;
    cbrMain->setBusy(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void frmDuplikateSuchen::LeaveBusyMode()
{
    QGuiApplication::restoreOverrideCursor();
    cbrMain->setBusy(false);
    m_Busy = false;
}

void frmDuplikateSuchen::CheckSizeUnitCommand(int32_t unit)
{
    for (int32_t other = SizeBytes; other <= SizeGB; ++other)
        SetCommandChecked(34 + other, other == unit);
}

void frmDuplikateSuchen::FitColumn(int column)
{
    m_resultGrid->tvwPL->fitColumn(column);
}

bool frmDuplikateSuchen::CommandChecked(int commandId) const
{
    const CommandControl* control = cbrMain->findControl(commandId);
    return control != nullptr && control->checked();
}

void frmDuplikateSuchen::SetCommandChecked(int commandId, bool checked)
{
    for (CommandControl* control : cbrMain->findControls(commandId))
        control->setChecked(checked);
}

void frmDuplikateSuchen::RefreshPreview() {}

void frmDuplikateSuchen::File_Delete(bool, bool) {}

void frmDuplikateSuchen::ShowContextMenu(int menuId)
{
    cbrMain->showContextMenu(menuId, QCursor::pos());
}

void frmDuplikateSuchen::Kontextmenu_Datei_ChangeVisible(bool visible)
{
    commands->Kontextmenu_Datei_ChangeVisible(visible);
}

void frmDuplikateSuchen::ShellContextMenu(const QString&) {}

void frmDuplikateSuchen::cbrMain_Execute(CommandControl*) {}
