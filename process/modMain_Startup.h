#pragma once

#include <QStringList>
#include <cstdint>
#include <functional>

// The process entry and its end: start-up fills the process state and shows the main window; the
// main window's unload ends the process through EndProgram.
namespace modMain {

// How long a start with "-RESTART" waits for the previous instance, and how often it looks.
inline constexpr int32_t RestartTimeoutMs = 5000;
inline constexpr int32_t RestartPollMs = 500;

// Shows the main window modeless; start-up calls it as its last step.
using ShowMainWindow = std::function<void()>;

// Start-up in its fixed order: start time and titles, the restart wait, InitMain, the path globals,
// the interface language, the product web address and the progress texts, then the main window.
// arguments as QCoreApplication::arguments() gives them, the program first. False when the program
// must end at once (refused operating system, a failed start-up), true once the window is shown.
bool Main(const QStringList& arguments, const ShowMainWindow& showMainWindow);

// True when the command line holds "-RESTART" anywhere, in this letter case (the program name aside).
bool IsRestart(const QStringList& arguments);

// Waits until no other instance holds the application lock, at most timeoutMs; false on time-out.
// Start-up goes on either way: another instance may run beside the one that restarts.
bool WaitForPreviousInstance(int32_t timeoutMs);

// ProductWebAddress from LanguageId: the German address for German, the international one otherwise.
void Init_Textbausteine();

// The end of the process as the main window's unload runs it: frees the language, releases the
// application locks and, after a change of the interface language, starts the program again with
// "-RESTART".
void EndProgram(bool restart);

// Starts a program detached with an argument list; false when it could not be started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
// The launcher EndProgram restarts the program with; an empty one restores QProcess::startDetached.
void SetLauncher(Launcher launcher);

}  // namespace modMain
