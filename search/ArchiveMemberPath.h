#pragma once

#include <QString>
#include <string>
#include <string_view>

// A member's path inside an archive, as the listers file it and the extractors place its copy.
// Names are outside input: "\" counts as a separator (archives made on Windows use it), empty and
// "." parts are dropped, and a name that climbs out (".."), starts at the root or with a drive is
// marked unsafe and never written.
struct MemberName {
    std::string Folder;     // its folders joined by "/", empty at the archive's root
    std::string Name;       // the text after the last separator
    bool Safe = true;

    // Folder, "/" and Name, or Name alone at the root.
    std::string InnerPath() const { return Folder.empty() ? Name : Folder + '/' + Name; }
    static MemberName Parse(std::string_view raw);
    // The member a result row stands for: its "pathA" and its text.
    static MemberName FromRow(const QString& pathA, const QString& text);
};

// The reason given when a member with an unsafe name is not extracted (English, like the libraries' texts).
QString UnsafePathText();
// The reason given when a member gives more bytes than its header declares.
QString OversizedMemberText();
// The reason given when an extraction ended with fewer bytes than the header declares.
QString TruncatedMemberText();

class ArchiveScratchFolder;

// The copy of one member being written: a new file with a flat name of its own in the run's folder
// (the member's path stays a text of its row), created exclusively through the folder's
// descriptor, so a copy never replaces a file, and however deep or clashing the member's path is.
// It is made only while the extraction budget allows the member's declared size, and takes no byte
// beyond that size. A copy that is not finished is removed with the object, so a failed or
// cancelled extraction leaves no partial file behind.
class MemberCopyFile {
public:
    MemberCopyFile() = default;
    ~MemberCopyFile();
    MemberCopyFile(const MemberCopyFile&) = delete;
    MemberCopyFile& operator=(const MemberCopyFile&) = delete;

    // Creates the empty copy for a member of `size` bytes; false with a reason in errorText.
    bool Create(const ArchiveScratchFolder& scratch, const MemberName& member, int64_t size, QString& errorText);
    // False once the bytes would pass the declared size: the member is damaged.
    bool Write(const char* data, size_t length, QString& errorText);
    // Closes the copy and keeps it; false (and the copy removed) when closing fails or fewer bytes
    // than declared arrived.
    bool Finish(QString& errorText);

    // The copy's full path, and its name in the run's folder.
    const std::string& Path() const { return m_path; }
    const std::string& Name() const { return m_name; }

private:
    void Discard();

    const ArchiveScratchFolder* m_scratch = nullptr;
    int m_fd = -1;
    int64_t m_size = 0;
    int64_t m_written = 0;
    std::string m_name;
    std::string m_path;
};
