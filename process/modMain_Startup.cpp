/*
 * Brings the process up and takes it down again. Main fills the shared ProcessState step by step,
 * since later steps read what earlier ones stored, and shows the window last. EndProgram undoes
 * the language and the lock and may start the program anew with RestartSwitch, which IsRestart
 * recognises in the new process before it waits for the old one.
 */
#include "process/modMain_Startup.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "core/z_HtmlHelp.h"
#include "process/z_MainInit_Startup.h"
#include "core/z_Translate.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_FilesystemShell.h"
#include "platform/z_System.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

const QString RestartSwitch = QStringLiteral("-RESTART");

modMain::Launcher& CurrentLauncher()
{
    // Empty until SetLauncher fills it, and an empty launcher makes Launch fall back to QProcess.
    static modMain::Launcher launcher;
    return launcher;
}

bool Launch(const QString& program, const QStringList& arguments)
{
    const modMain::Launcher& launcher = CurrentLauncher();
    return launcher ? launcher(program, arguments) : QProcess::startDetached(program, arguments);
}

// A run's temporary log: the tick-count name with the process id in front, since two instances
// may start within one tick.
QString TemporaryLogName()
{
    return QString::number(QCoreApplication::applicationPid()) + u'-' +
           z_Filesystem::xGetTempFileNameFromTickCount(QStringLiteral("log"));
}

// The profile path starts out as the settings file and the result folder as the data folder.
// ProgramLog::Path reads DataFolder, so it is of use only after this has run.
void SetPathGlobals()
{
    ProcessState& process = Process();
    process.DataFolder = z_MainInit::DataFolderPath();
    process.SettingsFilePath = InDataFolder(QStringLiteral("config.ini"));
    process.CurrentProfilePath = process.SettingsFilePath;
    process.TmpLogName = TemporaryLogName();
    process.ResultFolder = process.DataFolder;
}

void SetProgressTexts()
{
    ProcessState& process = Process();
    process.ProgressIntervalMs = 1000;
    process.TextEscCancel = z_Translate::TL(3840, QStringLiteral("(Drücke ESC zum Abbrechen)"));
    process.TextCountingFiles = z_Translate::TL(3762, QStringLiteral("Dateianzahl wird ermittelt. Dateien: "));
    process.TextSourceLabel = z_Translate::TL(4059, QStringLiteral(" Quelle: "));
}

}  // namespace

namespace modMain {

bool Main(const QStringList& arguments, const ShowMainWindow& showMainWindow)
{
    return ZxTrap("Main", "modMain", [&] {
        ProcessState& process = Process();
        process.StartTime = z_API_Helper_Functions::NowAsDouble();
        // Set this early because the message box below takes it as its title and the restart wait
        // passes it on as the name to wait for.
        process.AppTitle = QStringLiteral("Zorvex");
        process.IsBetaBuild = 0;
        // Init_Sprache has not run yet, so this is the German help whatever the interface
        // language.
        process.HelpFilePath = QCoreApplication::applicationDirPath() + u'/' + z_HtmlHelp::GermanHelp;

        if (!z_System::xIsOS(18)) {
            MsgBox::Show(QStringLiteral("OS not supported"), MsgBox::Exclamation, process.AppTitle);
            return false;
        }
        // A restart begins only once the instance it replaces has gone.
        if (IsRestart(arguments) && !WaitForPreviousInstance(RestartTimeoutMs))
            return false;

        z_MainInit::InitMain();
        SetPathGlobals();
        z_API_Helper_Functions::xInitCommonControls();
        // The language comes before the next two steps: Init_Textbausteine chooses by LanguageId,
        // and SetProgressTexts fetches its texts through TL.
        z_Translate::Init_Sprache(z_HtmlHelp::EnglishHelp, QStringLiteral("ZorvexTL.txt"), true, arguments);
        Init_Textbausteine();
        SetProgressTexts();
        showMainWindow();
        return true;
    });
}

bool IsRestart(const QStringList& arguments)
{
    // The arguments after the program name are searched as one text, so "-x -RESTART" matches and
    // so does a longer word that contains the switch. An empty list gives false.
    return arguments.mid(1).join(u' ').contains(RestartSwitch);
}

bool WaitForPreviousInstance(int32_t timeoutMs)
{
    return z_System::WaitForMutexRelease(Process().AppTitle, timeoutMs, RestartPollMs, false);
}

void Init_Textbausteine()
{
    ZxTrap("Init_Textbausteine", "mMain", [&] {
        ProcessState& process = Process();
        process.ProductWebAddress = process.LanguageId == z_Translate::LangGerman
                                        ? QStringLiteral(ZORVEX_PRODUCT_WEB_ADDRESS_GERMAN)
                                        : QStringLiteral(ZORVEX_PRODUCT_WEB_ADDRESS);
    });
}

void EndProgram(bool restart)
{
    ZxTrap(
        "EndProgram", "modMain",
        [&] {
            z_Translate::Exit_Sprache();
            // Released before the launch, because the new instance waits for this lock for at most
            // RestartTimeoutMs.
            z_MainInit::xReleaseAppMutex();
            // With restart false the launcher is not called at all. A failed launch is thrown
            // inside the trapped function, so it reaches ZxTrap first; the language and the lock
            // are already given up by then.
            if (restart && !Launch(QCoreApplication::applicationFilePath(), {RestartSwitch}))
                throw ZxError(53, QStringLiteral("EndProgram"),
                              QStringLiteral("The program could not be started again: ") +
                                  QCoreApplication::applicationFilePath());
        },
        restart);
}

void SetLauncher(Launcher launcher)
{
    CurrentLauncher() = std::move(launcher);
}

}  // namespace modMain
