/*
 * Looks a shipped file up in two places, DataFolder first.
 */
#include "core/ShippedFile.h"

#include "core/ProcessState.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ShippedFilePath(const QString& relativePath)
{
    const QString inDataFolder = Process().DataFolder + u'/' + relativePath;
    // applicationDirPath needs an application object, so without one the second place is not
    // tried.
    if (QFileInfo::exists(inDataFolder) || QCoreApplication::instance() == nullptr)
        return inDataFolder;
    const QString besideProgram = QCoreApplication::applicationDirPath() + u'/' + relativePath;
    return QFileInfo::exists(besideProgram) ? besideProgram : inDataFolder;
}
