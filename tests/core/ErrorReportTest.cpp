/*
 * Checks the text of an error report line by line, and what reporting does besides: presenting,
 * counting and logging. GetErrorReportText is called directly with a hand-made snapshot for the
 * head of the report. The other report tests go through modMain::ReportError, which collects its
 * values from the registered fake windows, the system report provider and the process state, then
 * hands the text to the presenter that fills the reports list. Failing sources and errors raised
 * in the middle of a report are covered as well, and a table of colour depth texts closes the
 * file.
 */
#include "CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "core/Trap.h"
#include "core/modMain.h"
#include "core/z_Grafik.h"
#include "core/z_MainInit.h"

#include <QCoreApplication>

namespace {

class ErrorReport : public CoreFixture {
protected:
    // The base SetUp has to run first: it replaces the whole process state, so a LanguageId set
    // before it would be lost. The provider set here is taken away again by the base TearDown.
    void SetUp() override
    {
        CoreFixture::SetUp();
        SetSystemReportProvider([](const QDateTime&) {
            return SystemReportValues{"0:00:05", "1 day 2:00:00", "Debian Version: 6.1 ID: Linux", "True", "6.4.2",
                                      "100 MB Free / 200 MB Total", "50%", "30 MB", "300 MB Free / 400 MB Total",
                                      "500 MB Free / 600 MB Total", "Xeon\t", "anna", "pc1", "False"};
        });
        Process().LanguageId = 7;
    }

    // Cuts each line after its first colon, so "Time: 19.12.2026 14:05:09" gives "Time:" and
    // "SM:102" gives "SM:". A line without a colon stays whole, and a report ending in CR LF gives
    // an empty last entry.
    static QStringList Labels(const QString& report)
    {
        QStringList labels;
        for (const QString& line : report.split("\r\n")) {
            const qsizetype colon = line.indexOf(u':');
            labels << (colon < 0 ? line : line.left(colon + 1));
        }
        return labels;
    }
};

// Order counts, since the lists are compared as a whole. "Command:" is missing here because that
// line appears only when there is a command line.
const QStringList HeadLabels = {"Time:",   "App:",      "Modul:", "Func:",     "Line:",    "Err:",  "Path:",
                                "AppUp:",  "SysUp:",    "OS:",    "64bit:",    "IE:",      "PhysRAM:", "MemLoad:",
                                "RAM used:", "Pagefile:", "VirtMem:", "CPU:",   "Screen:"};
const QStringList TailLabels = {"Portable:", "User:", "Comp:", "Apptitle:", "Datapath:", "Admin:", "Errcount:",
                                "Lang:",     "Stop:"};

}  // namespace

TEST_F(ErrorReport, HeadLinesFromTheSnapshot)
{
    const z_MainInit::ReportSnapshot snapshot{QDateTime(QDate(2026, 12, 19), QTime(14, 5, 9)),
                                              SystemReportValues{"0:00:05", "", "", "", "", "", "", "", "", "", "",
                                                                 "anna", "pc1", ""},
                                              "/opt/zorvex/ZorvexPortable", "1920x1080xUNKNOWN", "-RESTART"};
    Process().IsBetaBuild = 1;
    const QString text = z_MainInit::GetErrorReportText("Start", "frmMain", 30, ZxError(91, "", "Objekt fehlt"),
                                                        snapshot);
    const QStringList lines = text.split("\r\n");
    EXPECT_EQ(lines[0], "Time: 19.12.2026 14:05:09");
    EXPECT_EQ(lines[1], "App: Zorvex " + QCoreApplication::applicationVersion() + " [BETA]");
    EXPECT_EQ(lines.mid(2, 5), QStringList({"Modul: frmMain", "Func: Start", "Line: 30", "Err: 91 - Objekt fehlt",
                                            "Path: /opt/zorvex/ZorvexPortable"}));
    EXPECT_EQ(lines[7], "AppUp: 0:00:05");
    // Screen is the nineteenth line, hence index 18. Taking everything from there on also proves
    // that this text stops at Comp; the lines from Apptitle onwards appear only in reports made by
    // ReportError.
    EXPECT_EQ(lines.mid(18), QStringList({"Screen: 1920x1080xUNKNOWN", "Command: -RESTART", "Portable: 1",
                                          "User: anna", "Comp: pc1"}));
    EXPECT_FALSE(text.endsWith("\r\n"));

    z_MainInit::ReportSnapshot plain = snapshot;
    plain.CommandLine.clear();
    const QString withoutCommand = z_MainInit::GetErrorReportText("Start", "frmMain", 30, ZxError(429, "", "x"), plain);
    EXPECT_FALSE(withoutCommand.contains("Command:"));
    EXPECT_TRUE(withoutCommand.startsWith("Eine benötigte Systemkomponente (OCX/DLL) fehlt,\r\n ist veraltert"));
    EXPECT_TRUE(withoutCommand.contains("beheben.\r\n\r\nTime: "));
}

TEST_F(ErrorReport, WhichLinesArePresent)
{
    struct Case {
        const char* name;
        int32_t number;
        std::vector<QVariant> values;
        bool resultWindow;
        QStringList panes;
        QStringList folders;
        QStringList expectedExtra;
    } const cases[] = {
        {"nothing open, no values", 5, {}, false, {}, {}, {}},
        {"values give Debug lines", 5, {QVariant(1), QVariant("b")}, false, {}, {}, {"Debug0:", "Debug1:"}},
        {"result window with bars", 5, {}, true, {"Suche", "", "3", "4 MB"}, {}, {"Sb1:", "Sb2:", "Sb3:", "Sb4:"}},
        {"result window before its bars", 5, {}, true, {}, {}, {}},
        {"checked folders", 5, {}, false, {}, {"/a", "/b"}, {"O:", "O:"}},
        {"error 429 hint", 429, {}, false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        // The fixture lives through all cases, so the list is emptied for each one. The fake
        // windows are built inside the loop and unregister at the end of each round, which keeps
        // one case's windows out of the next.
        reports.clear();
        FakeMainWindow mainWindow;
        mainWindow.criteria = {1, 0, 2};
        mainWindow.folders = c.folders;
        mainWindow.title = "Zorvex 1.0";
        // Constructing the fake registers it, so it is held in an optional and built in place only
        // for cases that want an open result window.
        std::optional<FakeResultWindow> resultWindow;
        if (c.resultWindow) {
            resultWindow.emplace();
            resultWindow->panes = c.panes;
        }
        modMain::ReportError("Proc", "modX", 10, ZxError(c.number, "", "d"), c.values);
        ASSERT_EQ(reports.size(), 1) << c.name;
        QStringList labels = Labels(reports.front());
        // The empty entry after the final CR LF is checked and removed in one go, so it does not
        // disturb the list comparison below.
        ASSERT_EQ(labels.takeLast(), "") << c.name << ": ends with CR LF";
        if (c.number == 429) {
            // The hint holds a line break of its own and is followed by a blank line, so it takes
            // up three entries ahead of "Time:".
            ASSERT_GE(labels.size(), 3);
            EXPECT_TRUE(labels.takeFirst().startsWith("Eine benötigte")) << c.name;
            EXPECT_EQ(labels.takeFirst(), " ist veraltert oder ungültig. Bitte das Setup der Anwendung erneut "
                                          "installieren um den Fehler zu beheben.");
            EXPECT_EQ(labels.takeFirst(), "") << c.name;
        }
        // Whether this line is there depends on how the test program was started, so it is dropped
        // before comparing.
        const qsizetype command = labels.indexOf("Command:");
        if (command >= 0)
            labels.removeAt(command);
        EXPECT_EQ(labels, HeadLabels + TailLabels + QStringList{"SM:"} + c.expectedExtra) << c.name;
        // The criteria 1, 0 and 2 are written one after the other without a separator.
        EXPECT_TRUE(reports.front().contains("\r\nSM:102\r\n")) << c.name;
        EXPECT_TRUE(reports.front().contains("\r\nApptitle: Zorvex 1.0\r\n")) << c.name;
    }
    reports.clear();
    FakeResultWindow resultWindow;
    resultWindow.panes = {"Suche", "", "3", "4 MB"};
    // The main windows of the loop are gone by now, so SM: stays but has no value. The empty
    // second pane still gets its Sb2 line, and 2.5 shows as 2,5 under the fixture's German locale.
    modMain::ReportError("Proc", "modX", 10, ZxError(5, "", "d"), {QVariant(2.5), QVariant(true)});
    EXPECT_TRUE(reports.front().endsWith(
        "\r\nSM:\r\nSb1:Suche\r\nSb2:\r\nSb3:3\r\nSb4:4 MB\r\nDebug0: 2,5\r\nDebug1: True\r\n"))
        << reports.front().toStdString();
}

TEST_F(ErrorReport, CountsAndLogsEveryReport)
{
    RunState = RunCancel;
    // Only ResultFolder moves. The report shows it as Datapath, while error.log is still found in
    // the temporary folder.
    Process().ResultFolder = "/daten";
    modMain::ReportError("A", "m", 1, ZxError(5, "", "eins"), {});
    modMain::ReportError("B", "m", 2, ZxError(6, "", "zwei"), {});
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[0].contains("\r\nErrcount: 1\r\n"));
    EXPECT_TRUE(reports[1].contains("\r\nErrcount: 2\r\n"));
    EXPECT_TRUE(reports[1].contains("\r\nDatapath: /daten\r\nAdmin: False\r\nErrcount: 2\r\nLang: 7\r\nStop:3,0\r\n"));
    EXPECT_TRUE(reports[1].contains("\r\nOS: Debian Version: 6.1 ID: Linux\r\n"));
    // Each report already ends in CR LF and the log adds another, so a blank line follows every
    // entry. The second report is appended, not written over the first.
    EXPECT_EQ(Read("error.log"), reports[0] + "\r\n" + reports[1] + "\r\n");
    EXPECT_EQ(Process().ErrorCount, 2);
}

TEST_F(ErrorReport, FailingReadsAreLeftOutAndNothingRecurses)
{
    FakeMainWindow mainWindow;
    mainWindow.throwing = true;
    mainWindow.title = "T";
    FakeResultWindow resultWindow;
    resultWindow.throwing = true;
    // When the provider throws, its lines keep their labels with nothing behind them, as "User: "
    // shows. Criteria that throw remove the SM: line altogether, unlike a main window that is
    // absent. Neither failure counts as an error of its own, so ErrorCount ends at 1.
    SetSystemReportProvider([](const QDateTime&) -> SystemReportValues { throw std::runtime_error("no /proc"); });
    modMain::ReportError("A", "m", 1, ZxError(5, "", "eins"), {});
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].contains("SM:"));
    EXPECT_FALSE(reports[0].contains("Sb1:"));
    EXPECT_TRUE(reports[0].contains("\r\nApptitle: T\r\n"));
    EXPECT_TRUE(reports[0].contains("\r\nUser: \r\n"));
    EXPECT_EQ(Process().ErrorCount, 1);
}

TEST_F(ErrorReport, ReportsDuringAReportAreLoggedShortOnly)
{
    uint32_t throwLine = 0;
    // Raises a second error while the first report is still being presented. It must be counted
    // and logged but not presented, or presenter and report would call each other without end.
    SetErrorPresenter([&](const QString& report) {
        reports << report;
        ZxTrap("Paint", "frmFehler", [&] {
            // Has to stay directly above the throw, because the log is expected to name the line
            // on which the error was created.
            throwLine = __LINE__ + 1;
            throw ZxError(11, "", "Division durch Null");
        });
    });
    modMain::ReportError("A", "m", 1, ZxError(5, "", "eins"), {});
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(Process().ErrorCount, 2);
    // The nested error leaves only module, function, line and error text in the log, without the
    // system values of a full report.
    EXPECT_TRUE(Read("error.log").endsWith(
        "\r\nModul: frmFehler\r\nFunc: Paint\r\nLine: " + QString::number(throwLine) +
        "\r\nErr: 11 - Division durch Null\r\n\r\n"));

    modMain::ReportError("B", "m", 2, ZxError(5, "", "zwei"), {});
    EXPECT_EQ(reports.size(), 2) << "the guard is released after the report";
}

// Only exact depths have a text: 15 is not rounded up to 16, and 24 gives UNKNOWN just as 0 does.
TEST(ColorDepth, TextTable)
{
    const std::pair<int32_t, QString> cases[] = {
        {1, "Monchrom"}, {4, "16"}, {8, "256"}, {16, "HighColor (65536)"}, {24, "UNKNOWN"},
        {32, "TrueColor (4294967296)"}, {0, "UNKNOWN"}, {15, "UNKNOWN"},
    };
    for (const auto& [bits, text] : cases)
        EXPECT_EQ(z_Grafik::GetColorDepthText(bits), text) << bits;
}
