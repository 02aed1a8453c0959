#pragma once

#include "persistence/ReplacingFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The pair of files of a saved result in the result folder: the row file (name + ".zsr2") and its
// sidecar (name + ".ini2"). A saved result exists only while both files do.
namespace SavedResultFiles {

inline const QString RowFileExtension = QStringLiteral(".zsr2");
inline const QString SidecarExtension = QStringLiteral(".ini2");

QString RowFilePath(const QString& folder, const QString& name);
QString SidecarPath(const QString& folder, const QString& name);

// The names of the row files in the folder that have their sidecar, in name order.
QStringList Names(const QString& folder);

// Deletes the row file, then the sidecar; a missing file counts as deleted. "" or the failure text.
QString Delete(const QString& folder, const QString& name);

enum class RenameOutcome { Renamed, NameTaken, Failed };
// Renames both files; when the sidecar cannot follow, the row file is renamed back, so the pair
// never splits. failure receives the error text of a failed rename.
RenameOutcome Rename(const QString& folder, const QString& oldName, const QString& newName, QString& failure);

// Writes a pair under temporary names. Commit puts both in place only after both were written:
// an earlier pair of the name stays whole when anything fails before, and when the sidecar cannot
// be put in place, the earlier row file comes back. Without a commit nothing on disk changes.
class PairWriter {
public:
    PairWriter(const QString& folder, const QString& name);

    bool Open();
    QIODevice& Rows() { return m_rows.Device(); }
    bool Commit(const QByteArray& sidecar);

    // The errno of the failed step and the file it concerned.
    int32_t Error() const { return m_error; }
    const QString& FailedPath() const { return m_failedPath; }

private:
    bool failed(const ReplacingFile& file);
    bool failed(int32_t error, const QString& path);

    ReplacingFile m_rows;
    ReplacingFile m_sidecar;
    int32_t m_error = 0;
    QString m_failedPath;
};

}  // namespace SavedResultFiles
