/*
 * Replaces the dialogs and the result window while saving, reporting and printing are tested, and
 * supplies a result grid to work on. SetUp hands a ScriptedDialogs to cCommonDialog, so a file or
 * print dialog opened through it takes its answer from the queue or from printTo, and file
 * requests are kept for the test to inspect. ResultWindowValues bundles the grid, ResultRows, the
 * counters and a recording window, and Fill builds a tree in it. A test scripts its answers before
 * it calls the code under test, because an empty queue counts as a cancel.
 */
#pragma once

#include "dialogs/cCommonDialog.h"
#include "persistence/SavedResultWindow.h"
#include "results/ResultRows.h"
#include "search/SearchParameters.h"
#include "tests/core/CoreFixture.h"
#include "tests/results/ResultRowsFixture.h"

#include <QDir>
#include <QPrinter>
#include <deque>

// Answers the file and print dialogs from a script and records what they were asked.
class ScriptedDialogs : public CommonDialogBackend {
public:
    std::optional<FileDialogAnswer> RunFileDialog(const FileDialogRequest& request) override
    {
        // Recorded before the answer is looked up, so a cancelled dialog leaves a request as well
        // and an empty list proves that none was opened.
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        const QString path = answers.front();
        answers.pop_front();
        // An empty path is taken off the queue too, so a script of "" and then a path cancels the
        // first dialog and answers the second.
        if (path.isEmpty())
            return std::nullopt;
        return FileDialogAnswer{path, 0};
    }
    std::optional<QColor> RunColorDialog(const QColor&, std::array<QColor, 16>&, QWidget*) override { return {}; }
    std::optional<QFont> RunFontDialog(const QFont&, QWidget*) override { return {}; }
    bool RunPrintDialog(QPrinter& printer, QAbstractPrintDialog::PrintDialogOptions, QWidget*) override
    {
        // Counts cancelled dialogs too; with printTo empty the printer is left untouched.
        ++printDialogs;
        if (printTo.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return true;
    }
    bool RunPageSetupDialog(QPrinter&, QWidget*) override { return false; }

    std::deque<QString> answers;  // "" cancels
    std::vector<FileDialogRequest> requests;
    QString printTo;
    int printDialogs = 0;
};

// Records what saving and opening ask of the result window.
struct RecordingResultWindow : SavedResultWindow {
    QStringList SourceFolderCaptions() const override { return captions; }
    void Start_CreateSourceFolderMenu(int32_t index, const QString& path) override
    {
        menuEntries.push_back({index, path});
    }
    void Init_Treeview_Columns() override { ++columnTitles; }
    void Init_Treeview_Checkboxes() override { ++checkboxLooks; }
    void Report_Resize_Columns(bool) override { ++fits; }
    void SetAppTitle() override { ++titles; }
    QWidget* DialogOwner() override { return nullptr; }

    QStringList captions;
    std::vector<std::pair<int32_t, QString>> menuEntries;
    int columnTitles = 0, checkboxLooks = 0, fits = 0, titles = 0;
};

// A result window's values around its rows: grid, counters, parameters, status and the window seam,
// in a temporary result folder with scripted dialogs.
struct ResultWindowValues {
    ResultWindowValues()
    {
        rows.Locale = QLocale(QLocale::German, QLocale::Germany);
        grid.setColumnCount(11);
        grid.column(ResultRows::TreeColumn).key = TextKey;
        grid.column(ResultRows::SizeColumn).key = rows.Keys().size;
    }

    // A root and groups of files under "/home/anna", as a search leaves them.
    void Fill(int groups, int filesPerGroup)
    {
        // Fill(2, 3) gives group sizes of 100 * 3 = 300 and 101 * 3 = 303, six files and 603
        // duplicate bytes; Fill(0, 0) adds no group under the root.
        rows.Report_Create_Root_Node();
        const RowId root = grid.firstChild(NoRow);
        grid.setExpanded(root, true);
        const ResultCellKeys& k = rows.Keys();
        for (int g = 0; g < groups; ++g) {
            const RowId group = grid.addRow(root, QStringLiteral("Gruppe %1").arg(g));
            grid.setBackColor(group, 0xF9F9EB);
            grid.setCell(group, k.anz, filesPerGroup);
            grid.setCell(group, k.sizeG, 100 + g);
            grid.setCell(group, k.size, int64_t{100 + g} * filesPerGroup);
            grid.setCell(group, k.Sel, 0);
            for (int f = 0; f < filesPerGroup; ++f) {
                const RowId file = grid.addRow(group, QStringLiteral("datei%1_%2.txt").arg(g).arg(f));
                grid.setCell(file, k.path, QStringLiteral("/home/anna/%1").arg(f));
                grid.setCell(file, k.archiv, 0);
                duplicateFiles += 1;
                duplicateBytes += 100 + g;
            }
        }
        rows.ShowDupCount();
    }

    TreeGridStore grid;
    RecordingView view;
    int32_t duplicateFiles = 0;
    int64_t duplicateBytes = 0;
    // Built from the four members above it; members are initialised in the order of declaration,
    // so it has to stay below them.
    ResultRows rows{grid, view, duplicateFiles, duplicateBytes};
    SearchParameters parameters;
    RecordingResultWindow window;
};

class PersistenceFixture : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        auto backend = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before the move, which leaves backend null; tests use it to
        // script answers but do not own the object.
        dialogs = backend.get();
        cCommonDialog::SetBackend(std::move(backend));
    }
    void TearDown() override
    {
        cCommonDialog::SetBackend(nullptr);
        CoreFixture::TearDown();
    }

    QString InFolder(const QString& name) const { return folder.filePath(name); }
    QStringList FolderEntries() const
    {
        // Hidden entries are listed so that a leftover dot file shows up too; sorting by name
        // gives a fixed order to compare.
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QByteArray Bytes(const QString& name) const
    {
        QFile file(InFolder(name));
        // A file that can't be opened and an empty one both give an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedDialogs* dialogs = nullptr;
};
