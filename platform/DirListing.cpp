/*
 * Lists a folder through its open descriptor, either as raw names or as decoded entries with their
 * metadata. DirReader owns the descriptor and the batch buffer; DirListing adds the opening, the
 * decoding and the look-up of each entry. Its NextName and Next advance the same position, so an
 * entry taken by one is not seen by the other.
 */
#include "platform/DirListing.h"

#include "core/DiskName.h"
#include "platform/z_API_Helper_Functions.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int DirOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// What one getdents64 fills; the size the C library's directory streams use.
constexpr size_t ReadBatchBytes = 32 * 1024;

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
    // Invalid bytes decode to U+FFFD, which encodes as three bytes: a name of the single byte 0xFF
    // comes back with length 3 and is refused.
    const QByteArray back = text.toUtf8();
    return back.size() == static_cast<qsizetype>(length) && std::memcmp(back.constData(), name, length) == 0;
}

int OpenSubfolder(const DirListing& parent, const char* name)
{
    if (!parent.IsOpen()) {
        // The constructor that receives the -1 reads errno as the reason, so it must be set here
        // too.
        errno = EBADF;
        return -1;
    }
    return openat(parent.Fd(), name, DirOpenFlags | O_NOFOLLOW);
}

}  // namespace

DirReader::~DirReader()
{
    if (m_fd >= 0)
        close(m_fd);
}

const dirent64* DirReader::Next()
{
    if (m_fd < 0 || m_error != 0)
        return nullptr;
    if (!m_buffer)
        m_buffer = std::make_unique_for_overwrite<char[]>(ReadBatchBytes);
    for (;;) {
        while (m_offset < m_filled) {
            const auto* entry = reinterpret_cast<const dirent64*>(m_buffer.get() + m_offset);
            // Records vary in length, so d_reclen leads to the next one. The returned entry points
            // into the buffer, which the next refill overwrites.
            m_offset += entry->d_reclen;
            if (!IsDotOrDotDot(entry->d_name))
                return entry;
        }
        ssize_t filled;
        do
            filled = getdents64(m_fd, m_buffer.get(), ReadBatchBytes);
        while (filled < 0 && errno == EINTR);
        if (filled <= 0) {
            // A stored error is final: later calls return nullptr without reading again.
            m_error = filled < 0 && errno != ENOENT ? errno : 0;
            return nullptr;
        }
        m_filled = static_cast<size_t>(filled);
        m_offset = 0;
    }
}

DirListing::DirListing(const QString& folder, bool followLink)
    : DirListing(open(DiskName::toByteArray(folder).constData(), DirOpenFlags | (followLink ? 0 : O_NOFOLLOW)))
{
}

DirListing::DirListing(const DirListing& parent, const char* name)
    : DirListing(OpenSubfolder(parent, name))
{
}

DirListing::DirListing(int fd) : m_entries(fd)
{
    if (fd < 0) {
        m_openError = z_API_Helper_Functions::KeepErrno();
        return;
    }
    // If fstat fails the listing stays usable and Dev() remains 0.
    struct stat st;
    if (fstat(fd, &st) == 0)
        m_dev = st.st_dev;
}

const char* DirListing::NextName()
{
    const dirent64* entry = m_entries.Next();
    return entry ? entry->d_name : nullptr;
}

bool DirListing::Next(FindData& entry)
{
    while (const char* name = NextName()) {
        if (!DecodeName(name, entry.Name)) {
            // The name is copied, as it points into the batch buffer.
            m_problems.push_back({QByteArray(name), 0});
            continue;
        }
        if (!StatEntry(Fd(), name, m_dev, entry)) {
            const int32_t error = z_API_Helper_Functions::LastOsError();
            // ENOENT means the entry vanished between the read and the look-up.
            if (error != ENOENT)
                m_problems.push_back({QByteArray(name), error});
            continue;
        }
        if (!entry.IsSpecial())
            return true;
    }
    return false;
}
