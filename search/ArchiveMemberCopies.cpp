/*
 * Produces a readable copy of one archive member on demand, for a row of the result window. Both
 * entry points run inside ZxTrap, hand back the row's remembered copy when its file still exists,
 * and otherwise choose a target, write through a MemberCopyFile and store the outcome in the row.
 * A ZIP member is looked up by its inner path, while a RAR archive is read header by header, in up
 * to two passes. TmpPath carries the result from one call to the next, and RunState brings the
 * user's cancel into the RAR loop.
 */
#include "search/ArchiveMemberCopies.h"

#include "core/MsgBox.h"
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
#include "search/ZipArchive.h"
#include "search/unrar.h"

#include <utility>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

ArchiveMemberCopies::ArchiveMemberCopies(const ArchiveScratchFolder& scratch, const ::ExtractSizeLimit& limit,
                                         RunControl& control, MemberCopyView& view, SearchLog& log)
    : m_scratch(scratch), m_limit(limit), m_control(control), m_view(view), m_log(log)
{
}

// A remembered path whose file is gone is cleared here, so the caller goes on to a fresh
// extraction.
bool ArchiveMemberCopies::CachedCopy(ArchiveMemberRow& row, QString& path) const
{
    if (row.TmpPath.isEmpty())
        return false;
    if (z_Filesystem::xExistFile_W(row.TmpPath)) {
        path = row.TmpPath;
        return true;
    }
    row.TmpPath.clear();
    return false;
}

// The limit itself already counts as too large: with Bytes at 1000, a member of 999 bytes passes
// and one of 1000 is refused.
bool ArchiveMemberCopies::OverLimit(int64_t size) const
{
    return m_limit.Enabled && size >= m_limit.Bytes;
}

// An empty copyPath stands for a failed or cancelled extraction and leaves TmpPath empty whatever
// the existence check answers.
QString ArchiveMemberCopies::Settle(ArchiveMemberRow& row, const std::string& copyPath) const
{
    const QString path = Text(copyPath);
    row.TmpPath = z_Filesystem::xExistFile_W(path) ? path : QString();
    return row.TmpPath;
}

void ArchiveMemberCopies::Fail(const QString& text)
{
    m_log.Log(text, true, false);
    MsgBox::Show(text, MsgBox::Exclamation);
}

QString ArchiveMemberCopies::File_CreateTempFileFromZipByNode(ArchiveMemberRow& row)
{
    return ZxTrap("File_CreateTempFileFromZipByNode", "frmDuplikateSuchen", [&] { return FromZip(row); }, row.Path,
                  row.PathA, row.Text, row.TmpPath, row.Size);
}

// The cache is asked first, so a copy made earlier is handed out even when the member is over the
// limit. The limit and the folder check give up without a message; only an unsafe name is
// reported.
std::optional<ArchiveMemberCopies::CopyTarget>
ArchiveMemberCopies::ExtractionTarget(ArchiveMemberRow& row, const std::function<QString(const QString&)>& failureText,
                                      QString& answer)
{
    answer.clear();
    if (CachedCopy(row, answer))
        return std::nullopt;
    // Without the run's folder there is nowhere safe to write.
    if (OverLimit(row.Size) || m_scratch.Fd() < 0)
        return std::nullopt;
    CopyTarget target;
    target.Archive = row.Path.toStdString();
    // PathA "a/b" and Text "c.txt" give the inner path "a/b/c.txt", the key by which both
    // extractors find the member.
    target.Member = MemberName::FromRow(row.PathA, row.Text);
    if (!target.Member.Safe) {
        Fail(failureText(UnsafePathText()));
        return std::nullopt;
    }
    return target;
}

QString ArchiveMemberCopies::FromZip(ArchiveMemberRow& row)
{
    const auto failureText = [&](const QString& reason) {
        return z_Translate::TL(4021, QStringLiteral("Beim Entpacken der Datei '%1' aus der Zipdatei '%2' ist ein Fehler "
                                                    "aufgetreten: %3"),
                               row.Text, row.Path, reason);
    };
    QString answer;
    const std::optional<CopyTarget> target = ExtractionTarget(row, failureText, answer);
    if (!target)
        return answer;

    m_view.ShowStatus(z_Translate::TL(4028, QStringLiteral("Entpacke Datei '%1'..."), row.Text));
    // Declared here and not in ExtractZipMember because its path is still needed after the archive
    // object is gone.
    MemberCopyFile copy;
    const ZxResult<void> done = ExtractZipMember(*target, copy);
    if (!done)
        Fail(failureText(done.failure().text));
    // A failure passes an empty path, so the row keeps no trace of the attempt.
    const QString result = Settle(row, done ? copy.Path() : std::string());
    m_view.ShowStatus(QString());
    return result;
}

// The first step that fails ends the chain, and its reason goes back unchanged for FromZip to put
// into the message.
ZxResult<void> ArchiveMemberCopies::ExtractZipMember(const CopyTarget& target, MemberCopyFile& copy)
{
    const ZxResult<ZipArchive> zip = ZipArchive::Open(target.Archive);
    if (!zip)
        return zip.failure();
    const ZxResult<int64_t> index = zip->Find(target.Member.InnerPath());
    if (!index)
        return index.failure();
    const ZxResult<ZipEntry> entry = zip->Entry(*index);
    if (!entry)
        return entry.failure();
    // The copy is sized by the archive's own entry, not by the row, because MemberCopyFile refuses
    // bytes beyond this size and a shortfall counts as truncation.
    if (QString reason; !copy.Create(m_scratch, target.Member, entry->Size, reason))
        return ZxFailure{0, reason};
    return zip->Extract(*index, copy, [&](int64_t) { m_control.LetEventsThrough(); });
}

QString ArchiveMemberCopies::File_CreateTempFileFromRarByNode(ArchiveMemberRow& row)
{
    return ZxTrap("File_CreateTempFileFromRarByNode", "frmDuplikateSuchen", [&] { return FromRar(row); }, row.Path,
                  row.PathA, row.Text, row.TmpPath, row.Size);
}

// Walks the headers until the wanted member turns up. Each header must be answered by Skip or
// ExtractTo before the next ReadHeader, or the walk must end.
QString ArchiveMemberCopies::FromRar(ArchiveMemberRow& row)
{
    const auto failureText = [&](const QString& name, const QString& reason) {
        return z_Translate::TL(4024, QStringLiteral("Beim Entpacken der Datei '%1' aus der RAR-Datei '%2' ist ein "
                                                    "Fehler aufgetreten: %3"),
                               name, row.Path, reason);
    };
    QString answer;
    const std::optional<CopyTarget> target =
        ExtractionTarget(row, [&](const QString& reason) { return failureText(row.Text, reason); }, answer);
    if (!target)
        return answer;
    m_view.ShowStatus(z_Translate::TL(4028, QStringLiteral("Entpacke Datei '%1'..."), row.Text)
                      + z_Translate::TL(3840, QStringLiteral("(Drücke ESC zum Abbrechen)")));
    m_control.RefreshNow();
    std::string copyPath;
    // A member that refers to an earlier one is read as that one, in a second pass.
    std::string wanted = target->Member.InnerPath();
    // Taking the name out of `wanted` leaves it empty, so a second pass runs only if a reference
    // fills it again. If "b/copy.txt" refers to "a/first.txt", pass 0 stops at the former and pass
    // 1 opens the archive anew, because "a/first.txt" already lies behind the reading position.
    for (int pass = 0; pass < 2 && !wanted.empty(); ++pass) {
        const std::string innerPath = std::exchange(wanted, std::string());
        ZxResult<RarArchive> rar =
            RarArchive::Open(row.Path, RarArchive::Extract, [this] { m_control.LetEventsThrough(); });
        if (!rar) {
            Fail(z_Translate::TL(4022, QStringLiteral("Beim Öffnen der RAR-Datei '%1' ist ein Fehler aufgetreten: %2"),
                                 row.Path, rar.failure().text));
            m_view.ShowStatus(QString());
            return QString();
        }
        for (ZxResult<RarEntry> header = rar->ReadHeader(); header; header = rar->ReadHeader()) {
            const RarEntry& entry = *header;
            m_control.LetEventsThrough();
            // The cancel is used up here: RunState goes back to RunRunning, and the empty copyPath
            // gives an empty answer without a message.
            if (RunState == RunCancel) {
                RunState = RunRunning;
                break;
            }
            // Parsing the archive's name as well makes "a\c.txt" in the archive match the row's
            // "a/c.txt".
            if (entry.IsFolder || MemberName::Parse(entry.Name).InnerPath() != innerPath) {
                if (const ZxResult<void> skipped = rar->Skip(); !skipped)
                    m_log.LogError(z_Translate::TL(4023, QStringLiteral("Beim Zugriff auf die Datei '%1' in der "
                                                                        "RAR-Datei '%2' ist ein Fehler aufgetreten: %3"),
                                                   Text(entry.Name), row.Path, skipped.failure().text));
                // A failed skip is only logged, and the search goes on as long as the archive can
                // still be read.
                if (!rar->Usable())
                    break;
                continue;
            }
            if (entry.IsReference && pass == 0) {
                wanted = MemberName::Parse(entry.ReferenceTarget).InnerPath();
                break;
            }
            // The limit is checked again because this size comes from the header, and in the
            // second pass it belongs to the member referred to.
            if (entry.IsLink || OverLimit(entry.Size))
                break;
            MemberCopyFile copy;
            QString errorText;
            if (entry.IsEncrypted)
                errorText = unrar::RarProcessErrorText(RarArchive::MissingPassword);
            else if (entry.ContinuesInNextVolume)
                errorText = unrar::NextVolumeText();
            // A reason already set keeps Create from running, so no file is made for a member that
            // cannot be unpacked.
            if (!errorText.isEmpty() || !copy.Create(m_scratch, target->Member, entry.Size, errorText)) {
                Fail(failureText(Text(entry.Name), errorText));
                break;
            }
            // An empty member counts as complete, which also avoids a division by zero; 50 of 200
            // bytes show as 25.
            RarCopySink sink(copy, entry.Size, m_control, [this](double done, double total) {
                m_view.ShowProgressBar(static_cast<int>(total > 0 ? done * 100 / total : 100));
            });
            m_view.ShowProgressBar(0);
            // This also resets RunState, so a cancel found after the extraction was requested
            // during it.
            m_view.DisableControls();
            m_control.LetEventsThrough();
            const ZxResult<void> extracted = rar->ExtractTo(sink);
            // Finish runs only after a clean extraction. Otherwise the copy stays open and its
            // destructor removes the partial file at the end of this block.
            const bool finished = extracted && sink.WriteError().isEmpty() && copy.Finish(errorText);
            if (finished)
                copyPath = copy.Path();
            m_view.EnableControls();
            m_view.HideProgressBar();
            // After a cancel no failure is shown, but a copy that was finished before the cancel
            // was noticed is still handed back.
            if (RunState == RunCancel) {
                RunState = RunRunning;
            } else if (!finished) {
                // The sink's write error comes first, as it names the cause more closely than an
                // extraction failure that may accompany it.
                const QString reason = !sink.WriteError().isEmpty() ? sink.WriteError()
                                       : !extracted                ? extracted.failure().text
                                                                   : errorText;
                Fail(failureText(Text(entry.Name), reason));
            }
            break;
        }
    }
    const QString result = Settle(row, copyPath);
    m_view.ShowStatus(QString());
    return result;
}
