// The program log: the run's temporary log merged into it, pruning at start-up, showing and
// deleting it.
#include "setup/frmMain.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "persistence/FileError.h"
#include "platform/ui/z_FilesystemDesktop.h"
#include "platform/z_Filesystem.h"
#include "process/ProgramLog.h"
#include "process/modMain_LogPruning.h"
#include "setup/OptionsPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <limits>
#include <optional>

using z_Translate::TL;

namespace {

// Looks after the program log from the main window: it merges the run's temporary log into the log
// file, prunes old entries, and shows or deletes the file. Each method asks ProgramLog::Path for
// the file and runs its body inside ZxTrap under its own name. Merging and pruning leave the real
// work to ProgramLog and modMain and here turn the outcome into a message, a log entry or an
// error. The merge also keeps a flag on the window, so that a locked log is reported only once.
constexpr char Module[] = "frmMain";

}  // namespace

void frmMain::SaveTmpLog()
{
    ZxTrap("SaveTmpLog", Module, [&] {
        // An empty name means that there is no temporary log to merge.
        if (Process().TmpLogName.isEmpty())
            return;
        const QString logPath = ProgramLog::Path();
        // The number of tries and the pause between them come from members of the window, so how
        // long a locked log is waited for is set there and not here.
        const ProgramLog::MergeResult merged =
            ProgramLog::SaveTmpLog(Process().DataFolder + u'/' + Process().TmpLogName, logPath, m_logLockTries,
                                   m_logLockPause);
        // The temporary log stays for the next merge; once a run is enough to hear about it.
        if (merged.outcome == ProgramLog::MergeOutcome::Locked && !m_toldLogLocked) {
            // Set before the box opens, so a further merge that finds the log locked while the box
            // is still up does not open a second one.
            m_toldLogLocked = true;
            MsgBox::Show(TL(4833,
                            QStringLiteral("Die Protokolldatei '%1' ist gesperrt. Die neuen Einträge bleiben erhalten "
                                           "und werden beim nächsten Mal übernommen."),
                            logPath),
                         MsgBox::Information, AppTitleText);
        }
        // A failed merge, unlike a locked one, is raised each time it happens; the error carries
        // the number and text that the merge reported.
        if (merged.outcome == ProgramLog::MergeOutcome::Failed)
            throw FileError("SaveTmpLog", merged.failure.number, merged.failure.text);
    });
}

void frmMain::LogfileDEL()
{
    // Declared outside the body because the lambda fills it and the trap's argument list names it
    // too.
    QString answer;
    const QString logPath = ProgramLog::Path();
    ZxTrap(
        "LogfileDEL", Module,
        [&] {
            if (!m_optionsPage->chkOptProtokollEinträgeLöschen->isChecked())
                return;
            const QString days = m_optionsPage->txtTageProtokollLöschen->text();
            modMain::LogProtokoll(TL(3820,
                                     QStringLiteral("Protokolleinträge älter als %1 Tag(e) werden aus der "
                                                    "Protokolldatei '%2' gelöscht."),
                                     days, logPath));
            // A days text the box would not make (a hand-edited or damaged setting) prunes nothing.
            const std::optional<int32_t> keepDays = StoredValue::wholeNumber(days);
            // The range check makes the cast to int16_t below lossless: 0 and 32767 pass, while
            // 40000 is refused here and would otherwise turn into -25536. The test for an empty
            // optional must come first, since the other two read its value.
            if (!keepDays || *keepDays < 0 || *keepDays > std::numeric_limits<int16_t>::max())
                throw ZxError(13, QStringLiteral("LogfileDEL"),
                              QStringLiteral("Type mismatch: days to keep '%1'").arg(days));
            answer = modMain::Cut_Logfile(logPath, static_cast<int16_t>(*keepDays));
            // An empty answer means that the pruning went through; any other answer is the error
            // text, which goes to the log and not into a message box, so start-up is not held up.
            if (!answer.isEmpty())
                modMain::LogProtokoll(TL(3821,
                                         QStringLiteral("Beim Löschen von alten Protokolleinträgen ist ein Fehler "
                                                        "aufgetreten: %1"),
                                         answer));
        },
        answer, logPath);
}

void frmMain::LogAnzeigen()
{
    ZxTrap("LogAnzeigen", Module, [&] {
        const QString logPath = ProgramLog::Path();
        if (z_Filesystem::xExistFile(logPath))
            z_Filesystem::xOpenFile(logPath, QString(), false);
        else
            MsgBox::Show(TL(3654, QStringLiteral("Es ist keine Protokolldatei vorhanden.")), MsgBox::Information,
                         AppTitleText);
    });
}

void frmMain::LogLöschen()
{
    ZxTrap("LogLöschen", Module, [&] {
        const QString logPath = ProgramLog::Path();
        // With no log file there is nothing to delete, and the command ends without a message;
        // LogAnzeigen does tell the user in the same case.
        if (!z_Filesystem::xExistFile(logPath))
            return;
        QString error;
        // A result other than 0 counts as success here. On 0 the message shows the text that the
        // call left in error.
        if (z_Filesystem::xDeleteFile(logPath, true, error) != 0)
            MsgBox::Show(TL(3655, QStringLiteral("Das Protokoll wurde gelöscht.")), MsgBox::Information, AppTitleText);
        else
            MsgBox::Show(TL(3656, QStringLiteral("Beim Löschen der Protokolldatei ist ein Fehler aufgetreten: %1"), error),
                         MsgBox::Exclamation, AppTitleText);
    });
}
