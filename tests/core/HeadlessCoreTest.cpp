/*
 * Runs core code in a process that has a QCoreApplication but no window, screen or presenter, and
 * checks what it answers and logs there. The application object is shared by the whole suite,
 * while each test gets a fresh ProcessState whose DataFolder is its own temporary folder. Whatever
 * the core writes to error.log therefore lands in that folder, and the tests read it back through
 * Read().
 */
#include "tests/support/QStringPrinter.h"

#include "core/MsgBox.h"
#include "core/ProcessState.h"
#include "core/modMain.h"
#include "core/z_Grafik.h"
#include "core/z_HtmlHelp.h"
#include "core/z_Translate.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <link.h>
#include <memory>

namespace {

// The shared objects this process has loaded, by file name.
QStringList LoadedLibraries()
{
    QStringList names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // Returning 0 keeps dl_iterate_phdr going; another value would end the walk at the
            // first object and leave the list nearly empty.
            static_cast<QStringList*>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

// A program without windows: a QCoreApplication and a process state with DataFolder in a temporary
// folder; nothing registers a window, a presenter or a screen.
class HeadlessCore : public testing::Test {
protected:
    // Qt allows one application object at a time and keeps references to argc and argv, so both
    // are statics that outlive it.
    static void SetUpTestSuite() { s_app = std::make_unique<QCoreApplication>(s_argc, s_argv); }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs with an unusable
        // DataFolder.
        ASSERT_TRUE(m_folder.isValid());
        Process() = ProcessState{};
        Process().DataFolder = m_folder.path();
        Process().AppTitle = QStringLiteral("Zorvex");
    }
    // The process state is global; resetting it keeps later tests from seeing a DataFolder that is
    // deleted along with this fixture.
    void TearDown() override { Process() = ProcessState{}; }

    // A file that cannot be opened gives a null string, so isEmpty() on the result holds for a
    // missing file as well as for an empty one.
    QString Read(const QString& fileName) const
    {
        QFile file(m_folder.filePath(fileName));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_folder;

private:
    static inline int s_argc = 1;
    static inline char s_program[] = "core_headless_tests";
    static inline char* s_argv[] = {s_program, nullptr};
    static inline std::unique_ptr<QCoreApplication> s_app;
};

}  // namespace

TEST_F(HeadlessCore, LoadsNoQtGuiOrWidgets)
{
    const QStringList libraries = LoadedLibraries();
    // Finding QtCore first proves that the listing works; without it, an empty list would pass the
    // two checks below.
    ASSERT_FALSE(libraries.filter(QStringLiteral("libQt6Core")).isEmpty()) << libraries.join(u'\n').toStdString();
    EXPECT_TRUE(libraries.filter(QStringLiteral("libQt6Gui")).isEmpty()) << libraries.join(u'\n').toStdString();
    EXPECT_TRUE(libraries.filter(QStringLiteral("libQt6Widgets")).isEmpty()) << libraries.join(u'\n').toStdString();
}

TEST_F(HeadlessCore, MessageBoxesAnswerAsClosed)
{
    // A style with a Cancel button answers Cancel, the others answer their first button: Ok, Abort
    // or Yes. The DefaultButton flags have no influence, so YesNo with DefaultButton2 still gives
    // Yes, not No.
    const std::pair<int32_t, int32_t> cases[] = {
        {MsgBox::OkOnly, MsgBox::Ok},
        {MsgBox::OkCancel | MsgBox::Information, MsgBox::Cancel},
        {MsgBox::AbortRetryIgnore | MsgBox::Critical | MsgBox::DefaultButton3, MsgBox::Abort},
        {MsgBox::YesNoCancel | MsgBox::DefaultButton2, MsgBox::Cancel},
        {MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2, MsgBox::Yes},
        {MsgBox::RetryCancel | MsgBox::Exclamation, MsgBox::Cancel},
    };
    for (const auto& [style, answer] : cases)
        EXPECT_EQ(MsgBox::Show(QStringLiteral("Wirklich?"), style), answer) << style;
}

TEST_F(HeadlessCore, PresenterStillAnswersInsteadOfTheClosedBox)
{
    MsgBox::SetPresenter([](const MsgBox::Request&) { return int32_t{MsgBox::No}; });
    EXPECT_EQ(MsgBox::Show(QStringLiteral("Löschen?"), MsgBox::YesNoCancel), MsgBox::No);
    // An empty presenter brings the closed-box answer back, and also keeps this one from answering
    // in tests that run later.
    MsgBox::SetPresenter({});
    EXPECT_EQ(MsgBox::Show(QStringLiteral("Löschen?"), MsgBox::YesNoCancel), MsgBox::Cancel);
}

TEST_F(HeadlessCore, ErrorReportNamesNoScreen)
{
    EXPECT_EQ(z_Grafik::GetColorDepthText(), "UNKNOWN");
    modMain::ReportError("Walk", "FolderWalk", 12, ZxError(53, "", "Datei nicht gefunden"), {});
    const QString log = Read(QStringLiteral("error.log"));
    EXPECT_TRUE(log.contains("Err: 53 - Datei nicht gefunden")) << log.toStdString();
    // Width and height are both 0 without a screen, and the colour depth text follows them: "0x0x"
    // and "UNKNOWN".
    EXPECT_TRUE(log.contains("\r\nScreen: 0x0xUNKNOWN\r\n")) << log.toStdString();
}

TEST_F(HeadlessCore, TextsAndHelpWithoutWindows)
{
    // "%1" takes the first value and "%!%" becomes a line break.
    EXPECT_EQ(z_Translate::TL(1124, "Die Hilfedatei '%1' fehlt!%!", QStringLiteral("x")), "Die Hilfedatei 'x' fehlt!\r\n");
    Process().HelpFilePath = m_folder.path();
    EXPECT_TRUE(z_HtmlHelp::IE3isMissing());
    z_HtmlHelp::ZeigeHelpTopic(QStringLiteral("index.htm"));
    EXPECT_TRUE(Read(QStringLiteral("error.log")).isEmpty()) << "no viewer is no error";
}
