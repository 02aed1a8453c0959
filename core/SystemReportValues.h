#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The system lines of an error report, each formatted as the report prints it after its label.
// The platform layer knows them; start-up installs a provider that asks it. Without a provider
// the lines stay empty.
struct SystemReportValues {
    QString AppUp;
    QString SysUp;
    QString OS;
    QString Is64Bit;
    QString IE;
    QString PhysRAM;
    QString MemLoad;
    QString RamUsed;
    QString Pagefile;
    QString VirtMem;
    QString CPU;
    QString User;
    QString Comp;
    QString Admin;
};

// Called with the report's time; StartTime is in ProcessState. An empty function removes it.
using SystemReportProvider = std::function<SystemReportValues(const QDateTime& now)>;
void SetSystemReportProvider(SystemReportProvider provider);
// The provider's values; empty ones when there is none or when it fails.
SystemReportValues CurrentSystemReportValues(const QDateTime& now) noexcept;
