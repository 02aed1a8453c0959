// The program log: the run's temporary log merged into it, pruning at start-up, showing and
// deleting it.
#include "setup/frmMain.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/StoredValue.h"
#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Translate.h"
#include "platform/ui/z_FilesystemDesktop.h"
#include "platform/z_Filesystem.h"
#include "process/ProgramLog.h"
#include "process/modMain_LogPruning.h"
#include "setup/OptionsPage.h"

#include <QCheckBox>
#include <QLineEdit>

using z_Translate::TL;

namespace {

constexpr char Module[] = "frmMain";
constexpr int32_t DefaultKeepDays = 10;

}  // namespace

void frmMain::SaveTmpLog()
{
    ZxTrap("SaveTmpLog", Module, [&] {
        if (Process().TmpLogName.isEmpty())
            return;
        const QString logPath = ProgramLog::Path();
        const ProgramLog::MergeOutcome outcome =
            ProgramLog::SaveTmpLog(Process().DataFolder + u'/' + Process().TmpLogName, logPath, m_logLockTries,
                                   m_logLockPause);
        // The temporary log stays for the next merge; once a run is enough to hear about it.
        if (outcome == ProgramLog::MergeOutcome::Locked && !m_toldLogLocked) {
            m_toldLogLocked = true;
            MsgBox::Show(TL(4833,
                            QStringLiteral("Die Protokolldatei '%1' ist gesperrt. Die neuen Einträge bleiben erhalten "
                                           "und werden beim nächsten Mal übernommen."),
                            logPath),
                         MsgBox::Information, AppTitleText);
        }
    });
}

void frmMain::LogfileDEL()
{
    ZxTrap("LogfileDEL", Module, [&] {
        if (!m_optionsPage->chkOptProtokollEinträgeLöschen->isChecked())
            return;
        const QString days = m_optionsPage->txtTageProtokollLöschen->text();
        const QString logPath = ProgramLog::Path();
        modMain::LogProtokoll(TL(3820,
                                 QStringLiteral("Protokolleinträge älter als %1 Tag(e) werden aus der Protokolldatei "
                                                "'%2' gelöscht."),
                                 days, logPath));
        const QString answer = modMain::Cut_Logfile(
            logPath, static_cast<int16_t>(StoredValue::wholeNumber(days, DefaultKeepDays)));
        if (!answer.isEmpty())
            modMain::LogProtokoll(
                TL(3821, QStringLiteral("Beim Löschen von alten Protokolleinträgen ist ein Fehler aufgetreten: %1"),
                   answer));
    });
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
        if (!z_Filesystem::xExistFile(logPath))
            return;
        QString error;
        if (z_Filesystem::xDeleteFile(logPath, true, error) != 0)
            MsgBox::Show(TL(3655, QStringLiteral("Das Protokoll wurde gelöscht.")), MsgBox::Information, AppTitleText);
        else
            MsgBox::Show(TL(3656, QStringLiteral("Beim Löschen der Protokolldatei ist ein Fehler aufgetreten: %1"), error),
                         MsgBox::Exclamation, AppTitleText);
    });
}
