#pragma once

#include "search/CandidateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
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

// A chain of folders "d/d/d/..." below `parent`, made and removed through descriptors, so that
// neither depth nor path length is a limit. `atLevel(folderFd, level)` may add entries at a level
// (from 1); files only, which removal unlinks.
class DeepChain {
public:
    DeepChain(const QString& parent, int depth, const std::function<void(int, int)>& atLevel)
        : m_parent(open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int fd = dup(m_parent);
        for (int level = 1; level <= depth && fd >= 0; ++level) {
            mkdirat(fd, "d", 0700);
            const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
            if (fd >= 0 && atLevel)
                atLevel(fd, level);
        }
        if (fd >= 0)
            close(fd);
    }
    // Removes level by level from the top: the second level is moved up in place of the first.
    ~DeepChain()
    {
        for (;;) {
            const int top = openat(m_parent, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (top < 0)
                break;
            const bool deeper = renameat(top, "d", m_parent, "d.next") == 0;
            RemoveFiles(top);
            close(top);
            unlinkat(m_parent, "d", AT_REMOVEDIR);
            if (!deeper || renameat(m_parent, "d.next", m_parent, "d") != 0)
                break;
        }
        close(m_parent);
    }
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    static void AddFile(int folder, const char* name)
    {
        const int fd = openat(folder, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = write(fd, name, 1);
            close(fd);
        }
    }

private:
    static void RemoveFiles(int folder)
    {
        DIR* listing = fdopendir(dup(folder));
        if (!listing)
            return;
        std::vector<std::string> names;
        while (const dirent* entry = readdir(listing)) {
            if (entry->d_type != DT_DIR)
                names.emplace_back(entry->d_name);
        }
        closedir(listing);
        for (const std::string& name : names)
            unlinkat(folder, name.c_str(), 0);
    }

    int m_parent;
};

// The descriptors the process holds open now.
inline int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* listing = opendir("/proc/self/fd")) {
        while (readdir(listing))
            ++count;
        closedir(listing);
    }
    return count - 3;  // ".", ".." and the listing's own
}
