#pragma once

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

// A file written under a temporary name beside its target and renamed over it only when asked, so
// a failed or cancelled write never touches the file that was there. The temporary file is removed
// unless it was renamed. Failures keep their errno.
class ReplacingFile {
public:
    explicit ReplacingFile(QString target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary file. An existing target that may not be written is refused (EACCES),
    // as writing it in place would be.
    bool Open();
    QIODevice& Device() { return m_file; }
    // Flushes, syncs and closes the temporary file.
    bool Finish();
    // Renames the finished temporary file over the target.
    bool Commit();
    // Removes the temporary file.
    void Discard();

    const QString& Target() const { return m_target; }
    const QString& TempPath() const { return m_temp; }
    // The errno of the step that failed, 0 before any failure.
    int32_t Error() const { return m_error; }

private:
    bool failed(int32_t error);

    QString m_target;
    QString m_temp;
    QFile m_file;
    bool m_exists = false;  // the temporary file is on disk
    int32_t m_error = 0;
};
