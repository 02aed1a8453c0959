#include "dialogs/frmFehler.h"

#include "core/ErrorPresenter.h"
#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/Trap.h"
#include "dialogs/cCommonDialog.h"
#include "dialogs/frmFileFolderDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes over mailto links while it lives, so no mail program starts. Qt calls the slot by its name
// "open", which is why the class needs Q_OBJECT and must unregister itself before it is destroyed.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> Opened;

public slots:
    void open(const QUrl& url) { Opened.append(url); }
};

// Answers the print dialog by printing into a PDF file.
class PdfPrintBackend : public CommonDialogBackend {
public:
    explicit PdfPrintBackend(QString path) : m_path(std::move(path)) {}
    std::optional<FileDialogAnswer> RunFileDialog(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QColor> RunColorDialog(const QColor&, std::array<QColor, 16>&, QWidget*) override
    {
        return std::nullopt;
    }
    std::optional<QFont> RunFontDialog(const QFont&, QWidget*) override { return std::nullopt; }
    bool RunPrintDialog(QPrinter& printer, QAbstractPrintDialog::PrintDialogOptions options, QWidget*) override
    {
        PrintToFileOffered = options.testFlag(QAbstractPrintDialog::PrintToFile);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
        return true;
    }
    bool RunPageSetupDialog(QPrinter&, QWidget*) override { return false; }
    // Starts as true so that the test expecting false also fails when the print dialog was never
    // run.
    bool PrintToFileOffered = true;

private:
    QString m_path;
};

class ErrorDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Keeps a copy of the whole process state, as tests change folders and paths in it as well
        // as the title and version set here.
        m_saved = Process();
        Process().AppTitle = QStringLiteral("Zorvex");
        Process().VersionText = QStringLiteral("1.2");
        // Without this presenter a message would wait for a click. The recorder keeps the text and
        // answers with Ok.
        MsgBox::SetPresenter([this](const MsgBox::Request& request) {
            Messages.append(request.Prompt);
            return static_cast<int32_t>(MsgBox::Ok);
        });
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it must be gone before the fixture is destroyed.
        MsgBox::SetPresenter(nullptr);
        Process() = m_saved;
    }
    QStringList Messages;

private:
    ProcessState m_saved;
};

}  // namespace

TEST(frmFehlerEncoding, Utf8PercentEncodingTable)
{
    // Line breaks are unified before encoding: CR LF, a lone CR and a lone LF each become one %0A.
    // Other characters are encoded by their UTF-8 bytes, so ö gives %C3%B6. Letters, digits and -
    // _ . ~ stay as they are.
    const std::vector<std::pair<QString, QString>> cases = {
        {"100%", "100%25"},
        {"a\r\nb", "a%0Ab"},
        {"a\rb\nc", "a%0Ab%0Ac"},
        {"x y!#*/?&\"", "x%20y%21%23%2A%2F%3F%26%22"},
        {"Größe", "Gr%C3%B6%C3%9Fe"},
        {"Ошибка", "%D0%9E%D1%88%D0%B8%D0%B1%D0%BA%D0%B0"},
        {"plain-text_1.0~", "plain-text_1.0~"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(frmFehler::URLEncodeMailText(text), encoded) << text.toStdString();
}

TEST(frmFehlerSave, NeverReplacesAnExistingReport)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("reports.tmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* taken : {"ERRFFFF.txt", "ERR0.txt"}) {
        QFile existing(QDir(folder).filePath(taken));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("older report");
    }
    QString error;
    // The search starts at the given number. ERRFFFF is taken, the count wraps to 0, ERR0 is taken
    // too, and ERR1 is free.
    const std::optional<QString> path = frmFehler::SaveReportFile(folder, "Err: 5 - boom", 0xFFFF, error);
    ASSERT_TRUE(path.has_value()) << error.toStdString();
    EXPECT_EQ(*path, QDir(folder).filePath("ERR1.txt")) << "counts on past the taken names, wrapping at FFFF";
    QFile older(QDir(folder).filePath("ERRFFFF.txt"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older report");
    QFile saved(*path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "Err: 5 - boom\r\n");

    // The folder is not created on demand: a missing one gives no path, and the error text names
    // it.
    EXPECT_FALSE(frmFehler::SaveReportFile(dir.filePath("missing"), "x", 0, error).has_value());
    EXPECT_TRUE(error.contains(dir.filePath("missing")));
}

TEST_F(ErrorDialogTest, WeiterCopiesTheReportAndCloses)
{
    frmFehler dialog;
    dialog.txtInfo->setPlainText("Func: Test");
    dialog.show();
    EXPECT_TRUE(dialog.lblEinleitung->text().contains(frmFehler::BugReportAddress()));
    dialog.cmdWeiter->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Func: Test");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ErrorDialogTest, MovingOverAButtonShowsItsHelp)
{
    frmFehler dialog;
    dialog.show();
    QEvent enter(QEvent::Enter);
    // The enter event is sent straight to the button and handled before the call returns, so the
    // test needs no mouse pointer.
    QApplication::sendEvent(dialog.cmdSpeichern, &enter);
    EXPECT_EQ(dialog.txtHelp->toPlainText(), "Hiermit wird der Fehlerreport in eine Datei gespeichert.");
    QApplication::sendEvent(dialog.cmdDrucken, &enter);
    EXPECT_EQ(dialog.txtHelp->toPlainText(), "Hiermit können Sie den Fehlerreport ausdrucken.");
}

TEST_F(ErrorDialogTest, EmailOpensTheMailLinkAndShowsTheNote)
{
    MailCatcher catcher;
    frmFehler dialog;
    dialog.txtInfo->setPlainText("Err: 7");
    dialog.show();
    dialog.cmdEmail->click();
    ASSERT_EQ(catcher.Opened.size(), 1);
    // FullyEncoded keeps the percent sequences, which the checks below compare. The title and
    // version in the subject come from SetUp, and the body ends with a space, three asterisks and
    // two line breaks.
    const QString link = catcher.Opened[0].toString(QUrl::FullyEncoded);
    EXPECT_TRUE(link.startsWith("mailto:" + frmFehler::BugReportAddress() + "?subject=Bugreport_Zorvex_1.2&body="))
        << link.toStdString();
    EXPECT_TRUE(link.endsWith("%20%2A%2A%2A%0A%0A")) << link.toStdString();
    EXPECT_TRUE(link.contains("Zwischenablage"));
    // The report itself travels by clipboard, and the dialog stays open here, unlike after
    // cmdWeiter.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Err: 7");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("Bitte die Fehlerinformationen"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ErrorDialogTest, PrintsTheReportWithoutPrintToFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    auto backend = std::make_unique<PdfPrintBackend>(pdf);
    PdfPrintBackend* answer = backend.get();
    cCommonDialog::SetBackend(std::move(backend));
    frmFehler dialog;
    dialog.txtInfo->setPlainText("Func: Printed");
    dialog.cmdDrucken->click();
    // Copied before the backend is removed, because answer points into an object owned by
    // cCommonDialog.
    const bool offered = answer->PrintToFileOffered;
    cCommonDialog::SetBackend(nullptr);
    EXPECT_FALSE(offered);
    EXPECT_GT(QFile(pdf).size(), 0);
}

TEST_F(ErrorDialogTest, SaveCancelledWritesNothing)
{
    QTemporaryDir dir;
    Process().ResultFolder = dir.path();
    Process().SettingsFilePath = dir.filePath("config.ini");
    QTimer answer;
    answer.setInterval(10);
    // The click on cmdSpeichern does not return until the folder chooser closes, so the timer
    // presses its cancel button from inside that modal loop. It tries again every 10 ms until the
    // chooser is up.
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* chooser = qobject_cast<frmFileFolderDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            chooser->cmdAbbrechen->click();
        }
    });
    answer.start();
    frmFehler dialog;
    dialog.txtInfo->setPlainText("x");
    dialog.cmdSpeichern->click();
    EXPECT_TRUE(QDir(dir.path()).entryList({"ERR*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ErrorDialogTest, SaveIntoTheChosenFolderTellsThePath)
{
    QTemporaryDir dir;
    Process().ResultFolder = dir.path();
    Process().SettingsFilePath = dir.filePath("config.ini");
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* chooser = qobject_cast<frmFileFolderDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            // Confirms without choosing anything, so the report lands in the ResultFolder set
            // above. Its number is not known in advance, hence the search by pattern below.
            chooser->cmdOK->click();
        }
    });
    answer.start();
    frmFehler dialog;
    dialog.txtInfo->setPlainText("saved report");
    dialog.cmdSpeichern->click();
    const QStringList saved = QDir(dir.path()).entryList({"ERR*.txt"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], dir.filePath(saved[0]));
}

TEST_F(ErrorDialogTest, ReportsArePresentedInTheDialog)
{
    frmFehler::RegisterAsErrorPresenter();
    QString shown;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<frmFehler*>(QApplication::activeModalWidget())) {
            answer.stop();
            shown = dialog->txtInfo->toPlainText();
            dialog->cmdWeiter->click();
        }
    });
    answer.start();
    // Returns after the dialog has been closed by the timer, so shown is filled by the time it is
    // compared.
    CurrentErrorPresenter()("Func: Presented");
    SetErrorPresenter(nullptr);
    EXPECT_EQ(shown, "Func: Presented");
}

TEST_F(ErrorDialogTest, BeendenEndsTheProcessAtOnce)
{
    // In this style the test program is started again for the child process, instead of going on
    // from a fork of a process in which Qt may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The click ends the child process, and the test run itself goes on. If the click returned,
    // the test would fail.
    EXPECT_EXIT(
        {
            frmFehler dialog;
            dialog.cmdBeenden->click();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "");
}

#include "frmFehlerTest.moc"
