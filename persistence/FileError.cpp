/*
 * Turns the errno value of a failed file call into a ZxError whose number depends on the kind of
 * failure and whose text joins the system's message with the path.
 */
#include "persistence/FileError.h"

#include "platform/z_API_Helper_Functions.h"

#include <cerrno>

bool IsAccessDenied(int32_t errnoValue)
{
    return errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS;
}

ZxError FileError(const char* source, int32_t errnoValue, const QString& path, std::source_location where)
{
    // Stays for a value that none of the tests below picks, such as EIO.
    int32_t number = 75;
    if (IsAccessDenied(errnoValue))
        number = 70;
    else if (errnoValue == ENOSPC || errnoValue == EDQUOT)
        number = 61;
    else if (errnoValue == ENOENT || errnoValue == ENOTDIR)
        number = 76;
    int32_t code = errnoValue;
    return ZxError(number, QString::fromUtf8(source),
                   z_API_Helper_Functions::GetAPIErrorText(false, code) + QStringLiteral(" (") + path + u')', where);
}
