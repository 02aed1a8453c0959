/*
 * Sets up process-wide state at start-up and holds the two application locks. InitMain fills the
 * shared ProcessState in a fixed order: the data folder comes from DataFolderPath, the version
 * text from FormatVersionText, and xCreateMutex then builds the locks from the state's AppTitle.
 * The locks live in one function-local static array, which xReleaseAppMutex empties again.
 */
#include "process/z_MainInit_Startup.h"

#include "app/Version.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "platform/InstanceLock.h"
#include "platform/z_API_Helper_Functions.h"
#include "platform/z_System.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <array>
#include <memory>
#include <unistd.h>

namespace {

// The two application locks of this instance, held from start-up to shut-down.
std::array<std::unique_ptr<InstanceLock>, 2>& AppMutexHandles()
{
    // Built on the first call and starts as two null pointers, so a release before any creation
    // finds nothing to reset.
    static std::array<std::unique_ptr<InstanceLock>, 2> handles;
    return handles;
}

// Creating an entry in a folder needs both write and search permission, hence W_OK together with
// X_OK.
bool IsWritableFolder(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString CreatedFolder(const QString& folder)
{
    QDir().mkpath(folder);
    // A relative folder is made absolute here, so a later change of the current directory does not
    // move the data.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

}  // namespace

namespace z_MainInit {

void InitMain()
{
    ZxTrap("InitMain", "modMainInit", [&] {
        ProcessState& process = Process();
        process.ErrorCount = 0;
        process.DataFolder = DataFolderPath();
        process.ResultFolder = process.DataFolder;
        process.VersionText = FormatVersionText(ZorvexVersionMajor, ZorvexVersionMinor, ZorvexVersionRevision);
        QCoreApplication::setApplicationVersion(process.VersionText);
        process.IsNT = z_System::xIsOS(3);
        z_System::InitDateFormats();
        // AppTitle is read here but not set by this function, so it must hold its value before
        // InitMain runs.
        xCreateMutex(process.AppTitle);
        z_API_Helper_Functions::InitPerformanceFrequency();
    });
}

QString FormatVersionText(int major, int minor, int revision)
{
    QString text = QString::number(major) + u'.' + QString::number(minor);
    if (revision > 0)
        text += u'.' + QString::number(revision);
    return text;
}

QString DataFolderPath()
{
    const QString chosen = qEnvironmentVariable(DataFolderVariable);
    if (!chosen.isEmpty())
        return CreatedFolder(chosen);
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (IsWritableFolder(programFolder))
        return programFolder;
    return CreatedFolder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void xCreateMutex(const QString& name)
{
    ZxTrap(
        "xCreateMutex", "z_MainInit",
        [&] {
            const std::array<QString, 2> names{name, QStringLiteral("Global\\g") + name};
            auto& handles = AppMutexHandles();
            for (size_t i = 0; i < handles.size(); ++i) {
                // Assigning over an earlier lock destroys it, so a second call replaces the pair.
                handles[i] = std::make_unique<InstanceLock>(names[i]);
                handles[i]->Acquire();
            }
        },
        name);
}

void xReleaseAppMutex()
{
    ZxTrap("xReleaseAppMutex", "z_MainInit", [&] {
        for (std::unique_ptr<InstanceLock>& handle : AppMutexHandles())
            handle.reset();
    });
}

}  // namespace z_MainInit
