/*
 * Turns numeric result codes of RAR operations into English messages. Opening and processing have
 * separate functions because the same number means different things: 12 is a broken header when
 * opening but a CRC error when processing. Both pass the helper's codes, from 101 up, to
 * HelperErrorText and leave unlisted numbers to UnknownError.
 */
#include "search/unrar.h"

namespace unrar {

namespace {

QString UnknownError(int32_t code)
{
    // Keeps the number in the text, so an unlisted code can still be identified.
    return QStringLiteral("Unknown error ") + QString::number(code);
}

// Failures of our helper process, which answer any call.
QString HelperErrorText(int32_t code)
{
    if (code == 101)
        return QStringLiteral("The RAR library failed on this archive");
    if (code == 102)
        return QStringLiteral("The RAR library made no progress on this archive and was stopped");
    if (code == 103)
        return QStringLiteral("The file was not unpacked");
    if (code == 104)
        return QStringLiteral("Cancelled");
    // The callers pass only the codes listed above; a new helper code needs a line here and a case
    // in their switches.
    return QString();
}

}  // namespace

QString RarOpenErrorText(int32_t code)
{
    switch (code) {
    case 11: return QStringLiteral("Not enough memory");
    case 12: return QStringLiteral("Archive is header broken");
    case 13: return QStringLiteral("Is not RAR archive");
    case 15: return QStringLiteral("Cannot open archive");
    // The headers are encrypted: the archive cannot even be listed without it.
    case 22:
    case 24: return QStringLiteral("A password is needed: the archive's file names are encrypted");
    // 103 and 104 are not expected from opening and would read "Unknown error 103" or "Unknown
    // error 104".
    case 101:
    case 102: return HelperErrorText(code);
    default: return UnknownError(code);
    }
}

QString RarProcessErrorText(int32_t code)
{
    switch (code) {
    case 12: return QStringLiteral("CRC error");
    case 13: return QStringLiteral("Bad volume");
    case 14: return QStringLiteral("Unknown archive format");
    case 15: return QStringLiteral("Volume open error");
    case 16: return QStringLiteral("File create error");
    case 17: return QStringLiteral("File close error");
    case 18: return QStringLiteral("Read error");
    case 19: return QStringLiteral("Write error");
    case 21: return QStringLiteral("Unknown error");
    case 22: return QStringLiteral("Missing password");
    case 101:
    case 102:
    case 103:
    case 104: return HelperErrorText(code);
    default: return UnknownError(code);
    }
}

QString NextVolumeText()
{
    return QStringLiteral("The file continues in the next volume of the archive, which is not read");
}

}  // namespace unrar
