/*
 * Turns raw member names into a folder and a file name, and writes one member's bytes into a new
 * file of the run's folder. A copy goes through Create, any number of Write calls and then Finish.
 * An open descriptor marks it as unfinished, and Discard, called by the destructor and by a new
 * Create, removes such a file.
 */
#include "search/ArchiveMemberPath.h"

#include "platform/z_API_Helper_Functions.h"
#include "search/ArchiveScratchFolder.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int error)
{
    int32_t code = error;
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

// A letter and a colon are enough, so "C:" and "C:name" both count, while "ab:c" does not.
bool IsDrivePrefix(std::string_view part)
{
    return part.size() >= 2 && part[1] == ':'
           && ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

QString UnsafePathText()
{
    return QStringLiteral("Unsafe path inside the archive");
}

// Each new part pushes the previous one from Name to the end of Folder: "a\.\b//c.txt" ends as
// Folder "a/b" and Name "c.txt". An unsafe name is still split to the end, so it can be shown and
// compared.
MemberName MemberName::Parse(std::string_view raw)
{
    MemberName member;
    member.Safe = !raw.empty() && raw.front() != '/' && raw.front() != '\\';
    std::string_view rest = raw;
    bool first = true;
    while (!rest.empty()) {
        const size_t end = rest.find_first_of("/\\");
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (first && IsDrivePrefix(part))
            member.Safe = false;
        first = false;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            member.Safe = false;
        if (!member.Name.empty()) {
            if (!member.Folder.empty())
                member.Folder += '/';
            member.Folder += member.Name;
        }
        member.Name.assign(part);
    }
    // Names such as "./" consist of dropped parts only and leave nothing to call a file.
    if (member.Name.empty())
        member.Safe = false;
    return member;
}

MemberName MemberName::FromRow(const QString& pathA, const QString& text)
{
    const QString inner = pathA.isEmpty() ? text : pathA + u'/' + text;
    return Parse(inner.toStdString());
}

QString OversizedMemberText()
{
    return QStringLiteral("The member gives more bytes than its header declares (damaged archive)");
}

QString TruncatedMemberText()
{
    return QStringLiteral("Unexpected end of archive");
}

MemberCopyFile::~MemberCopyFile()
{
    Discard();
}

bool MemberCopyFile::Create(const ArchiveScratchFolder& scratch, const MemberName& member, int64_t size,
                            QString& errorText)
{
    Discard();
    if (!member.Safe) {
        errorText = UnsafePathText();
        return false;
    }
    // Asked before the file is created, so a refusal leaves nothing to remove.
    if (!scratch.BudgetAllows(size, errorText))
        return false;
    m_fd = scratch.CreateCopy(member.Name, m_name);
    if (m_fd < 0) {
        errorText = ErrnoText(errno);
        return false;
    }
    m_scratch = &scratch;
    m_size = size;
    m_written = 0;
    m_path = QFile::encodeName(scratch.Path()).toStdString() + m_name;
    return true;
}

// With 100 bytes declared and 90 written, 10 more are taken, while 11 are refused before any of
// them reaches the file.
bool MemberCopyFile::Write(const char* data, size_t length, QString& errorText)
{
    if (static_cast<int64_t>(length) > m_size - m_written) {
        errorText = OversizedMemberText();
        return false;
    }
    m_written += static_cast<int64_t>(length);
    // write may take only part of the data or be interrupted by a signal, so the loop continues
    // with the rest.
    while (length > 0) {
        const ssize_t written = write(m_fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            errorText = ErrnoText(errno);
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// Needs a successful Create before it. The descriptor is given up before closing, so Discard can
// neither close it twice nor remove the finished file.
bool MemberCopyFile::Finish(QString& errorText)
{
    const int fd = m_fd;
    m_fd = -1;
    const bool closed = close(fd) == 0;
    if (!closed || m_written != m_size) {
        errorText = closed ? TruncatedMemberText() : ErrnoText(errno);
        m_scratch->RemoveCopy(m_name);
        m_path.clear();
    }
    return !m_path.empty();
}

void MemberCopyFile::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
        m_scratch->RemoveCopy(m_name);
        m_path.clear();
    }
}
