#pragma once

#include "core/ZxResult.h"
#include "search/FolderWalk.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class ArchiveScratchFolder;
class MemberCopyFile;
class RarArchive;
struct RarEntry;
class RunControl;
class SearchLog;
class ZipArchive;
struct MemberName;
struct SearchParameters;

// The search panel's comparison labels while a member is extracted.
class ArchiveExtractionView {
public:
    virtual ~ArchiveExtractionView() = default;
    // lblVergleichFortschritt "-", lblDateigroesse the size in bytes with the unit, lblDatei1 and
    // lblDatei2 "-", and the message in lblFehlermeldung.
    virtual void ShowExtraction(const QString& message, int64_t size) = 0;
    // lblVergleichFortschritt: the percentage extracted.
    virtual void ShowExtractionProgress(const QString& percent) = 0;
};

class NoArchiveExtractionView : public ArchiveExtractionView {
public:
    void ShowExtraction(const QString&, int64_t) override {}
    void ShowExtractionProgress(const QString&) override {}
};

// "##0.0#%": the share of `done` in `total` with one or two decimals; a member of 0 bytes is done.
QString ExtractionPercentText(double done, double total);

// Lists the members of ZIP and RAR archives for the walk and files each like a plain file. Where
// content is a criterion, each member filed is first extracted into the run's archive folder, under
// its extraction budget; a copy that no later comparison reads is removed again at once (ZIP) or when
// its archive is done (RAR, whose later members may refer to it). Every member left out is logged
// with the reason.
class ArchiveMembers : public ArchiveLister {
public:
    // Files a member as the walk files a file (GetFiles_CheckFile); true when the grouping keeps it
    // as a head, whose copy later comparisons read.
    using MemberReceiver = std::function<bool(const CandidateFile&)>;

    ArchiveMembers(const SearchParameters& parameters, const ArchiveScratchFolder& scratch, FolderWalk& walk,
                   SearchStatistics& statistics, RunControl& control, ArchiveExtractionView& view, SearchLog& log);

    void SetFileReceiver(MemberReceiver receiver) { m_receiver = std::move(receiver); }

    void GetFiles_ScanZIP(std::string_view folder, std::string_view archivePath) override;
    void GetFiles_ScanRARwide(std::string_view RarFile) override;

private:
    void ScanZip(std::string_view archivePath);
    void ScanRar(std::string_view archivePath);
    // Writes the member into `copy`.
    ZxResult<void> GetFiles_CreateTempFileFromZip(const ZipArchive& zip, MemberCopyFile& copy, int64_t index,
                                                  std::string_view archivePath, const MemberName& member,
                                                  int64_t size);
    // The copy's name in the run folder, or empty; `processed` is false when the library was not asked.
    std::string ExtractRarMember(RarArchive& rar, std::string_view archivePath, const MemberName& member,
                                 const RarEntry& entry, bool& processed);
    // Pacing of one member; false when the listing is to end.
    bool NextMember();
    bool SizeLimitApplies(int64_t size) const;
    // Files the member; true when its copy is still needed.
    bool File(std::string_view archivePath, const MemberName& member, int64_t size, LocalDateTime modified,
              LocalDateTime created, int32_t attributes, ArchiveKind kind, const std::string& copyPath);
    std::string CopyPath(const std::string& copyName) const;

    const SearchParameters& m_parameters;
    const ArchiveScratchFolder& m_scratch;
    FolderWalk& m_walk;
    SearchStatistics& m_statistics;
    RunControl& m_control;
    ArchiveExtractionView& m_view;
    SearchLog& m_log;
    MemberReceiver m_receiver;
};
