#include "platform/DirListing.h"

#include "platform/z_API_Helper_Functions.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int DirOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool IsAscii(const char* name, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return false;
    return true;
}

// File names are bytes; only names that survive the trip to text and back can be handled by path.
bool DecodeName(const char* name, QString& text)
{
    const size_t length = std::strlen(name);
    text = QString::fromUtf8(name, static_cast<qsizetype>(length));
    if (IsAscii(name, length))
        return true;
    const QByteArray back = text.toUtf8();
    return back.size() == static_cast<qsizetype>(length) && std::memcmp(back.constData(), name, length) == 0;
}

}  // namespace

DirListing::DirListing(const QString& folder, bool followLink)
{
    const int fd = open(QFile::encodeName(folder).constData(), DirOpenFlags | (followLink ? 0 : O_NOFOLLOW));
    Adopt(fd);
}

DirListing::DirListing(const DirListing& parent, const char* name)
{
    const int fd = parent.IsOpen() ? openat(parent.Fd(), name, DirOpenFlags | O_NOFOLLOW) : -1;
    if (!parent.IsOpen())
        errno = EBADF;
    Adopt(fd);
}

DirListing::~DirListing()
{
    if (m_dir)
        closedir(m_dir);
}

void DirListing::Adopt(int fd)
{
    if (fd < 0) {
        m_openError = z_API_Helper_Functions::KeepErrno();
        return;
    }
    struct stat st;
    if (fstat(fd, &st) == 0)
        m_dev = st.st_dev;
    m_dir = fdopendir(fd);
    if (!m_dir) {
        m_openError = z_API_Helper_Functions::KeepErrno();
        close(fd);
    }
}

int DirListing::Fd() const
{
    return m_dir ? dirfd(m_dir) : -1;
}

const char* DirListing::NextName()
{
    if (!m_dir)
        return nullptr;
    while (const dirent* entry = readdir(m_dir)) {
        if (!IsDotOrDotDot(entry->d_name))
            return entry->d_name;
    }
    return nullptr;
}

bool DirListing::Next(FindData& entry)
{
    while (const char* name = NextName()) {
        if (!DecodeName(name, entry.Name)) {
            m_problems.push_back({QByteArray(name), 0});
            continue;
        }
        if (!StatEntry(Fd(), name, m_dev, entry)) {
            const int32_t error = z_API_Helper_Functions::LastOsError();
            if (error != ENOENT)
                m_problems.push_back({QByteArray(name), error});
            continue;
        }
        if (!entry.IsSpecial())
            return true;
    }
    return false;
}
