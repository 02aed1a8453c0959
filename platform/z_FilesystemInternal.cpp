#include "platform/z_FilesystemInternal.h"

#include "core/ProcessState.h"
#include "core/ValueText.h"
#include "platform/z_API_Helper_Functions.h"

#include <QDateTime>
#include <QFile>

namespace z_Filesystem::detail {

QString OsErrorText(int32_t code)
{
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

QString OsErrorTextWithPath(int32_t code, const QString& path)
{
    return OsErrorText(code) + QStringLiteral(" (") + path + u')';
}

void LogErrorLine(const QString& text)
{
    QFile log(Process().DataFolder + QStringLiteral("/error.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write((GeneralDate(QDateTime::currentDateTime()) + QStringLiteral(" - ") + text + QStringLiteral("\r\n\r\n")).toUtf8());
}

}  // namespace z_Filesystem::detail
