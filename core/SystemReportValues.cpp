#include "core/SystemReportValues.h"

#include <utility>

namespace {

SystemReportProvider& Registered()
{
    static SystemReportProvider provider;
    return provider;
}

}  // namespace

void SetSystemReportProvider(SystemReportProvider provider)
{
    Registered() = std::move(provider);
}

SystemReportValues CurrentSystemReportValues(const QDateTime& now) noexcept
{
    try {
        if (const SystemReportProvider& provider = Registered())
            return provider(now);
    } catch (...) {
        // A report is being built: its system lines stay empty rather than report again.
    }
    return {};
}
