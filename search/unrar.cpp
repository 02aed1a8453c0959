#include "search/unrar.h"

namespace unrar {

namespace {

QString UnknownError(int32_t code)
{
    return QStringLiteral("Unknown error ") + QString::number(code);
}

}  // namespace

QString RarOpenErrorText(int32_t code)
{
    switch (code) {
    case 11: return QStringLiteral("Not enough memory");
    case 12: return QStringLiteral("Archive is header broken");
    case 13: return QStringLiteral("Is not RAR archive");
    case 15: return QStringLiteral("Cannot open archive");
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
    default: return UnknownError(code);
    }
}

QString TruncatedMemberText()
{
    return QStringLiteral("Unexpected end of archive");
}

}  // namespace unrar
