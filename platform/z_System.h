#pragma once

#include "core/SystemReportValues.h"

#include <QString>
#include <cstdint>

// Questions about the operating system, the machine, the user and the own process, the %NAME% expansion,
// the wait for a named lock and the wording of elapsed times.
namespace z_System {

// The operating-system feature tests start-up asks: 3 (NT 4 or later) and 18 (XP or later) hold on
// Linux; every other number is false.
bool xIsOS(int32_t feature);
bool IsWinNT4();
// True on a 64-bit kernel.
bool Is64BitWindows();
// True for the superuser (effective uid 0).
bool AdminRightsAvailable();

// The login name of the effective user; $USER when the user database has no entry; "" when neither.
QString GetCurrentUserName();
QString GetComputerNameText();

// The resident set of the own process in bytes; 0 when it cannot be read.
int64_t GetProcessMemoryUsed();

// Memory figures in bytes, 0 where unknown. Page file stands for RAM plus swap; virtual memory is the
// own address space (its limit, or what the architecture gives a process, less what is mapped).
struct MemoryStatus {
    uint32_t MemoryLoad = 0;  // per cent of RAM in use
    int64_t TotalPhys = 0;
    int64_t AvailPhys = 0;
    int64_t TotalPageFile = 0;
    int64_t AvailPageFile = 0;
    int64_t TotalVirtual = 0;
    int64_t AvailVirtual = 0;
};
MemoryStatus GetMemoryStatusEx();

// The version of the help viewer (Qt's text browser), never 0.0.0.
struct IEVersionInfo {
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = 0;
};
IEVersionInfo GetIEVersion();

// The system line: distribution and kernel. Version is the kernel's major.minor, Build its patch
// level, PlatformId the kernel type ("Linux").
struct WinVersionInfo {
    QString LongName;
    QString ShortName;
    QString Version;
    QString Build;
    QString PlatformId;
    bool IsServer = false;
    int32_t Major = 0;
    int32_t Minor = 0;
};
WinVersionInfo GetWinVersionName();

// The name of every processor package, each followed by a tab; the CPU architecture when no name is known.
QString GetCPUName();

// Written once at start-up by InitDateFormats: the locale name and the "General Date" format, the
// same GeneralDatePattern (core/ValueText.h) that value texts and the error report's time use.
inline QString LocaleId;
inline QString GeneralDateFormat;
void InitDateFormats();

// The value of an environment variable; the Windows names the program uses (TEMP, TMP, APPDATA,
// USERPROFILE, USERNAME, COMPUTERNAME) are answered in any letter case from their Linux sources when
// the environment does not set them. "" when unknown.
QString xGetEnvironmentVariable(const QString& name);
// The text with its %NAME% tokens expanded: the "%" signs pair strictly from the left, a token whose
// value is empty stays as written, a replaced value is never expanded again.
QString ReplaceSystemvariablen(const QString& text);

// True as soon as nobody holds the named lock; polls every pollMs until more than timeoutMs have
// passed, then returns false, or ends the process at once with the end flag. Pending events are
// processed between polls when an application object exists.
bool WaitForMutexRelease(const QString& name, int32_t timeoutMs, int32_t pollMs, bool endOnTimeout);

// "h:mm:ss", above one day preceded by "1 day" or "<n> days" and a blank.
QString UpTimeText(uint64_t seconds);
// The time since the system started (boot time, suspend included).
QString GetSystemUpTime();
// "h:mm:ss", above one day preceded by the translated day part ("1 Tag", "%1 Tage",
// "%1 Jahr(e) %2 Tag(e)") and a blank.
QString DurationText(int64_t seconds);
// The time between two OLE dates (either order) as DurationText words it.
QString GetDateFromDiff(double first, double second);

// The system lines of the error report (core's SystemReportValues), each formatted as the report
// prints it after its label. startTime and now are OLE dates.
SystemReportValues GetErrorReportValues(double startTime, double now);
// Makes the error report take its system lines from here; start-up calls it once.
void InstallSystemReportProvider();

}  // namespace z_System
