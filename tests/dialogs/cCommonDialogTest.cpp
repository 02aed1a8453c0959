/*
 * Tests cCommonDialog mostly without a real dialog: the fixture installs a scripted backend, a
 * test sets the answer it should give, and a VB call then passes its request to the backend and
 * writes the results into the caller's variables. The tests check both ends, the recorded request
 * and those variables. The conversion helpers for filters, flags, margins and strings are tested
 * directly. The last test runs Qt's own file dialog through the Qt backend.
 */
#include "dialogs/cCommonDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers every dialog at once, as the test says, and records what it was asked.
class ScriptedBackend : public CommonDialogBackend {
public:
    // An empty optional stands for a cancelled dialog, which is the state at the start of a test.
    std::optional<FileDialogAnswer> FileAnswer;
    std::optional<QColor> ColorAnswer;
    std::optional<QFont> FontAnswer;
    bool Confirm = false;
    std::function<void(QPrinter&)> UserChanges;

    FileDialogRequest LastFileRequest;
    QAbstractPrintDialog::PrintDialogOptions LastPrintOptions;
    std::array<QColor, 16> LastCustomColors;

    std::optional<FileDialogAnswer> RunFileDialog(const FileDialogRequest& request) override
    {
        LastFileRequest = request;
        return FileAnswer;
    }
    std::optional<QColor> RunColorDialog(const QColor&, std::array<QColor, 16>& custom, QWidget*) override
    {
        LastCustomColors = custom;
        // Changes one custom colour before the answer is returned, so the edit is made even when
        // ColorAnswer is empty. This is how the test can see that edits survive a cancel.
        custom[3] = QColor(1, 2, 3);
        return ColorAnswer;
    }
    std::optional<QFont> RunFontDialog(const QFont&, QWidget*) override { return FontAnswer; }
    bool RunPrintDialog(QPrinter& printer, QAbstractPrintDialog::PrintDialogOptions options, QWidget*) override
    {
        LastPrintOptions = options;
        // The changes are applied just when the dialog is confirmed, so after a cancel the printer
        // holds what cCommonDialog itself set on it.
        if (Confirm && UserChanges)
            UserChanges(printer);
        return Confirm;
    }
    bool RunPageSetupDialog(QPrinter& printer, QWidget*) override
    {
        if (Confirm && UserChanges)
            UserChanges(printer);
        return Confirm;
    }
};

class CommonDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<ScriptedBackend>();
        // The pointer must be taken before the move, which hands the backend over to
        // cCommonDialog. From then on m_backend is borrowed, and it must not be used after
        // TearDown has removed the backend.
        m_backend = backend.get();
        cCommonDialog::SetBackend(std::move(backend));
    }
    void TearDown() override { cCommonDialog::SetBackend(nullptr); }

    ScriptedBackend* m_backend = nullptr;
};

}  // namespace

TEST(CommonDialogFilters, ConversionTable)
{
    struct Case {
        QString Filter;
        QStringList Expected;
    };
    // A filter is a row of description and pattern pairs split at the bars. Patterns are added in
    // brackets unless the description has them already, and semicolons turn into spaces: Texte
    // with *.txt;*.log becomes "Texte (*.txt *.log)". A pair with an empty pattern is dropped, and
    // a colon in a description splits nothing.
    const std::vector<Case> cases = {
        {"All (*.*)| *.*", {"All (*.*)"}},
        {"", {}},
        {"Exe (*.exe)|*.exe|Texte|*.txt;*.log", {"Exe (*.exe)", "Texte (*.txt *.log)"}},
        {"Laufwerk C: Berichte|*.txt", {"Laufwerk C: Berichte (*.txt)"}},
        {"Ohne Muster|", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cCommonDialog::QtNameFilters(c.Filter), c.Expected) << c.Filter.toStdString();
}

TEST(CommonDialogFlags, AssemblyTable)
{
    // The caller's extra bits are filtered: 0x20 and 0x40 vanish while 0x80000 passes. The first
    // four arguments map to 0x1000, 0x200, 0x1 and 0x4 when true.
    EXPECT_EQ(cCommonDialog::OpenFileFlags(true, false, false, true, 0x20 | 0x40 | 0x80000), 0x1000 | 0x4 | 0x80000);
    EXPECT_EQ(cCommonDialog::OpenFileFlags(false, true, true, false, 0), 0x200 | 0x1);
    // 0x4 is set in both save cases, and the first argument adds 0x2. The extra 0x60 is the same
    // two bits that the open flags drop.
    EXPECT_EQ(cCommonDialog::SaveFileFlags(true, 0x60), 0x2 | 0x4);
    EXPECT_EQ(cCommonDialog::SaveFileFlags(false, 0), 0x4);
    // 0x40 appears in both font results. The 0x1 of the first one is missing in the second, where
    // the caller passes 0x2 instead.
    EXPECT_EQ(cCommonDialog::FontFlags(0, 0, 0, 0x8 | 0x200), 0x1 | 0x40);
    EXPECT_EQ(cCommonDialog::FontFlags(0xFF, 8, 0, 0x2), 0x2 | 0x100 | 0x2000 | 0x40);
    EXPECT_EQ(cCommonDialog::PrintFlags(2, true, false, false, true, false, true, false),
              0x100 | 0x40000 | 0x8 | 0x80000 | 0x100000 | 0x10 | 0x1);
    EXPECT_EQ(cCommonDialog::PrintFlags(1, false, false, true, false, true, false, true),
              0x100 | 0x40000 | 0x20 | 0x80 | 0x2);
}

TEST(CommonDialogMargins, RoundedHalvesToEven)
{
    // Exact halves go to the even neighbour: 1.5 and 2.5 both give 2, and 10.5 gives 10. Rounding
    // halves up would give 3 and 11 for the last two.
    EXPECT_EQ(cCommonDialog::MarginFromDialog(1499, 1000), 1);
    EXPECT_EQ(cCommonDialog::MarginFromDialog(1500, 1000), 2);
    EXPECT_EQ(cCommonDialog::MarginFromDialog(2500, 1000), 2);
    EXPECT_EQ(cCommonDialog::MarginFromDialog(1050, 100), 10);
}

TEST(CommonDialogTrimNull, CutsAtTheFirstNul)
{
    EXPECT_EQ(cCommonDialog::TrimNull("plain"), "plain");
    EXPECT_EQ(cCommonDialog::TrimNull(QString(QChar(0)) + "tail"), "");
    EXPECT_EQ(cCommonDialog::TrimNull(QString("ab") + QChar(0) + "cd"), "ab");
}

TEST_F(CommonDialogTest, OpenCancelledClearsTheOutputs)
{
    cCommonDialog dialog;
    QString file = "old.txt", title = "old", filter = "All (*.*)| *.*", folder = "/data";
    int32_t index = 1, flags = 0x1000;
    bool readOnly = false;
    // FileAnswer is empty, so this call is a cancel. The variables passed in are outputs as well:
    // the old file, title and filter are wiped, the index becomes -1 and the flags 0, yet
    // ExtendedError stays 0 because a cancel is no error.
    EXPECT_FALSE(dialog.VBGetOpenFileName(file, title, true, false, readOnly, true, filter, index, folder, "Open",
                                          "", nullptr, flags));
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(title.isEmpty());
    EXPECT_TRUE(filter.isEmpty());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(dialog.ExtendedError(), 0);
    EXPECT_EQ(folder, "/data/") << "the open dialog appends the separator to the caller's folder";
    EXPECT_EQ(m_backend->LastFileRequest.Folder, "/data/");

    // An empty folder must stay empty: with a separator appended it would turn into the root
    // folder.
    QString empty;
    EXPECT_FALSE(dialog.VBGetOpenFileName(file, title, true, false, readOnly, true, filter, index, empty, "", "",
                                          nullptr, flags));
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(CommonDialogTest, SaveCancelledGivesFilterIndexZeroAndKeepsTheFolder)
{
    cCommonDialog dialog;
    QString file, title, filter = "Text|*.txt";
    int32_t index = 1, flags = 0;
    // Differs from the open dialog in two ways: a cancel sets the index to 0 instead of -1, and
    // the folder reaches the backend without a separator appended.
    EXPECT_FALSE(dialog.VBGetSaveFileName(file, title, true, filter, index, "/data", "Save", "txt", nullptr, flags));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m_backend->LastFileRequest.Folder, "/data");
    EXPECT_TRUE(m_backend->LastFileRequest.OverwritePrompt);
}

TEST_F(CommonDialogTest, OpenConfirmedReturnsNameTitleAndChosenPair)
{
    // The backend counts filters from 0 and the VB call from 1, so answer 1 comes back as index 2.
    // The filter variable is then replaced by the chosen pair, joined by a NUL character.
    m_backend->FileAnswer = FileDialogAnswer{"/data/Bericht 1.csv", 1};
    cCommonDialog dialog;
    QString file, title, filter = "Text|*.txt|CSV (*.csv)|*.csv", folder;
    int32_t index = 1, flags = 0;
    bool readOnly = true;
    ASSERT_TRUE(dialog.VBGetOpenFileName(file, title, true, false, readOnly, false, filter, index, folder, "", "",
                                         nullptr, flags));
    EXPECT_EQ(m_backend->LastFileRequest.NameFilters, QStringList({"Text (*.txt)", "CSV (*.csv)"}));
    EXPECT_EQ(file, "/data/Bericht 1.csv");
    EXPECT_EQ(title, "Bericht 1.csv");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(filter, QString("CSV (*.csv)") + QChar(0) + "*.csv");
    EXPECT_EQ(flags, 0x1000 | 0x1);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(dialog.APIReturn(), 1);
}

TEST_F(CommonDialogTest, ColorsAndCustomColors)
{
    cCommonDialog dialog;
    // The slots run from 0 to 15. Reading outside them gives -1, and the write to slot 16 below
    // must leave the stored colours alone.
    EXPECT_EQ(dialog.CustomColor(16), -1);
    EXPECT_EQ(dialog.CustomColor(-1), -1);
    dialog.SetCustomColor(16, 0x123456);
    dialog.SetCustomColor(0, 0x0000FF);
    EXPECT_EQ(dialog.CustomColor(0), 0x0000FF);

    int32_t color = 0x00FF00;
    // Colours are numbers with red in the lowest byte, so 0x0000FF arrives as QColor(255, 0, 0),
    // and QColor(1, 2, 3) comes back as 0x030201. A cancel sets the chosen colour to -1.
    EXPECT_FALSE(dialog.VBChooseColor(color, true, false, false, nullptr));
    EXPECT_EQ(color, -1);
    EXPECT_EQ(m_backend->LastCustomColors[0], QColor(255, 0, 0)) << "the instance's colours go in";
    EXPECT_EQ(dialog.CustomColor(3), 0x030201) << "and the user's come back, also after a cancel";

    m_backend->ColorAnswer = QColor(0x10, 0x20, 0x30);
    EXPECT_TRUE(dialog.VBChooseColor(color, true, false, false, nullptr));
    EXPECT_EQ(color, 0x302010);
}

TEST_F(CommonDialogTest, PrintDialogOptionsAndOutputs)
{
    QPrinter printer(QPrinter::ScreenResolution);
    // PDF output lets the printer object work without a printer installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    cCommonDialog dialog;
    int32_t range = 2, from = 1, to = -1;
    int16_t copies = 1;
    bool toFile = false, collate = false;
    // The range is put on the printer before the dialog runs, which is why Selection can be read
    // from it after a cancel.
    EXPECT_FALSE(dialog.VBPrintDlg(printer, range, false, from, to, false, copies, false, true, toFile, collate,
                                   false, nullptr));
    EXPECT_FALSE(m_backend->LastPrintOptions.testFlag(QAbstractPrintDialog::PrintToFile));
    EXPECT_TRUE(m_backend->LastPrintOptions.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(printer.printRange(), QPrinter::Selection);
    EXPECT_EQ(range, 2) << "nothing changes when not confirmed";

    m_backend->Confirm = true;
    // Stands in for the user's choices. They must travel back from the printer into the caller's
    // variables, with PageRange returned as range 1.
    m_backend->UserChanges = [](QPrinter& chosen) {
        chosen.setCopyCount(3);
        chosen.setCollateCopies(true);
        chosen.setPrintRange(QPrinter::PageRange);
        chosen.setFromTo(2, 5);
    };
    ASSERT_TRUE(dialog.VBPrintDlg(printer, range, false, from, to, false, copies, false, true, toFile, collate,
                                  false, nullptr));
    EXPECT_EQ(range, 1);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 5);
    EXPECT_EQ(copies, 3);
    EXPECT_TRUE(collate);
}

TEST_F(CommonDialogTest, PageSetupMarginsInWholeUnits)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    m_backend->Confirm = true;
    m_backend->UserChanges = [](QPrinter& chosen) {
        chosen.setPageOrientation(QPageLayout::Landscape);
        // QMarginsF takes left, top, right, bottom, while the call below takes left, right, top,
        // bottom. In whole inches 1.499 becomes 1, and 1.5 and 2.5 both become 2.
        chosen.setPageMargins(QMarginsF(1.499, 1.5, 2.5, 1), QPageLayout::Inch);
    };
    cCommonDialog dialog;
    int32_t left = 1, minLeft = 0, right = 1, minRight = 0, top = 1, minTop = 0, bottom = 1, minBottom = 0;
    int32_t paper = 0, orientation = 0, quality = 0;
    ASSERT_TRUE(dialog.VBPageSetupDlg(printer, nullptr, false, false, false, false, left, minLeft, right, minRight,
                                      top, minTop, bottom, minBottom, paper, orientation, quality, 0));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(orientation, 2);
    EXPECT_EQ(paper, printer.pageLayout().pageSize().windowsId());
    EXPECT_EQ(dialog.APIReturn(), 0) << "the page set-up result is not kept";
}

TEST(CommonDialogQt, AcceptsANonNativeFileDialog)
{
    cCommonDialog::SetBackend(MakeQtCommonDialogBackend(false));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTimer answer;
    answer.setInterval(10);
    // The save call blocks in a modal event loop, so the answer has to come from a timer started
    // beforehand. It polls until the file dialog is the active modal widget, then stops first so
    // that the dialog is answered once.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            fileDialog->selectFile(dir.filePath("report.txt"));
            // QFileDialog declares accept as protected, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(fileDialog, "accept");
        }
    });
    answer.start();
    cCommonDialog dialog;
    QString file, title, filter = "Text (*.txt)|*.txt";
    int32_t index = 1, flags = 0;
    const bool chosen =
        dialog.VBGetSaveFileName(file, title, false, filter, index, dir.path(), "Save", "txt", nullptr, flags);
    // Removes the backend before the assertion, which would leave the test early on failure. This
    // test has no fixture to do it in TearDown.
    cCommonDialog::SetBackend(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(file, dir.filePath("report.txt"));
    EXPECT_EQ(title, "report.txt");
    EXPECT_EQ(index, 1);
}
