#include "platform/z_System.h"

#include "platform/z_API_Helper_Functions.h"

namespace {

QString MegabyteText(int64_t bytes)
{
    return z_API_Helper_Functions::FormatByteSize(z_API_Helper_Functions::UnitMB, bytes, true, false);
}

QString FreeOfTotal(int64_t available, int64_t total)
{
    return MegabyteText(available) + u" Free / "_qs + MegabyteText(total) + u" Total"_qs;
}

QString TrueFalse(bool value)
{
    return value ? u"True"_qs : u"False"_qs;
}

}  // namespace

namespace z_System {

ErrorReportValues GetErrorReportValues(double startTime, double now)
{
    const WinVersionInfo os = GetWinVersionName();
    const MemoryStatus memory = GetMemoryStatusEx();
    const IEVersionInfo viewer = GetIEVersion();

    ErrorReportValues values;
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

}  // namespace z_System
