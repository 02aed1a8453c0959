#pragma once

#include "core/DiskName.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

// Shared by the source files of z_Filesystem only.
namespace z_Filesystem::detail {

inline QByteArray Native(const QString& path)
{
    return DiskName::toByteArray(path);
}

// "#n - text" of an errno value.
QString OsErrorText(int32_t code);
// "#n - text (path)", the failure text of the deletion primitives.
QString OsErrorTextWithPath(int32_t code, const QString& path);

}  // namespace z_Filesystem::detail
