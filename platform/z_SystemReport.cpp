/*
 * Words the facts about machine, process and user as strings for the error report. The callback
 * registered at start-up turns the report's time into an OLE date and passes it on with the
 * process start time. Sizes and flags go through small helpers, so each kind of value keeps one
 * wording.
 */
#include "platform/z_System.h"

#include "core/ProcessState.h"
#include "platform/z_API_Helper_Functions.h"

#include <QDateTime>

namespace {

QString MegabyteText(int64_t bytes)
{
    return z_API_Helper_Functions::FormatByteSize(z_API_Helper_Functions::UnitMB, bytes, true, false);
}

QString FreeOfTotal(int64_t available, int64_t total)
{
    return MegabyteText(available) + u" Free / "_qs + MegabyteText(total) + u" Total"_qs;
}

// Local date and time as OLE days, the form of StartTime.
double OleDate(const QDateTime& when)
{
    constexpr int64_t OleEpochToUnixMs = 25569LL * 86400 * 1000;  // 1899-12-30 to 1970-01-01
    // Adding the UTC offset makes the day fraction show local clock time. Midnight UTC on
    // 1970-01-01 at an offset of 3600 seconds gives 25569 + 1/24.
    const int64_t localMs = when.toMSecsSinceEpoch() + int64_t{when.offsetFromUtc()} * 1000;
    return static_cast<double>(localMs + OleEpochToUnixMs) / 86400000.0;
}

QString TrueFalse(bool value)
{
    return value ? u"True"_qs : u"False"_qs;
}

}  // namespace

namespace z_System {

SystemReportValues GetErrorReportValues(double startTime, double now)
{
    const WinVersionInfo os = GetWinVersionName();
    // One call serves the RAM, load, page file and address space lines, so they share one reading.
    const MemoryStatus memory = GetMemoryStatusEx();
    const IEVersionInfo viewer = GetIEVersion();

    SystemReportValues values;
    values.AppUp = GetDateFromDiff(startTime, now);
    values.SysUp = GetSystemUpTime();
    values.OS = os.LongName + u" Version: "_qs + os.Version + u" ID: "_qs + os.PlatformId;
    values.Is64Bit = TrueFalse(Is64BitWindows());
    values.IE = QString::number(viewer.Major) + u'.' + QString::number(viewer.Minor) + u'.'
                + QString::number(viewer.Build);
    values.PhysRAM = FreeOfTotal(memory.AvailPhys, memory.TotalPhys);
    values.MemLoad = QString::number(memory.MemoryLoad) + u'%';
    values.RamUsed = MegabyteText(GetProcessMemoryUsed());
    values.Pagefile = FreeOfTotal(memory.AvailPageFile, memory.TotalPageFile);
    values.VirtMem = FreeOfTotal(memory.AvailVirtual, memory.TotalVirtual);
    values.CPU = GetCPUName();
    values.User = GetCurrentUserName();
    values.Comp = GetComputerNameText();
    values.Admin = TrueFalse(AdminRightsAvailable());
    return values;
}

void InstallSystemReportProvider()
{
    // StartTime is read when a report is made, not when the callback is registered.
    SetSystemReportProvider(
        [](const QDateTime& now) { return GetErrorReportValues(Process().StartTime, OleDate(now)); });
}

}  // namespace z_System
