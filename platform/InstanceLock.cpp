#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString& name)
    : m_path(LockFilePath(name))
{
}

InstanceLock::~InstanceLock()
{
    Release();
}

bool InstanceLock::Acquire()
{
    if (IsAcquired())
        return true;
    QDir().mkpath(QFileInfo(m_path).path());
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // Blocking, yet never for long: only a probe takes the lock exclusively, and only for an instant.
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    // The file stays: removing it would let a second process lock a fresh file while a third still
    // holds the old one.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

QString InstanceLock::LockFilePath(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString fileName = name;
    fileName.replace(u'/', u'_');
    return folder + u'/' + fileName + u".lock"_qs;
}

bool InstanceLock::IsHeld(const QString& name)
{
    const int fd = ::open(QFile::encodeName(LockFilePath(name)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // Only an exclusive probe conflicts with the holders' shared locks; it is given up at once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
