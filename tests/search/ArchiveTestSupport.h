/*
 * Builds archive fixtures and ready-wired objects for the archive tests. WriteZip and RunRar make
 * the archives; ArchiveHarness joins a lister to a walk and a prepared scratch folder and records
 * each member it files. CopyHarness then works on an ArchiveHarness's run folder to extract single
 * members on demand, with rows from MemberRow naming them. RecordingCopyView takes over the
 * process-wide message box presenter while it lives, so message boxes are answered without a user.
 */
#pragma once

#include "SearchTestSupport.h"

#include "search/ArchiveMembers.h"
#include "search/ArchiveScratchFolder.h"
#include "search/FolderWalk.h"
#include "search/SearchParameters.h"
#include "search/SearchProgressView.h"
#include "search/modFilter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

// One entry of a ZIP fixture: a file (bytes), a folder (name ending in "/") or a Unix symlink.
struct ZipItem {
    std::string name;
    QByteArray bytes = {};
    // The entry's bytes are then the link's target, as ZIP stores it.
    bool symlink = false;
    bool madeOnDos = false;  // DOS attributes (archive bit) instead of a Unix mode
};

// Writes a ZIP archive with libzip; false when libzip refuses an entry.
inline bool WriteZip(const std::string& path, const std::vector<ZipItem>& items)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip does not copy a source buffer and reads it only in zip_close, so keep holds the bytes
    // until then.
    std::vector<QByteArray> keep;
    keep.reserve(items.size());
    for (const ZipItem& item : items) {
        zip_int64_t index = -1;
        if (!item.name.empty() && item.name.back() == '/') {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            keep.push_back(item.bytes);
            zip_source_t* source = zip_source_buffer(archive, keep.back().constData(),
                                                     static_cast<zip_uint64_t>(keep.back().size()), 0);
            index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // A successful add hands the source to the archive; after a failed one it still
            // belongs to the caller and must be freed here.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            // Drops the archive without writing it, so a refused entry leaves no half-made
            // fixture.
            zip_discard(archive);
            return false;
        }
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes,
        // hence the shift. The link type there is what marks the entry as a symlink.
        if (item.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        else if (item.madeOnDos)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_DOS, 0x20);
    }
    // The archive is written only now, so write errors show up here and not at the adds.
    return zip_close(archive) == 0;
}

// Runs the rar tool (a tool of the tests only) in `folder`; false when it is missing or fails.
inline bool RunRar(const QString& folder, const QStringList& arguments)
{
    const QString rar = QStandardPaths::findExecutable(QStringLiteral("rar"));
    if (rar.isEmpty())
        return false;
    QProcess process;
    // Names in arguments are resolved against this folder, so a plain file name is stored without
    // any path.
    process.setWorkingDirectory(folder);
    process.start(rar, QStringList{QStringLiteral("a"), QStringLiteral("-idq"), QStringLiteral("-y")} + arguments);
    // Waits at most 60 seconds. A crash is checked apart from the exit code, which means nothing
    // unless the process ended normally.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Gives empty bytes for a file that cannot be opened as well as for an empty one; a test that must
// tell them apart has to check existence itself.
inline QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A filed member with its texts owned.
struct FiledMember {
    std::string folder, name, path, tempPath;
    int64_t size = 0;
    LocalDateTime modified = 0;
    int32_t attributes = 0;
    ArchiveKind kind = ArchiveKind::PlainFile;
};

// The lister with a walk, a scratch folder and recording ends: what it files, logs and counts.
struct ArchiveHarness {
    // Size is a criterion in every harness, content only on request. The receiver captures this,
    // so a harness must stay where it was built and not be copied or moved.
    explicit ArchiveHarness(bool compareContent)
    {
        parameters.Criteria[CriterionSize] = 1;
        if (compareContent)
            parameters.Criteria[CriterionContent] = 1;
        parameters.ScanZip = parameters.ScanRar = true;
        parameters.ArchiveTempFolder = scratch.Prepare(scratchParent.path());
        members.SetFileReceiver([this](const CandidateFile& file) {
            // The texts are copied into strings because filed is read long after this call has
            // returned.
            filed.push_back({std::string(file.Folder), std::string(file.Name), std::string(file.Path),
                             std::string(file.TempPath), file.Size, file.Modified, file.Attributes, file.Kind});
            return keepCopies;
        });
    }

    // Compares the name without its folder and returns the first match, or nullptr. The pointer
    // goes into filed, so it is good only until another member is filed.
    const FiledMember* Find(const std::string& name) const
    {
        for (const FiledMember& member : filed) {
            if (member.name == name)
                return &member;
        }
        return nullptr;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Keeps the order of filing; a member at the archive's root gets no leading slash.
        for (const FiledMember& member : filed)
            names.push_back(member.path.empty() ? member.name : member.path + '/' + member.name);
        return names;
    }
    // A member's bytes are arriving: a copy in the run's folder has some.
    bool ExtractionUnderWay() const
    {
        for (const QFileInfo& file : QDir(parameters.ArchiveTempFolder).entryInfoList(QDir::Files)) {
            // The lock file belongs to the run and not to a member. An empty file does not count
            // either, since a copy exists before its first byte arrives.
            if (file.fileName() != QLatin1String("owner.lock") && file.size() > 0)
                return true;
        }
        return false;
    }
    // Every file below the run's folder, relative to it.
    QStringList ScratchFiles() const
    {
        QStringList files;
        QDir root(parameters.ArchiveTempFolder);
        for (const QString& file : root.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
            if (file != QLatin1String("owner.lock"))
                files << file;
        }
        // Subfolders are walked too, so a copy that landed below the top level shows up in the
        // list, as in "sub/x.bin".
        for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ListBelow(root.filePath(sub), root, files);
        return files;
    }

    QTemporaryDir scratchParent;
    ArchiveScratchFolder scratch;
    SearchParameters parameters;
    FilterSet filters;
    SearchStatistics statistics;
    ScriptedRunControl control;
    NoSearchProgressView progress;
    NoArchiveExtractionView view;
    RecordingLog log;
    // Members are initialised in declaration order: the walk uses the objects above it, and the
    // lister uses the walk, so these two must stay below them.
    FolderWalk walk{parameters, filters, statistics, control, progress, log};
    ArchiveMembers members{parameters, scratch, walk, statistics, control, view, log};
    std::vector<FiledMember> filed;
    // What the receiver answers: whether the grouping keeps a member's copy for later comparisons.
    bool keepCopies = true;

private:
    static void ListBelow(const QString& folder, const QDir& root, QStringList& files)
    {
        QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files | QDir::System | QDir::Hidden))
            files << root.relativeFilePath(dir.filePath(file));
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ListBelow(dir.filePath(sub), root, files);
    }
};

#include "core/MsgBox.h"
#include "core/RunState.h"
#include "search/ArchiveMemberCopies.h"

// What an on-demand extraction showed, and the message boxes it raised (answered at once).
class RecordingCopyView : public MemberCopyView {
public:
    // The presenter is global and captures this, so only one such view should live at a time; the
    // destructor takes it away again, and copying is ruled out.
    RecordingCopyView()
    {
        MsgBox::SetPresenter([this](const MsgBox::Request& request) {
            boxes << request.Prompt;
            return static_cast<int32_t>(MsgBox::Ok);
        });
    }
    ~RecordingCopyView() override { MsgBox::SetPresenter({}); }
    RecordingCopyView(const RecordingCopyView&) = delete;
    RecordingCopyView& operator=(const RecordingCopyView&) = delete;

    void ShowStatus(const QString& text) override { statuses << text; }
    void ShowProgressBar(int percent) override { bar.push_back(percent); }
    void HideProgressBar() override { bar.push_back(-1); }
    void DisableControls() override
    {
        // Counts up here and down in EnableControls, so 0 at the end shows that the calls were
        // paired. RunState is set to running here but is not reset there.
        ++busy;
        RunState = RunRunning;
    }
    void EnableControls() override { --busy; }

    QStringList statuses;
    QStringList boxes;
    std::vector<int> bar;  // -1: hidden
    int busy = 0;
};

// The on-demand extractors over a harness's run folder.
struct CopyHarness {
    // Borrows the scratch folder and size limit of the search harness, which should outlive this
    // one, but has its own control, view and log, so its records do not mix with those of the
    // search.
    explicit CopyHarness(const ArchiveHarness& search)
        : copies(search.scratch, search.parameters.ExtractSizeLimit, control, view, log)
    {
    }
    ScriptedRunControl control;
    RecordingCopyView view;
    RecordingLog log;
    ArchiveMemberCopies copies;
};

// Fills just the fields that locate a member: archive file, folder inside it, name and size. The
// rest keep their defaults.
inline ArchiveMemberRow MemberRow(const std::string& archive, const QString& pathA, const QString& text,
                                  int64_t size = 0)
{
    ArchiveMemberRow row;
    row.Path = QString::fromStdString(archive);
    row.PathA = pathA;
    row.Text = text;
    row.Size = size;
    return row;
}
