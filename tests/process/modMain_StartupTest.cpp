/*
 * Tests start-up at two levels. Some tests call modMain and z_MainInit inside the test process and
 * read the state that Process() returns; others start the real program with QProcess and watch
 * from outside whether it holds its instance lock. The fixture points the data folder and
 * XDG_RUNTIME_DIR at temporary folders through environment variables, which started programs
 * inherit. The lock is the shared signal: tests wait until it is held before they rely on a
 * running program, and stop that program before they expect the lock to be free.
 */
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include "process/modMain_Startup.h"
#include "process/z_MainInit_Startup.h"
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// An environment variable set for the object's lifetime; programs started meanwhile inherit it.
class ScopedVariable {
  public:
    // The old value is read in the initializer list, before the body overwrites it. The name is
    // kept as a pointer, so it must outlive the object.
    ScopedVariable(const char* name, const QString& value)
        : m_name(name), m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    // Objects for the same variable may be nested: the inner one puts back the outer one's value,
    // as they are destroyed in reverse order.
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

  private:
    const char* m_name;
    QByteArray m_saved;
    // Needed beside m_saved because qgetenv returns an empty array both for an unset variable and
    // for one set to nothing.
    bool m_wasSet;
};

class Startup : public CoreFixture {
  protected:
    // Writes the settings before any test body runs, so that Main finds the language there.
    void SetUp() override
    {
        CoreFixture::SetUp();
        ASSERT_TRUE(runtime.isValid());
        // German is chosen by the settings, not by the machine's language.
        QFile config(folder.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[Allgemein]\r\nLang=7\r\n");
    }

    void TearDown() override
    {
        // Gives back the locks Main took even when a test stopped early at a failed assertion. It
        // also runs for tests that did not call Main, and a second time after the one that ends
        // the program itself, so EndProgram must bear both.
        modMain::EndProgram(false);
        CoreFixture::TearDown();
    }

    // Declared before the variable that uses its path: members are built in this order and
    // destroyed in reverse, so the variable is restored before its folder is deleted.
    QTemporaryDir runtime;
    ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.path()};
    // Set while the fixture is constructed, thus already before SetUp. Tests that start programs
    // replace it in the child's environment with a folder for each program.
    ScopedVariable dataVariable{z_MainInit::DataFolderVariable, folder.path()};
};

// Polls every 20 ms. The condition is tested before the time, so one that already holds returns
// true without sleeping, and a timeout can overrun by about one poll.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Asks for the lock by name, whoever holds it: this process after Main, or a program started by a
// test.
bool AppLockHeld()
{
    return InstanceLock::IsHeld(QStringLiteral("Zorvex"));
}

// The program itself, started offscreen on a data folder of its own.
std::unique_ptr<QProcess> StartProgram(const QString& dataFolder, const QStringList& arguments = {})
{
    auto program = std::make_unique<QProcess>();
    // Read at the time of the call, so it includes the variables the fixture has set; the data
    // folder is then replaced, which keeps the settings of two programs apart.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(z_MainInit::DataFolderVariable), dataFolder);
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(ZORVEX_PROGRAM), arguments);
    // Waits only until the process exists. It may not hold its lock yet, so callers wait for that
    // with WaitUntil. If a test leaves early, the QProcess destructor kills the program.
    program->waitForStarted();
    return program;
}

void Stop(QProcess& program)
{
    // kill sends SIGKILL, so the program runs no clean-up of its own. Waiting for its end makes
    // sure it is gone before the caller looks at the lock.
    program.kill();
    program.waitForFinished();
}

// An ASan build of the program needs a moment to start; the restart wait takes more than 5 s.
constexpr int StartMs = 4000;

}  // namespace

// The switch is found as a case-sensitive part of a single argument, so x-RESTARTy counts. The
// first entry, the program's path, is left out, and arguments are not joined: -RESTAR followed by
// T is no match.
TEST(CommandLine, RestartSwitch)
{
    struct Case {
        QStringList arguments;
        bool restart;
    } const cases[] = {
        {{"ZorvexPortable", "-RESTART"}, true},
        {{"ZorvexPortable", "-restart"}, false},
        {{"ZorvexPortable", "x-RESTARTy"}, true},
        {{"ZorvexPortable", "/home/a b", "-RESTART"}, true},
        {{"ZorvexPortable", "-RESTAR", "T"}, false},
        {{"/opt/-RESTART/ZorvexPortable"}, false},
        {{"ZorvexPortable"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modMain::IsRestart(c.arguments), c.restart) << c.arguments.join(u'|').toStdString();
}

// A third number of 0 is dropped together with its dot, so 3, 4, 0 gives 3.4.
TEST(VersionText, RevisionOnlyAboveZero)
{
    EXPECT_EQ(z_MainInit::FormatVersionText(3, 4, 0), QStringLiteral("3.4"));
    EXPECT_EQ(z_MainInit::FormatVersionText(3, 4, 24), QStringLiteral("3.4.24"));
    EXPECT_EQ(z_MainInit::FormatVersionText(1, 10, 3), QStringLiteral("1.10.3"));
}

// Language 7 has an address of its own, while 9 and 25 share another. Each value is copied out
// because the next Init_Textbausteine call overwrites the field.
TEST_F(Startup, ProductWebAddressByLanguage)
{
    Process().LanguageId = 7;
    modMain::Init_Textbausteine();
    const QString german = Process().ProductWebAddress;
    Process().LanguageId = 9;
    modMain::Init_Textbausteine();
    const QString international = Process().ProductWebAddress;
    Process().LanguageId = 25;
    modMain::Init_Textbausteine();
    EXPECT_FALSE(german.isEmpty());
    EXPECT_NE(german, international);
    EXPECT_EQ(Process().ProductWebAddress, international);
}

TEST_F(Startup, MainFillsTheProcessStateHoldsTheLocksAndShowsTheWindow)
{
    int shown = 0;
    // A leftover from an earlier run, which Main must set back to 0.
    Process().ErrorCount = 3;

    EXPECT_TRUE(modMain::Main({QStringLiteral("ZorvexPortable")}, [&] { ++shown; }));

    const ProcessState& process = Process();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(process.AppTitle, QStringLiteral("Zorvex"));
    EXPECT_GT(process.StartTime, 46000.0);
    EXPECT_EQ(process.ErrorCount, 0);
    EXPECT_TRUE(process.IsNT);
    EXPECT_EQ(process.DataFolder, folder.path());
    EXPECT_EQ(process.SettingsFilePath, folder.path() + "/config.ini");
    EXPECT_EQ(process.CurrentProfilePath, process.SettingsFilePath);
    EXPECT_EQ(process.ResultFolder, folder.path());
    // The name carries the process id, which keeps the logs of programs running at the same time
    // apart.
    const QRegularExpression logName(QString::number(QCoreApplication::applicationPid()) +
                                     QStringLiteral("-\\d+[A-Z][1-9]\\.log"));
    EXPECT_TRUE(logName.match(process.TmpLogName).hasMatch()) << process.TmpLogName.toStdString();
    EXPECT_TRUE(process.HelpFilePath.endsWith(QStringLiteral("/help/de"))) << process.HelpFilePath.toStdString();
    EXPECT_FALSE(process.VersionText.isEmpty());
    EXPECT_EQ(QCoreApplication::applicationVersion(), process.VersionText);
    // The 7 comes from the settings written in SetUp; the German texts and the help folder ending
    // in de depend on it.
    EXPECT_EQ(process.LanguageId, 7);
    EXPECT_FALSE(process.ProductWebAddress.isEmpty());
    EXPECT_EQ(process.ProgressIntervalMs, 1000);
    EXPECT_EQ(process.TextEscCancel, QStringLiteral("(Drücke ESC zum Abbrechen)"));
    EXPECT_EQ(process.TextCountingFiles, QStringLiteral("Dateianzahl wird ermittelt. Dateien: "));
    EXPECT_EQ(process.TextSourceLabel, QStringLiteral(" Quelle: "));
    EXPECT_TRUE(AppLockHeld());
    EXPECT_TRUE(InstanceLock::IsHeld(QStringLiteral("Global\\gZorvex")));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(messages.isEmpty());

    // Both locks must be free as soon as this returns, while the process goes on running.
    modMain::EndProgram(false);

    EXPECT_FALSE(AppLockHeld());
    EXPECT_FALSE(InstanceLock::IsHeld(QStringLiteral("Global\\gZorvex")));
}

TEST_F(Startup, DataFolderOverrideIsCreated)
{
    const QString chosen = folder.filePath(QStringLiteral("data/portable"));
    // Covers the fixture's value until the test ends. The added slash must be missing from the
    // returned path, and neither data nor portable exists beforehand, so both levels have to be
    // created.
    ScopedVariable variable(z_MainInit::DataFolderVariable, chosen + u'/');
    EXPECT_EQ(z_MainInit::DataFolderPath(), chosen);
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST_F(Startup, TheRunningProgramHoldsTheLockUntilItEnds)
{
    const std::unique_ptr<QProcess> program = StartProgram(folder.filePath(QStringLiteral("first")));
    ASSERT_TRUE(WaitUntil(AppLockHeld, StartMs)) << "the program never took its lock";

    QElapsedTimer elapsed;
    elapsed.start();
    // The program keeps its lock, so the call must use up its 300 ms and return false without
    // disturbing the holder.
    EXPECT_FALSE(modMain::WaitForPreviousInstance(300)) << "a held lock times the wait out";
    EXPECT_GE(elapsed.elapsed(), 300);
    EXPECT_EQ(program->state(), QProcess::Running);

    Stop(*program);
    EXPECT_FALSE(AppLockHeld()) << "the kernel drops the lock of an ended process";
    elapsed.restart();
    EXPECT_TRUE(modMain::WaitForPreviousInstance(300));
    EXPECT_LT(elapsed.elapsed(), 100) << "no holder: no wait";
}

// The clock starts before the program does, so the bound covers start and lock together. Taking
// the lock within RestartTimeoutMs shows that the switch alone causes no full wait.
TEST_F(Startup, ARestartWithoutAnotherInstanceStartsAtOnce)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const std::unique_ptr<QProcess> program =
        StartProgram(folder.filePath(QStringLiteral("restarted")), {QStringLiteral("-RESTART")});
    EXPECT_TRUE(WaitUntil(AppLockHeld, StartMs));
    EXPECT_LT(elapsed.elapsed(), modMain::RestartTimeoutMs);
    Stop(*program);
}

// The two programs have separate data folders but compete for one lock. The restarted one waits
// RestartTimeoutMs for it, then gives up with exit code 0 while the other still runs.
TEST_F(Startup, ARestartBesideAnotherInstanceEndsAfterTheWait)
{
    const std::unique_ptr<QProcess> other = StartProgram(folder.filePath(QStringLiteral("other")));
    ASSERT_TRUE(WaitUntil(AppLockHeld, StartMs));
    const QString restartedConfig = folder.filePath(QStringLiteral("restarted/config.ini"));

    QElapsedTimer elapsed;
    elapsed.start();
    const std::unique_ptr<QProcess> restarted =
        StartProgram(folder.filePath(QStringLiteral("restarted")), {QStringLiteral("-RESTART")});
    // StartMs is added because the wait begins only after the program has started.
    ASSERT_TRUE(restarted->waitForFinished(modMain::RestartTimeoutMs + StartMs));
    EXPECT_GE(elapsed.elapsed(), modMain::RestartTimeoutMs);
    EXPECT_EQ(restarted->exitCode(), 0);
    // Start-up writes the language into the settings only past the wait, so the settings stay untouched.
    EXPECT_FALSE(QFileInfo::exists(restartedConfig));
    Stop(*other);
}
