/*
 * Gives the file action tests a result over real files, so that a run can be judged by what is
 * left on disk. AddGroup() writes the files and feeds their rows through the search's sink into
 * the grid; a test then marks rows, calls the actions and compares the disk, the grid, the view's
 * records, the prompts and the log. The rows, the actions and the test work on the same grid and
 * the same two duplicate totals. SetUp() has to come first, because it creates the root row that
 * the groups hang under.
 */
#pragma once

#include "actions/FileActions.h"
#include "platform/z_Filesystem.h"
#include "results/SearchResultSink.h"
#include "tests/actions/FaultyFileOps.h"
#include "tests/core/CoreFixture.h"
#include "tests/platform/FsTestSupport.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScopedXdgFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The result window as the file actions see it: the dialog's answer, the switches, and a record of
// what was shown.
class FakeActionView : public FileActionView {
public:
    void SetPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void ShowProgress(int) override {}
    void EnterBusyMode() override { ++busyEntered; }
    void LeaveBusyMode() override { ++busyLeft; }
    void CheckSizeUnitCommand(int32_t) override {}
    void FitColumn(int) override {}

    // The call is counted even when options is empty, which is how a test plays a cancelled
    // dialog. The caller gets a copy, so options have to be set before the run.
    std::optional<FileActionOptions> ShowFileActionDialog() override
    {
        ++dialogShown;
        return options;
    }
    QString ExpandSubfolderPattern(const QString& pattern) override { return pattern; }
    FileActionSwitches Switches() const override { return switches; }
    void ShowDeletePanel(bool visible) override { panelVisible = visible; }
    void ShowDeleteProgress(const FileActionProgress& shown) override { progress.push_back(shown); }
    void ShowDeleteFile(const QString& path, int64_t handled) override { filesShown.push_back({path, handled}); }
    void Expand_Groups(bool checkedTest, bool uncheckedTest, int32_t minFiles) override
    {
        expanded.push_back({checkedTest, uncheckedTest, minFiles});
    }
    void BildLöschen() override { ++previewCleared; }

    std::optional<FileActionOptions> options = FileActionOptions{};
    FileActionSwitches switches{false, false, false, true};
    int dialogShown = 0;
    int busyEntered = 0;
    int busyLeft = 0;
    bool panelVisible = false;
    int previewCleared = 0;
    std::map<int, QString> panes;
    std::vector<FileActionProgress> progress;
    std::vector<std::pair<QString, int64_t>> filesShown;
    struct Expansion {
        bool checkedTest, uncheckedTest;
        int32_t minFiles;
    };
    std::vector<Expansion> expanded;
};

// A result over real files in a temporary folder, the fake window, scripted answers to the message
// boxes and the log read back.
class ActionsFixture : public CoreFixture {
protected:
    // The base class is set up before anything here uses the process state. The presenter goes in
    // before the first action can ask a question.
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(disk.isValid());
        // Never the user's own trash.
        home = std::make_unique<ScopedDataHome>(disk.filePath(QStringLiteral("home")));
        MsgBox::SetPresenter([this](const MsgBox::Request& request) {
            // The prompt is recorded even if no answer is left, and a box beyond the script gets
            // No. With answers = {Yes} the first box gets Yes and the second No.
            prompts << request.Prompt;
            if (answers.empty())
                return int32_t{MsgBox::No};
            const int32_t answer = answers.front();
            answers.pop_front();
            return answer;
        });
        rows.FileRowSize = true;
        rows.Report_Create_Root_Node();
        root = grid.firstChild(NoRow);
        view.options->ActionName = QStringLiteral("Aktion");
    }

    // Busy mode only has to balance, so a run that ends before entering it passes with 0 and 0.
    // home is released while its folder on disk still exists.
    void TearDown() override
    {
        EXPECT_EQ(Process().ErrorCount, 0) << "an error was reported";
        EXPECT_EQ(view.busyEntered, view.busyLeft) << "busy mode left on";
        home.reset();
        CoreFixture::TearDown();
    }

    QString Disk(const QString& relative) const { return disk.filePath(relative); }

    // Makes the folders and the file with the content.
    void Put(const QString& relative, const QByteArray& content = "same")
    {
        QDir().mkpath(QFileInfo(Disk(relative)).path());
        fs_test::WriteFile(Disk(relative), content);
    }

    // Tests fill this by position, so the order of the fields matters: {"arc.zip", false, false,
    // 1} is an unchecked row with no file written and archive kind 1.
    struct FileSpec {
        QString relative;
        bool checked = false;
        bool onDisk = true;  // written by AddGroup; a file already there is recorded as it is
        int archiv = 0;
    };

    // A group as the search leaves it (written through the search's own sink, with each file's date
    // and identity): one file row per spec, checked as given.
    RowId AddGroup(const std::vector<FileSpec>& files, const QByteArray& content = "same")
    {
        SearchResultSink sink(rows);
        GroupRowData groupData;
        // The number is taken before the group's own row exists: with one group under the root the
        // next is "Gruppe 2", a name that tests expect in messages.
        groupData.Text = QStringLiteral("Gruppe %1").arg(grid.childCount(root) + 1);
        groupData.Count = static_cast<int32_t>(files.size());
        // Sizes come from the content, not from the disk: two files of "same" give Size 8 and
        // SizeG 4. A file that is already there must therefore have the content's length to match
        // its row.
        groupData.Size = static_cast<int64_t>(files.size()) * content.size();
        groupData.SizeG = content.size();
        const ResultSink::GroupId id = sink.AddGroup(groupData);
        for (const FileSpec& spec : files) {
            if (spec.onDisk && spec.archiv == 0)
                Put(spec.relative, content);
            const QString path = Disk(spec.relative);
            FileRowData file;
            file.Text = QFileInfo(path).fileName();
            file.Archiv = static_cast<ArchiveKind>(spec.archiv);
            file.Path = QFileInfo(path).path();
            file.Size = content.size();
            FindData data;
            // Archive members and files that are not on disk keep the default date and identity.
            if (spec.archiv == 0 && FindDataOfPath(path, data)) {
                file.Date = z_Filesystem::xGetLastWriteDateByWFD(data, file.Text);
                file.Id = z_Filesystem::HardlinkIdentity(data.Dev, data.Ino);
            }
            sink.AddFile(id, file);
            // Each row counts, archive members included.
            duplicateFiles += 1;
            duplicateBytes += content.size();
        }
        const RowId group = SearchResultSink::rowOf(id);
        // Walks rows and specs side by side, which relies on the sink keeping the order in which
        // files were added. The group's box is set once at the end, after its files have been
        // ticked.
        RowId file = grid.firstChild(group);
        for (const FileSpec& spec : files) {
            if (spec.checked)
                rows.File_Select(file, true);
            file = grid.nextSibling(file);
        }
        rows.Report_Set_Group_Checkbox_Image(group);
        return group;
    }

    RowId FileRow(RowId group, uint32_t index) const { return grid.child(group, index); }

    // The log's lines without their date, errors with their "ERROR: ".
    QStringList Log() const
    {
        QStringList lines;
        for (const QString& line : Read(Process().TmpLogName).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // A line break inside a text continues it on an undated line.
            const qsizetype dash = line.indexOf(QStringLiteral(" - "));
            // Cuts at the first dash only, so a later one, as in "#13 - Permission denied", stays
            // in the text.
            lines << (dash < 0 ? line : line.mid(dash + 3));
        }
        return lines;
    }
    bool Logged(const QString& line) const { return Log().contains(line); }

    // Opens by the native bytes of the name and hands the descriptor to QFile, which closes it.
    // The marker text tells a missing file from an empty one.
    QByteArray Content(const QString& relative) const
    {
        const int fd = open(fs_test::Native(Disk(relative)).constData(), O_RDONLY | O_CLOEXEC);
        QFile file;
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray("<missing>");
        return file.readAll();
    }
    bool OnDisk(const QString& relative) const { return fs_test::Exists(Disk(relative)); }

    FileActionOptions& Options() { return *view.options; }

    // The order of these members matters: rows is built on grid, view and the two totals, and
    // actions on rows, view and ops. disk comes first and so is removed last.
    QTemporaryDir disk;
    std::unique_ptr<ScopedDataHome> home;
    TreeGridStore grid;
    FakeActionView view;
    int32_t duplicateFiles = 0;
    int64_t duplicateBytes = 0;
    ResultRows rows{grid, view, duplicateFiles, duplicateBytes};
    FaultyFileOps ops;
    FileActions actions{rows, view, ops};
    RowId root = NoRow;
    std::deque<int32_t> answers;
    QStringList prompts;
};
