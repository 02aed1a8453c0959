#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

// The run's own folder for extracted archive members: a uniquely named folder created below the
// folder the settings name. Only this folder is ever deleted, never the configured one, so a
// mistyped setting (a home folder, a shared folder) cannot cost user data and two instances do
// not remove each other's copies.
class ArchiveScratchFolder {
public:
    ArchiveScratchFolder();
    ~ArchiveScratchFolder();
    ArchiveScratchFolder(const ArchiveScratchFolder&) = delete;
    ArchiveScratchFolder& operator=(const ArchiveScratchFolder&) = delete;

    // Replaces any folder made before. `configured` is the settings text; blanks are trimmed and
    // %NAME% variables expanded. When no folder can be made below it, one below "/tmp/ZXtemp" is
    // used. Returns the folder with a trailing "/", or empty when none could be made.
    QString Prepare(const QString& configured);

    // Deletes the folder with what it holds; also done on destruction.
    void Remove();

    QString Path() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
