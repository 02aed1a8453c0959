#pragma once

#include "search/FolderWalk.h"

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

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
// content is a criterion, each member filed is first extracted below the run's archive folder.
class ArchiveMembers : public ArchiveLister {
public:
    ArchiveMembers(const SearchParameters& parameters, FolderWalk& walk, SearchStatistics& statistics,
                   RunControl& control, ArchiveExtractionView& view, SearchLog& log);

    // Where every member goes: the grouping's GetFiles_CheckFile, as for the walk's files.
    void SetFileReceiver(FolderWalk::FileReceiver receiver) { m_receiver = std::move(receiver); }

    void GetFiles_ScanZIP(std::string_view folder, std::string_view archivePath) override;
    void GetFiles_ScanRARwide(std::string_view RarFile) override;

    // The folder of the archive being listed below the run's archive folder.
    const std::string& ArchiveSubfolder() const { return m_archiveSubfolder; }

private:
    void ScanZip(std::string_view archivePath);
    void ScanRar(std::string_view archivePath);
    // The copy's path, or empty with the reason in errorText.
    std::string GetFiles_CreateTempFileFromZip(ZipArchive& zip, int64_t index, std::string_view archivePath,
                                               const MemberName& member, QString& errorText, int64_t size);
    std::string ExtractRarMember(RarArchive& rar, std::string_view archivePath, const MemberName& member,
                                 const RarEntry& entry, bool& processed);
    // Pacing of one member; false when the listing is to end.
    bool NextMember();
    bool SizeLimitApplies(int64_t size) const;
    void File(std::string_view archivePath, const MemberName& member, int64_t size, LocalDateTime modified,
              LocalDateTime created, int32_t attributes, ArchiveKind kind, const std::string& copyPath);

    const SearchParameters& m_parameters;
    FolderWalk& m_walk;
    SearchStatistics& m_statistics;
    RunControl& m_control;
    ArchiveExtractionView& m_view;
    SearchLog& m_log;
    FolderWalk::FileReceiver m_receiver;
    std::string m_archiveSubfolder;
};
