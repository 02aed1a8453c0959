/*
 * Words errno values for the file primitives through GetAPIErrorText, with the number in front
 * and, on request, the path behind.
 */
#include "platform/z_FilesystemInternal.h"

#include "platform/z_API_Helper_Functions.h"

namespace z_Filesystem::detail {

QString OsErrorText(int32_t code)
{
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

QString OsErrorTextWithPath(int32_t code, const QString& path)
{
    return OsErrorText(code) + QStringLiteral(" (") + path + u')';
}

}  // namespace z_Filesystem::detail
