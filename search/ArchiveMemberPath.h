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

namespace ArchiveMemberPath {

// The folder of one archive's copies below the run's folder (which ends with "/"): a hash of the
// archive's full path, so every archive has a folder of its own however its path is spelled, and
// a path from a loaded result cannot point outside the run's folder.
std::string ArchiveSubfolder(const QString& archiveTempFolder, std::string_view archivePath);

// Where the copy of a member lies: the archive's folder, "/" and the member's path inside it.
std::string CopyPath(const std::string& archiveSubfolder, const MemberName& member);

}  // namespace ArchiveMemberPath

// The copy of one member being written. Every folder level below the archive's folder is opened
// without following links, and the file is created exclusively: a copy never replaces another
// file, and nothing outside the archive's folder is ever written. A copy that is not finished is
// removed with the object, so a failed or cancelled extraction leaves no partial file behind.
class MemberCopyFile {
public:
    MemberCopyFile() = default;
    ~MemberCopyFile();
    MemberCopyFile(const MemberCopyFile&) = delete;
    MemberCopyFile& operator=(const MemberCopyFile&) = delete;

    // Creates the missing folders and the empty copy; false with a reason in errorText.
    bool Create(const std::string& archiveSubfolder, const MemberName& member, QString& errorText);
    bool Write(const char* data, size_t length, QString& errorText);
    // Closes the copy and keeps it; false (and the copy removed) when closing fails.
    bool Finish(QString& errorText);

    const std::string& Path() const { return m_path; }

private:
    void Discard();

    int m_folderFd = -1;
    int m_fd = -1;
    std::string m_name;
    std::string m_path;
};
