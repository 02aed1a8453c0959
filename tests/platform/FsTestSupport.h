#pragma once

#include "core/DiskName.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Small helpers for fixtures in a temporary folder.
namespace fs_test {

// Every byte of a name, also of one that is no text (platform/DiskName).
inline QByteArray Native(const QString& path)
{
    return DiskName::toByteArray(path);
}

inline void WriteFile(const QString& path, const QByteArray& content = "x")
{
    const int fd = open(Native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    const ssize_t written = write(fd, content.constData(), static_cast<size_t>(content.size()));
    close(fd);
    ASSERT_EQ(written, content.size());
}

inline struct stat LStat(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(Native(path).constData(), &st), 0) << path.toStdString();
    return st;
}

inline bool Exists(const QString& path)
{
    struct stat st;
    return lstat(Native(path).constData(), &st) == 0;
}

inline void Symlink(const QString& target, const QString& link)
{
    ASSERT_EQ(symlink(Native(target).constData(), Native(link).constData()), 0);
}

inline void MakeDir(const QString& path, mode_t mode = 0755)
{
    ASSERT_EQ(mkdir(Native(path).constData(), 0700), 0) << path.toStdString();
    ASSERT_EQ(chmod(Native(path).constData(), mode), 0);
}

inline void SetMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(chmod(Native(path).constData(), mode), 0) << path.toStdString();
}

inline bool RunningAsRoot()
{
    return geteuid() == 0;
}

// Two folders on different file systems, or empty texts when this machine has only one.
inline bool OtherFileSystem(const QString& here, QString& other)
{
    struct stat a, b;
    if (stat(Native(here).constData(), &a) != 0 || stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev)
        return false;
    other = QStringLiteral("/dev/shm");
    return true;
}

}  // namespace fs_test
