// The result window's side of a search: the engine's objects for one run and the widgets it shows.
#include "results/ui/frmDuplikateSuchen.h"

#include "core/MsgBox.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "kit/ui/CommandBars.h"
#include "kit/ui/CommandStatusBar.h"
#include "core/DiskName.h"
#include "results/SearchResultRun.h"
#include "results/SearchResultSink.h"
#include "results/ui/ResultGrid.h"
#include "results/ui/SearchProgressPanel.h"
#include "search/ArchiveMembers.h"
#include "search/ContentComparer.h"
#include "search/RunSignals.h"
#include "search/SearchFilters.h"
#include "search/SearchLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

using z_Translate::TL;

// The widgets a search shows, as the window's steps of the run.
class frmDuplikateSuchen::SearchHooks : public SearchWindowHooks {
public:
    explicit SearchHooks(frmDuplikateSuchen& window) : w(window) {}

    void SetAppTitle() override { w.SetAppTitle(); }
    void RestoreTitle() override { w.setWindowTitle(w.m_Caption); }
    void DisableControls() override { w.DisableControls(true, false); }
    void EnableControls() override { w.EnableControls(); }
    QString GetSearchDescription() override { return w.GetSearchDescription(); }
    void SetLowPriority(bool low) override
    {
        w.picInfo->chkAnwendungspriorität->setChecked(low);
        w.chkAnwendungspriorität_Click();
    }
    void SetSkipButtonEnabled(bool enabled) override
    {
        w.picInfo->cmdStop[SearchPanelButtons::ButtonSkip]->setEnabled(enabled);
    }
    void Start_CreateSourceFolderMenu(int32_t index, const QString& path) override
    {
        w.Start_CreateSourceFolderMenu(index, path);
    }
    void ShowPanel(const SearchPanelTexts& texts) override
    {
        w.picInfo->ShowTexts(texts);
        w.setWindowTitle(texts.Prozent + QStringLiteral(" - ") + w.m_Caption);
    }
    void ShowSortMessage(const QString& text) override
    {
        w.picInfo->lblFehlermeldung->setText(text);
        w.SetPaneText(1, text);
        w.picInfo->lblFehlermeldung->repaint();
    }
    void Report_Resize_Columns() override { w.m_resultGrid->Report_Resize_Columns(false); }
    void ShowCurrentFolder(std::string_view folder) override
    {
        w.picInfo->lblAktuellerOrdner->setText(DiskName::forDisplay(DiskName::toText(folder)));
    }
    void ShowArchives(int64_t archives) override { w.picInfo->lblArchive->setText(QString::number(archives)); }
    void ShowStatus(const QString& text) override { w.SetPaneText(1, text); }

private:
    frmDuplikateSuchen& w;
};

namespace {

// The program's log; a line meant for the panel also goes into its message label.
class PanelLog : public ProtocolLog {
public:
    explicit PanelLog(QLabel& message) : m_message(message) {}
    void Log(const QString& text, bool isError, bool showInStatus) override
    {
        ProtocolLog::Log(text, isError, showInStatus);
        if (showInStatus)
            m_message.setText(text);
    }

private:
    QLabel& m_message;
};

}  // namespace

bool frmDuplikateSuchen::Start()
{
    // One search per window; the window stays while it runs.
    if (m_searchRunning || m_Busy)
        return false;
    m_searchRunning = true;
    const auto done = qScopeGuard([this] {
        m_searchRunning = false;
        if (m_Busy)
            EnableControls();
    });
    const FilterSet filters = Init_FilterOptionen(m_start.Setup, [this] {
        return MsgBox::Show(TL(3679, "Sollen die Datei- und Ordnerfilter bei der Suche verwendet werden?"),
                            MsgBox::YesNo | MsgBox::Question, m_start.AppTitleText)
               == MsgBox::Yes;
    });
    SearchHooks hooks(*this);
    PanelLog log(*picInfo->lblFehlermeldung);
    ContentComparer comparer(m_parameters.CompareBufferSizes, m_parameters.EndBlockSize, m_control, log, *picInfo);
    SearchResultSink sink(m_rows);
    SearchRun search(m_parameters, filters, m_statistics, m_control, hooks, sink, comparer, log);
    ArchiveMembers archives(m_parameters, m_scratch, search.walk(), m_statistics, m_control, *picInfo, log);
    archives.SetFileReceiver(search.memberReceiver());
    search.walk().SetArchiveLister(&archives);
    SearchResultRun run(search, m_rows, hooks, m_control, m_parameters, m_statistics);
    const CancelOnSignals cancelOnSignals;
    const bool close = run.Start(m_start.Folders, m_start.Setup.LowPriority);
    // SIGINT, SIGTERM or SIGHUP ended the run: the archive copies go, then the process ends as asked.
    if (cancelOnSignals.Caught() != 0) {
        m_scratch.Remove();
        cancelOnSignals.Reraise();
    }
    return close;
}

void frmDuplikateSuchen::Start_CreateSourceFolderMenu(int32_t index, const QString& path)
{
    ZxTrap("Start_CreateSourceFolderMenu", "frmDuplikateSuchen", [&] {
        commands->Start_CreateSourceFolderMenu(index, path);
        if (index >= SourceFolderList.size())
            SourceFolderList.resize(index + 1);
        SourceFolderList[index] = path;
    }, index);
}
