/*
 * Feeds the members of ZIP and RAR archives into the duplicate search as candidate files. Each
 * scan opens the archive, counts and filters its members, unpacks them when content is compared,
 * and passes the candidates to the receiver through File. Copies the receiver does not keep are
 * given back to the run's folder, at once for ZIP but at the end of the archive for RAR, where
 * later members may refer to them. NextMember, run once per counted member, is where progress,
 * pause and cancel take effect.
 */
#include "search/ArchiveMembers.h"

#include "core/Clock.h"
#include "core/ProcessState.h"
#include "core/RunState.h"
#include "core/Trap.h"
#include "core/z_Translate.h"
#include "platform/z_Filesystem.h"
#include "search/ArchiveMemberPath.h"
#include "search/ArchiveScratchFolder.h"
#include "search/RarArchive.h"
#include "search/RarCopySink.h"
#include "search/RunControl.h"
#include "search/SearchLog.h"
#include "search/SearchParameters.h"
#include "search/SearchText.h"
#include "search/ZipArchive.h"
#include "search/unrar.h"

#include <QFile>
#include <QLocale>
#include <climits>
#include <unordered_map>
#include <vector>

namespace {

QString Text(std::string_view text)
{
    return SearchText::ToQString(text);
}

}  // namespace

// Two decimals in the user's number format, with one closing zero dropped: 1 of 3 bytes gives
// "33.33%", 1 of 8 gives "12.5%" and 1 of 4 gives "25.0%", with the locale's decimal sign. A total
// of zero counts as complete.
QString ExtractionPercentText(double done, double total)
{
    const double percent = total > 0 ? done * 100 / total : 100;
    QString text = QLocale().toString(percent, 'f', 2);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text + u'%';
}

ArchiveMembers::ArchiveMembers(const SearchParameters& parameters, const ArchiveScratchFolder& scratch,
                               FolderWalk& walk, SearchStatistics& statistics, RunControl& control,
                               ArchiveExtractionView& view, SearchLog& log)
    : m_parameters(parameters), m_scratch(scratch), m_walk(walk), m_statistics(statistics), m_control(control),
      m_view(view), m_log(log)
{
}

// The limit matters only when contents are compared, since members are not unpacked otherwise and
// even a huge one can be listed. A member exactly as large as the limit is already left out.
bool ArchiveMembers::SizeLimitApplies(int64_t size) const
{
    return m_parameters.ExtractSizeLimit.Enabled && m_parameters.Has(CriterionContent)
           && size >= m_parameters.ExtractSizeLimit.Bytes;
}

// Counts the member before any filter sees it, and answers false once the run is cancelled.
// Progress is drawn only when the interval has passed, as archives can hold very many small
// members; in between, just the events are let through.
bool ArchiveMembers::NextMember()
{
    ++m_statistics.FilesChecked;
    if (Clock::CoarseMonotonicMs() > m_walk.LastProgressTick + Process().ProgressIntervalMs)
        m_walk.GetFiles_ShowProgress();
    else
        m_control.LetEventsThrough();
    // The cancel is tested after the pause, so one requested while pausing still ends the scan.
    if (RunState == RunPause)
        m_control.Pause();
    return RunState != RunCancel;
}

// Folder takes the path of the archive, while Path takes the member's folder inside it. The answer
// says whether the receiver keeps the candidate; without a receiver it is false, and the callers
// then release the copy.
bool ArchiveMembers::File(std::string_view archivePath, const MemberName& member, int64_t size,
                          LocalDateTime modified, LocalDateTime created, int32_t attributes, ArchiveKind kind,
                          const std::string& copyPath)
{
    CandidateFile file;
    file.Folder = archivePath;
    file.Name = member.Name;
    file.Path = member.Folder;
    file.Size = size;
    file.Modified = modified;
    file.Created = created;
    file.Attributes = attributes;
    file.Kind = kind;
    file.TempPath = copyPath;
    file.SourceFolder = m_walk.CurrentSourceFolder;
    file.LinkCount = 1;  // a member has one name; the archive's own links are the walk's matter
    return m_receiver && m_receiver(file);
}

std::string ArchiveMembers::CopyPath(const std::string& copyName) const
{
    return QFile::encodeName(m_scratch.Path()).toStdString() + copyName;
}

// ---- ZIP ----------------------------------------------------------------------------------------

void ArchiveMembers::GetFiles_ScanZIP(std::string_view folder, std::string_view archivePath)
{
    ZxTrap("GetFiles_ScanZIP", "frmDuplikateSuchen", [&] { ScanZip(archivePath); }, Text(folder), Text(archivePath),
           m_statistics.FilesChecked, m_statistics.FilesTotal);
}

void ArchiveMembers::ScanZip(std::string_view archivePath)
{
    // PATH_MAX includes the closing null character, so the longest path accepted here has PATH_MAX
    // - 1 bytes.
    if (archivePath.size() >= PATH_MAX) {
        m_log.LogError(z_Translate::TL(4107, QStringLiteral("Der Pfad der Zipdatei ist zu lang: %1"), Text(archivePath)));
        return;
    }
    const auto logScanFailure = [&](const ZxFailure& failure) {
        m_log.LogError(z_Translate::TL(4020, QStringLiteral("Beim Durchsuchen der Zipdatei '%1' ist ein Fehler "
                                                            "aufgetreten: %2"),
                                       Text(archivePath), failure.text));
    };
    ZxResult<ZipArchive> zip = ZipArchive::Open(std::string(archivePath));
    if (!zip) {
        logScanFailure(zip.failure());
        return;
    }
    const int64_t count = zip->Count();
    if (count <= 0)
        return;
    // The whole count is added up front, folders and links included; NextMember counts those as
    // checked too, so both figures cover the same entries.
    m_statistics.FilesTotal += count;
    const bool compareContent = m_parameters.Has(CriterionContent);
    for (int64_t i = 0; i < count; ++i) {
        if (!NextMember())
            return;
        const ZxResult<ZipEntry> listed = zip->Entry(i);
        if (!listed) {
            logScanFailure(listed.failure());
            // Entries are read by index, so one unreadable entry does not stop the ones after it.
            continue;
        }
        const ZipEntry& entry = *listed;
        if (entry.IsFolder || entry.IsLink || SizeLimitApplies(entry.Size))
            continue;
        const MemberName member = MemberName::Parse(entry.Name);
        // A member at the archive's root gives the filter an empty path; "a/b.txt" is passed in
        // full.
        const std::string filterPath = member.Folder.empty() ? std::string() : member.InnerPath();
        if (m_walk.GetFiles_CheckFileFilter(entry.Size, member.Name, filterPath, 1))
            continue;
        // One object per round: an unfinished copy is removed when the round ends. Without content
        // comparison it is never created, and its empty path goes to File.
        MemberCopyFile copy;
        if (compareContent) {
            if (const ZxResult<void> extracted =
                    GetFiles_CreateTempFileFromZip(*zip, copy, i, archivePath, member, entry.Size);
                !extracted) {
                m_log.LogError(z_Translate::TL(4021, QStringLiteral("Beim Entpacken der Datei '%1' aus der Zipdatei "
                                                                    "'%2' ist ein Fehler aufgetreten: %3"),
                                               Text(member.InnerPath()), Text(archivePath), extracted.failure().text));
                // A member whose content could not be unpacked is not reported as a candidate,
                // because there would be nothing to compare.
                continue;
            }
        }
        // File runs for every member that gets here. Only when it declines is the copy released,
        // and only if contents are compared, since there is no copy otherwise.
        if (!File(archivePath, member, entry.Size, entry.Modified, entry.Created, entry.Attributes,
                  ArchiveKind::ZipMember, copy.Path())
            && compareContent)
            m_scratch.ReleaseCopy(copy.Name(), entry.Size);
    }
}

ZxResult<void> ArchiveMembers::GetFiles_CreateTempFileFromZip(const ZipArchive& zip, MemberCopyFile& copy,
                                                              int64_t index, std::string_view archivePath,
                                                              const MemberName& member, int64_t size)
{
    // A failure the trap reported has no reason of its own to log.
    const ZxResult<void> trapped = ZxFailure{};
    return ZxTrapOr("GetFiles_CreateTempFileFromZip", "frmDuplikateSuchen", trapped, [&]() -> ZxResult<void> {
        m_view.ShowExtraction(z_Translate::TL(4025, QStringLiteral("Entpacke Datei '%1' aus der Zipdatei '%2'..."),
                                              Text(member.InnerPath()), Text(archivePath)),
                              size);
        // The copy is created with the declared size, so the budget is checked before the first
        // byte is unpacked.
        if (QString reason; !copy.Create(m_scratch, member, size, reason))
            return ZxFailure{0, reason};
        return zip.Extract(index, copy, [&](int64_t written) {
            m_view.ShowExtractionProgress(ExtractionPercentText(static_cast<double>(written), static_cast<double>(size)));
            m_control.LetEventsThrough();
        });
    }, [&] {
        return std::vector<QVariant>{Text(archivePath), Text(member.Folder), Text(member.Name),
                                     QVariant::fromValue(size)};
    });
}

// ---- RAR ----------------------------------------------------------------------------------------

void ArchiveMembers::GetFiles_ScanRARwide(std::string_view RarFile)
{
    ZxTrap("GetFiles_ScanRARwide", "frmDuplikateSuchen", [&] { ScanRar(RarFile); }, Text(RarFile),
           m_statistics.FilesChecked, m_statistics.FilesTotal);
}

// Reads the headers in order, since a RAR member can only be reached by passing those before it.
// Each round ends with the member extracted or skipped, or leaves the loop. The exits inside the
// loop use break and not return, so that the unneeded copies are still released at the end.
void ArchiveMembers::ScanRar(std::string_view archivePath)
{
    const bool compareContent = m_parameters.Has(CriterionContent);
    // The helper unpacks, with no round trip per member, every member the budget and the limit allow.
    int64_t testLimit = m_scratch.Headroom();
    // One less than the limit, because a member of exactly that size is refused: a limit of 1000
    // lets 999 bytes through, and a headroom of 500 would lower that to 500.
    if (m_parameters.ExtractSizeLimit.Enabled)
        testLimit = std::min(testLimit, m_parameters.ExtractSizeLimit.Bytes - 1);
    ZxResult<RarArchive> rar = RarArchive::Open(Text(archivePath), compareContent ? RarArchive::Scan : RarArchive::List,
                                                [this] { m_control.LetEventsThrough(); }, testLimit);
    if (!rar) {
        m_log.LogError(z_Translate::TL(4022, QStringLiteral("Beim Öffnen der RAR-Datei '%1' ist ein Fehler "
                                                            "aufgetreten: %2"),
                                       Text(archivePath), rar.failure().text));
        return;
    }
    const auto logFailure = [&](const MemberName& member, const QString& reason) {
        m_log.LogError(z_Translate::TL(4024, QStringLiteral("Beim Entpacken der Datei '%1' aus der RAR-Datei '%2' ist "
                                                            "ein Fehler aufgetreten: %3"),
                                       Text(member.InnerPath()), Text(archivePath), reason));
    };
    // This archive's copies by inner path, for the members that refer to them; those no comparison
    // reads go when the archive is done.
    std::unordered_map<std::string, std::string> copies;
    // Name and size of each copy the receiver declined. It cannot go at once, because a later
    // member may still be linked to it.
    std::vector<std::pair<std::string, int64_t>> unneeded;
    // A cancelled extraction leaves the library inside its member: the next header is not read.
    while (RunState != RunCancel) {
        const ZxResult<RarEntry> header = rar->ReadHeader();
        // The regular end is tested before failures, so it is not logged as one.
        if (header.error() == RarArchive::EndOfArchive)
            break;
        if (!header) {
            m_log.LogError(z_Translate::TL(4087, QStringLiteral("Beim Lesen der RAR-Datei '%1' ist ein Fehler "
                                                                "aufgetreten: %2 (%3)"),
                                           Text(archivePath), header.error(), header.failure().text));
            break;
        }
        const RarEntry& entry = *header;
        const MemberName member = MemberName::Parse(entry.Name);
        // Tells whether the library has already been asked to unpack this member. If not, it must
        // be skipped below before the next header is read.
        bool processed = false;
        // Folders and the continued part of a member are passed over without being counted.
        if (!entry.IsFolder && !entry.IsContinuation) {
            // The total grows member by member here, as the headers are met one at a time.
            ++m_statistics.FilesTotal;
            if (!NextMember())
                break;
            const std::string filterPath = member.Folder.empty() ? std::string() : member.InnerPath();
            if (!entry.IsLink && !SizeLimitApplies(entry.Size)
                && !m_walk.GetFiles_CheckFileFilter(entry.Size, member.Name, filterPath, 1)) {
                // The upper 16 bits are the DOS date and the lower 16 the DOS time: 0x5A2B6C40
                // splits into 0x5A2B and 0x6C40. The one date serves as both modified and created.
                const LocalDateTime date = z_Filesystem::xDosDateTimeToDate(static_cast<int32_t>(entry.FileTime >> 16),
                                                                           static_cast<int32_t>(entry.FileTime & 0xFFFF));
                std::string copyName;
                if (compareContent && entry.IsReference) {
                    // Its bytes are those of the earlier member it names, whose copy serves.
                    const auto target = copies.find(MemberName::Parse(entry.ReferenceTarget).InnerPath());
                    // Only members extracted during this scan are in the map. If the earlier one
                    // was filtered out or failed, the reference has no content to offer and is
                    // logged instead of reported. Otherwise the link gets a copy name of its own.
                    if (target == copies.end() || !m_scratch.LinkCopy(target->second, member.Name, copyName)) {
                        copyName.clear();
                        logFailure(member, QStringLiteral("The file refers to another file of the archive, which "
                                                          "was not extracted"));
                    }
                } else if (compareContent) {
                    copyName = ExtractRarMember(*rar, archivePath, member, entry, processed);
                    if (!rar->Usable())
                        break;  // said once for the member; the archive has nothing more to give
                }
                // Without content comparison a member is reported with no copy; with it, only a
                // member that has one is reported.
                if (!compareContent || !copyName.empty()) {
                    const bool kept = File(archivePath, member, entry.Size, date, date, entry.Attributes(),
                                           ArchiveKind::RarMember, copyName.empty() ? std::string() : CopyPath(copyName));
                    if (!copyName.empty()) {
                        // Entered even when the receiver declined the member, since a later
                        // reference may need its bytes. If a name occurs twice, the later copy
                        // replaces the earlier one in the map.
                        copies[member.InnerPath()] = copyName;
                        if (!kept)
                            unneeded.emplace_back(copyName, entry.Size);
                    }
                }
            }
        }
        if (!processed) {
            const ZxResult<void> skipped = rar->Skip();
            // The rest of a member in the next volume cannot be skipped; that volume is never read.
            if (entry.ContinuesInNextVolume)
                break;
            if (!skipped)
                m_log.LogError(z_Translate::TL(4023, QStringLiteral("Beim Zugriff auf die Datei '%1' in der RAR-Datei "
                                                                    "'%2' ist ein Fehler aufgetreten: %3"),
                                               Text(member.Name), Text(archivePath), skipped.failure().text));
            // Codes from HelperFailed upward end the scan; after a lower one the next header is
            // still tried.
            if (skipped.error() >= RarArchive::HelperFailed)
                break;
        }
    }
    // If A was declined and B refers to A, B has been linked by now, so A's own name can go.
    for (const auto& [name, size] : unneeded)
        m_scratch.ReleaseCopy(name, size);
}

// Extracts the current member; its copy's name, or empty. `processed` is false when the library was not
// asked (an encrypted member, a member continued in the next volume, a copy that could not be created):
// the member is still to be skipped.
std::string ArchiveMembers::ExtractRarMember(RarArchive& rar, std::string_view archivePath, const MemberName& member,
                                             const RarEntry& entry, bool& processed)
{
    const int64_t size = entry.Size;
    m_view.ShowExtraction(z_Translate::TL(4026, QStringLiteral("Entpacke Datei '%1' aus der RAR-Datei '%2'..."),
                                          Text(member.InnerPath()), Text(archivePath)),
                          size);
    const auto logFailure = [&](const QString& reason) {
        m_log.LogError(z_Translate::TL(4024, QStringLiteral("Beim Entpacken der Datei '%1' aus der RAR-Datei '%2' ist "
                                                            "ein Fehler aufgetreten: %3"),
                                       Text(member.InnerPath()), Text(archivePath), reason));
    };
    // Set before the refusals below, so that each of them leaves the member to be skipped by
    // ScanRar.
    processed = false;
    // Refused at once: the library would ask for the password or the next volume only to stop
    // inside the member, and the headers after it could then no longer be read.
    if (entry.IsEncrypted) {
        logFailure(unrar::RarProcessErrorText(RarArchive::MissingPassword));
        return std::string();
    }
    if (entry.ContinuesInNextVolume) {
        logFailure(unrar::NextVolumeText());
        return std::string();
    }
    // Each early return below destroys this object, which removes a partly written file.
    MemberCopyFile copy;
    QString errorText;
    if (!copy.Create(m_scratch, member, size, errorText)) {
        logFailure(errorText);
        return std::string();
    }
    // Set before the attempt and not after its success: even a failed extraction has used up the
    // member, and a Skip would then apply to the wrong place.
    processed = true;
    RarCopySink sink(copy, size, m_control, [this](double done, double total) {
        m_view.ShowExtractionProgress(ExtractionPercentText(done, total));
    });
    const ZxResult<void> extracted = rar.ExtractTo(sink);
    // A write error is reported in preference to the library's failure, as it lies closer to the
    // cause.
    if (!sink.WriteError().isEmpty() || !extracted) {
        logFailure(!sink.WriteError().isEmpty() ? sink.WriteError() : extracted.failure().text);
        return std::string();
    }
    if (!copy.Finish(errorText)) {
        logFailure(errorText);
        return std::string();
    }
    // Finish has closed the copy, so the file outlives this object. The bare name is returned
    // because linking and releasing work with names; ScanRar builds the full path with CopyPath.
    return copy.Name();
}
