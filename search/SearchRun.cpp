#include "search/SearchRun.h"

#include "core/RunState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_Filesystem.h"
#include "platform/z_FilesystemShell.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"
#include "search/SearchParameters.h"

#include <cmath>

SearchRun::SearchRun(SearchParameters& parameters, const FilterSet& filters, SearchStatistics& statistics,
                     RunControl& control, SearchRunWindow& window, ResultSink& sink, ContentReader& reader,
                     SearchLog& log)
    : m_parameters(parameters), m_statistics(statistics), m_control(control), m_window(window),
      m_sink(sink), m_reader(reader), m_log(log), m_walk(parameters, filters, statistics, control, window, log)
{
    m_walk.SetFileReceiver(FileReceiver());
}

FolderWalk::FileReceiver SearchRun::FileReceiver()
{
    return [this](const CandidateFile& file) { return m_grouping->GetFiles_CheckFile(file); };
}

QString SearchRun::DurationText(int64_t seconds)
{
    const int64_t s = std::max<int64_t>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

bool SearchRun::Start(const std::vector<SourceFolderChoice>& folders, bool lowPriority)
{
    return ZxTrap("Start", "frmDuplikateSuchen", [&] { return Run(folders, lowPriority); },
                  m_statistics.StartTime, m_statistics.DuplicateFiles, m_statistics.FilesChecked,
                  m_statistics.FoldersChecked, RunState, static_cast<int32_t>(folders.size()));
}

bool SearchRun::Run(const std::vector<SourceFolderChoice>& folders, bool lowPriority)
{
    const double runStart = z_API_Helper_Functions::NowAsDouble();
    m_statistics.DuplicateFiles = 0;
    m_statistics.FilesChecked = 0;
    m_statistics.FoldersChecked = 0;
    RunState = RunRunning;
    m_walk.LastProgressTick = 0;
    m_sourceFolders.clear();

    m_window.SetAppTitle();
    SearchPanelTexts panel;
    panel.Percent = 0;
    panel.Prozent = QString::number(m_statistics.FilesChecked * 100 / (m_statistics.FilesTotal + 1))
                    + QStringLiteral(" %");
    panel.Dauer = QStringLiteral("0:00:00");
    panel.Gesamt = QString::number(m_statistics.FilesChecked) + u'\\' + QString::number(m_statistics.FilesTotal);
    panel.Dups = QStringLiteral("0");
    panel.Gruppen = QStringLiteral("0");
    m_window.ShowPanel(panel);

    BuildSourceFolderList(folders);
    if (m_sourceFolders.size() == 1)
        m_parameters.DifferentSourceFoldersOnly = 0;

    m_control.RefreshNow();
    m_window.DisableControls();
    m_statistics.StartTime = z_API_Helper_Functions::NowAsDouble();
    Log(QString(90, u'-'));
    Log(z_Translate::TL(3682, QStringLiteral("START: %1"), m_window.GetSearchDescription()));
    if (lowPriority)
        m_window.SetLowPriority(true);

    bool closeWindow = false;
    if (CountAll()) {
        const int64_t countedTotal = m_statistics.FilesTotal;
        m_grouping.emplace(m_parameters, m_reader, m_sink, m_log, m_statistics);
        m_grouping->Reserve(static_cast<size_t>(countedTotal));
        m_walk.LastProgressTick = 0;
        m_window.Report_Create_Root_Node();
        m_window.SetSkipButtonEnabled(m_parameters.Has(CriterionContent));

        WalkAll();

        m_window.SetSkipButtonEnabled(false);
        LogSourceFolderTotals();
        const int64_t removed = m_parameters.DifferentSourceFoldersOnly == 1 ? RemoveSingleFolderGroups() : 0;
        const int64_t groupsKept = static_cast<int64_t>(m_grouping->Groups().size()) - removed;
        m_grouping->ReleaseCandidates();
        m_window.ApplySavedSizeUnit();
        Sort();
        m_window.ExpandRoot();
        m_window.EnableControls();
        m_window.ShowDupCount();
        m_window.Report_Resize_Columns();
        Summarise(runStart, countedTotal, groupsKept, closeWindow);
    } else {
        closeWindow = true;
    }

    m_window.SetLowPriority(false);
    m_window.RestoreTitle();
    return closeWindow;
}

void SearchRun::BuildSourceFolderList(const std::vector<SourceFolderChoice>& folders)
{
    for (const SourceFolderChoice& row : folders) {
        if (!row.Checked)
            continue;
        const QString path = z_Filesystem::xRemoveBackslash(row.Path);
        if (z_Filesystem::xExistFolder_W(path)) {
            m_sourceFolders.push_back({path, static_cast<uint8_t>(row.IncludeSubfolders ? 1 : 0), 0, 0});
        } else {
            const QString message = z_Translate::TL(
                3681, QStringLiteral("Der Quellordner '%1' konnte nicht gefunden werden!"), path);
            m_log.LogError(message);
            m_window.ShowStatus(message);
        }
    }
}

// False when the run ends here: cancelled, or a pause still in force.
bool SearchRun::CountAll()
{
    Log(z_Translate::TL(3683, QStringLiteral("Die Anzahl der Dateien wird ermittelt...")));
    m_walk.BeginPass();
    m_walk.SourceFolderCount = static_cast<int32_t>(m_sourceFolders.size());
    for (size_t i = 0; i < m_sourceFolders.size(); ++i) {
        m_walk.CurrentIncludeSubfolders = m_sourceFolders[i].IncludeSubfolders;
        m_walk.CurrentSourceFolder = static_cast<int32_t>(i + 1);
        int32_t folderCounter = 0;
        m_walk.CountFiles(m_sourceFolders[i].Path, folderCounter);
    }
    if (RunState != RunRunning)
        return false;
    Log(z_Translate::TL(3684, QStringLiteral("Dateianzahl: %1"), m_statistics.FilesTotal));
    m_window.ShowStatus(QString());
    return true;
}

// After a cancel the remaining folders are entered and left at once.
void SearchRun::WalkAll()
{
    m_walk.BeginPass();
    for (size_t j = 0; j < m_sourceFolders.size(); ++j) {
        const SourceFolderEntry& entry = m_sourceFolders[j];
        m_walk.CurrentSourceFolder = static_cast<int32_t>(j);
        Log(z_Translate::TL(3685, QStringLiteral("Durchsuche: %1"), entry.Path));
        m_walk.CurrentIncludeSubfolders = entry.IncludeSubfolders;
        m_walk.GetFiles(entry.Path);
        m_window.Start_CreateSourceFolderMenu(static_cast<int32_t>(j), entry.Path);
    }
}

void SearchRun::LogSourceFolderTotals()
{
    const auto& counts = m_grouping->SourceFolderCounts();
    for (size_t j = 0; j < m_sourceFolders.size(); ++j) {
        SourceFolderEntry& entry = m_sourceFolders[j];
        if (j < counts.size()) {
            entry.Duplicates = counts[j].Files;
            entry.DuplicateBytes = counts[j].Bytes;
        }
        Log(z_Translate::TL(4100, QStringLiteral("%1 Duplikate mit %3 in Quellordner '%2' gefunden"),
                            entry.Duplicates, entry.Path,
                            z_API_Helper_Functions::FormatByteSize(z_API_Helper_Functions::UnitBytes,
                                                                  entry.DuplicateBytes, true, false)));
    }
}

// Groups whose files all lie in one source folder, last to first; Groups keeps counting them.
int64_t SearchRun::RemoveSingleFolderGroups()
{
    const auto& groups = m_grouping->Groups();
    int64_t removed = 0;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        if (group->SourceFolder != -1) {
            m_window.Report_RemoveGroup(group->Id);
            ++removed;
        }
    }
    return removed;
}

void SearchRun::Sort()
{
    const QString groupsText = z_Translate::TL(4055, QStringLiteral("Bitte warten, die Gruppen werden sortiert..."));
    m_window.ShowSortMessage(groupsText);
    m_control.RefreshNow();
    m_window.SortLevel(1);
    const QString filesText =
        z_Translate::TL(4058, QStringLiteral("Bitte warten, der Inhalt der Gruppen wird sortiert..."));
    m_window.ShowSortMessage(filesText);
    m_control.RefreshNow();
    m_window.SortLevel(2);
}

void SearchRun::Summarise(double runStart, int64_t countedTotal, int64_t groupsKept, bool& closeWindow)
{
    const int64_t seconds = std::llround((z_API_Helper_Functions::NowAsDouble() - runStart) * 86400.0);
    const QString elapsed = z_Translate::TL(3686, QStringLiteral("Zeitaufwand: %1"), DurationText(seconds));
    const SearchStatistics& s = m_statistics;
    if (s.FilesTotal > countedTotal)
        Log(z_Translate::TL(4037, QStringLiteral("Überprüfte Dateien: %1"), s.FilesTotal));

    QString summary;
    if (groupsKept <= 0) {
        summary = z_Translate::TL(
            3687, QStringLiteral("Es wurden %1 Ordner und %2 Dateien durchsucht und keine Duplikate gefunden."),
            s.FoldersChecked, s.FilesChecked);
    } else {
        // Files that appeared after the count can leave the total at 0.
        const int64_t percent = s.FilesTotal > 0 ? static_cast<int64_t>(std::floor(
                                                       s.DuplicateFiles / (static_cast<double>(s.FilesTotal) / 100)))
                                                 : 0;
        summary = z_Translate::TL(3688, QStringLiteral("Duplikate: %1 (%2%) (%3)"), s.DuplicateFiles, percent,
                                  z_API_Helper_Functions::FormatByteSizeAuto(s.DuplicateBytes, true));
        Log(z_Translate::TL(4038, QStringLiteral("Gruppen: %1"), s.Groups));
    }
    Log(z_Translate::TL(4051, QStringLiteral("Durchsuchte Archive: %1"), s.Archives));
    m_window.ShowStatus(summary + QStringLiteral("     ") + elapsed);
    m_window.SetResultSummary(summary);
    Log(summary);
    Log(elapsed);
    if (groupsKept <= 0) {
        m_window.InformationBox(summary);
        closeWindow = true;
    }
}
