#pragma once

#include "search/CandidateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A temporary folder tree built by relative paths; removed with the object.
class Tree {
public:
    QString Root() const { return m_dir.path(); }
    QString PathOf(const QString& relative) const { return m_dir.filePath(relative); }

    void File(const QString& relative, const QByteArray& bytes = "x")
    {
        QDir().mkpath(QFileInfo(PathOf(relative)).path());
        QFile file(PathOf(relative));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    void Folder(const QString& relative) { QDir().mkpath(PathOf(relative)); }
    // A symbolic link at `relative` whose text is `target`.
    void Link(const QString& target, const QString& relative)
    {
        QDir().mkpath(QFileInfo(PathOf(relative)).path());
        symlink(QFile::encodeName(target).constData(), QFile::encodeName(PathOf(relative)).constData());
    }
    void Fifo(const QString& relative) { mkfifo(QFile::encodeName(PathOf(relative)).constData(), 0600); }

private:
    QTemporaryDir m_dir;
};

// The files a walk handed on, as paths relative to a root.
struct ReceivedFile {
    std::string Relative;
    int64_t Size = 0;
    int32_t SourceFolder = 0;
};

inline std::string RelativeTo(const QString& root, std::string_view path)
{
    const std::string prefix = root.toStdString() + "/";
    std::string text(path);
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}
