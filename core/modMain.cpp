#include "core/modMain.h"

#include "core/ProcessState.h"

namespace modMain {

void ReportError(const QString&, const QString&, uint32_t, const ZxError&, const std::vector<QVariant>&)
{
    ++Process().ErrorCount;
}

void LogProtokoll(const QString&, bool, bool) {}

QString GetSettings(const QString&, const QString&, const QString& defaultValue, const QString&)
{
    return defaultValue;
}

void StoreSettings(const QString&, const QString&, const QString&, const QString&) {}

}  // namespace modMain
