/*
 * Writes new content to a temporary file beside the target and then renames it over the target,
 * which keeps its old content until that moment. The order is Open, writing, Finish, Commit.
 * m_exists records that the temporary file is on disk; Discard, also run by the destructor,
 * removes it unless Commit has cleared the flag.
 */
#include "persistence/ReplacingFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(QString target) : m_target(std::move(target)) {}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

bool ReplacingFile::failed(int32_t error)
{
    m_error = error != 0 ? error : EIO;
    return false;
}

bool ReplacingFile::Open()
{
    const QByteArray target = QFile::encodeName(m_target);
    // The rename needs write access to the folder only, so a write-protected target has to be
    // refused here.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return failed(errno);
    const QFileInfo info(m_target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_temp = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
                 QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        // O_EXCL makes a name already in use fail, and the loop tries another.
        const int fd = ::open(QFile::encodeName(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return failed(errno);
        m_exists = true;
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return failed(EIO);
        }
        return true;
    }
    return failed(EEXIST);
}

bool ReplacingFile::Finish()
{
    if (!m_file.isOpen())
        return failed(m_error);
    errno = 0;
    if (!m_file.flush())
        return failed(errno);
    // Forces the content to disk before Commit can give it the target's name.
    if (::fsync(m_file.handle()) != 0)
        return failed(errno);
    m_file.close();
    return true;
}

bool ReplacingFile::Commit()
{
    if (!m_exists || m_file.isOpen())
        return failed(m_error);
    if (::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failed(errno);
    m_exists = false;
    return true;
}

void ReplacingFile::Discard()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_exists)
        ::unlink(QFile::encodeName(m_temp).constData());
    m_exists = false;
}
