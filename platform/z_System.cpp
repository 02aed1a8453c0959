/*
 * Answers questions about the machine, the system and the process from /proc, os-release, uname
 * and Qt, in the form of the matching Windows queries. Files are read afresh on each call and
 * handed to SystemInfoParsers; a value that cannot be had becomes 0 or a more general name, so
 * callers get no error. InitDateFormats differs in that it stores its result in LocaleId and
 * GeneralDateFormat, and WaitForMutexRelease in that it blocks and may end the process.
 */
#include "platform/z_System.h"

#include "core/Trap.h"
#include "core/ValueText.h"
#include "platform/InstanceLock.h"
#include "platform/SystemInfoParsers.h"
#include "platform/UserAccounts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSysInfo>
#include <QThread>
#include <QVersionNumber>

#include <algorithm>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

QByteArray ReadProcFile(const QString& path)
{
    QFile file(path);
    // Files under /proc report size 0, so read to the end.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

namespace z_System {

bool xIsOS(int32_t feature)
{
    constexpr int32_t OS_NT4ORGREATER = 3;
    constexpr int32_t OS_XPORGREATER = 18;
    // Just these two features are reported as present; any other number gives false.
    return feature == OS_NT4ORGREATER || feature == OS_XPORGREATER;
}

bool IsWinNT4()
{
    return false;
}

bool Is64BitWindows()
{
    const QString architecture = QSysInfo::currentCpuArchitecture();
    // Asks for the processor and not for the build of the program. The two names compared in full
    // are 64-bit architectures without "64" in their name.
    return architecture.contains(u"64") || architecture == u"s390x" || architecture == u"sparcv9";
}

bool AdminRightsAvailable()
{
    // The effective user decides what the process may do, so a program started with root rights by
    // another user counts as well.
    return ::geteuid() == 0;
}

QString GetCurrentUserName()
{
    return ZxTrap("GetCurrentUserName", "z_System", [] {
        const QString name = UserAccounts::NameOfUid(::geteuid());
        // USER is only the fallback: it is an ordinary variable that may be unset or differ from
        // the effective user.
        return name.isEmpty() ? qEnvironmentVariable("USER") : name;
    });
}

QString GetComputerNameText()
{
    return QSysInfo::machineHostName();
}

int64_t GetProcessMemoryUsed()
{
    const int64_t rss = SystemInfoParsers::ProcKilobyteField(ReadProcFile(u"/proc/self/status"_qs), "VmRSS");
    return rss > 0 ? rss : 0;
}

MemoryStatus GetMemoryStatusEx()
{
    using SystemInfoParsers::ProcKilobyteField;
    const QByteArray meminfo = ReadProcFile(u"/proc/meminfo"_qs);
    // Negative results are raised to 0, so they cannot distort the sums below.
    const auto field = [&](const QByteArray& name) { return std::max<int64_t>(0, ProcKilobyteField(meminfo, name)); };

    MemoryStatus status;
    status.TotalPhys = field("MemTotal");
    status.AvailPhys = field("MemAvailable");
    // Windows counts memory and swap together here: 8 GiB of memory and 2 GiB of swap give 10 GiB.
    status.TotalPageFile = status.TotalPhys + field("SwapTotal");
    status.AvailPageFile = status.AvailPhys + field("SwapFree");
    // Multiplied before dividing, as the integer division would otherwise give 0: with 4 of 16 GiB
    // available, 100 * 12 / 16 = 75. Without a total there is nothing to divide by.
    if (status.TotalPhys > 0)
        status.MemoryLoad = static_cast<uint32_t>(100 * (status.TotalPhys - status.AvailPhys) / status.TotalPhys);

    rlimit limit {};
    const bool limited = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    // Without a limit a 64-bit process may map 128 TiB (47 bits), a 32-bit one 3 GiB.
    const int64_t architectureSpace = sizeof(void*) == 8 ? (int64_t{1} << 47) : (int64_t{3} << 30);
    // The soft limit on address space counts, since that is the one the kernel enforces.
    status.TotalVirtual = limited ? static_cast<int64_t>(limit.rlim_cur) : architectureSpace;
    const int64_t mapped = ProcKilobyteField(ReadProcFile(u"/proc/self/status"_qs), "VmSize");
    status.AvailVirtual = std::max<int64_t>(0, status.TotalVirtual - std::max<int64_t>(0, mapped));
    return status;
}

IEVersionInfo GetIEVersion()
{
    // Gives the version of the Qt library loaded at run time, which can differ from the one used
    // for building.
    const QVersionNumber qt = QLibraryInfo::version();
    return {qt.majorVersion(), qt.minorVersion(), qt.microVersion()};
}

WinVersionInfo GetWinVersionName()
{
    QByteArray osRelease = ReadProcFile(u"/etc/os-release"_qs);
    // The os-release standard names this as the second place to look when the file in /etc is
    // missing.
    if (osRelease.isEmpty())
        osRelease = ReadProcFile(u"/usr/lib/os-release"_qs);
    const SystemInfoParsers::OsRelease release = SystemInfoParsers::ParseOsRelease(osRelease);

    // Zeroed first, so that its texts are empty and terminated even if uname fails.
    utsname kernel {};
    ::uname(&kernel);
    const QString kernelRelease = QString::fromLocal8Bit(kernel.release);
    // Reads the leading numbers only: "6.1.0-13-amd64" gives 6.1.0, and so Version "6.1" and Build
    // "0".
    const QVersionNumber kernelVersion = QVersionNumber::fromString(kernelRelease);

    WinVersionInfo info;
    const QString distribution = !release.PrettyName.isEmpty() ? release.PrettyName
                                 : !release.Name.isEmpty()      ? release.Name
                                                                : QString::fromLocal8Bit(kernel.sysname);
    info.LongName = distribution + u" (Kernel "_qs + kernelRelease + u')';
    // Id "debian" and VersionId "12" with that kernel give "debian 12 K6.1.0-13-amd64".
    info.ShortName = (release.Id.isEmpty() ? u"linux"_qs : release.Id)
                     + (release.VersionId.isEmpty() ? QString() : u' ' + release.VersionId) + u" K"_qs + kernelRelease;
    info.Major = kernelVersion.majorVersion();
    info.Minor = kernelVersion.minorVersion();
    info.Version = QString::number(info.Major) + u'.' + QString::number(info.Minor);
    info.Build = QString::number(std::max(0, kernelVersion.microVersion()));
    info.PlatformId = QString::fromLocal8Bit(kernel.sysname);
    return info;
}

QString GetCPUName()
{
    QStringList names = SystemInfoParsers::ParseCpuInfo(ReadProcFile(u"/proc/cpuinfo"_qs));
    if (names.isEmpty())
        names.append(QSysInfo::currentCpuArchitecture());
    QString text;
    // Every name is followed by a tab, the last one too, so splitting the text leaves an empty
    // piece at the end.
    for (const QString& name : names)
        text += name + u'\t';
    return text;
}

void InitDateFormats()
{
    const QLocale locale = QLocale::system();
    // Both values describe the system locale only from this call on, so it belongs before the
    // first use of them.
    LocaleId = locale.name();
    GeneralDateFormat = GeneralDatePattern(locale);
}

// Returns true as soon as the lock is free, without sleeping if it is free at the start. The time
// is tested only after a pause, so the wait can overrun by about one interval: with a timeout of
// 1000 and a poll of 300 it ends near 1200 ms.
bool WaitForMutexRelease(const QString& name, int32_t timeoutMs, int32_t pollMs, bool endOnTimeout)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (InstanceLock::IsHeld(name)) {
        // msleep takes an unsigned number, so a negative interval would turn into an enormous
        // pause.
        QThread::msleep(static_cast<unsigned long>(std::max(0, pollMs)));
        // Keeps windows responsive during the wait. Event handlers can therefore run in the middle
        // of this call.
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents();
        if (elapsed.elapsed() > timeoutMs) {
            // _Exit ends the process at once, without destructors, exit handlers or flushing of
            // buffered output.
            if (endOnTimeout)
                std::_Exit(EXIT_FAILURE);
            return false;
        }
    }
    return true;
}

}  // namespace z_System
