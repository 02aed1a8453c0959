/*
 * Checks variable expansion, duration texts, parsers for Linux system files, live system figures,
 * the instance lock and the error report built from them. Parsers and duration texts get fixed
 * input and exact results; live figures differ between machines, so only their form and plausible
 * limits are checked. Environment changes go through ScopedEnvironment, which undoes them when the
 * test ends. The lock tests use a forked child as a second holder, steered through two pipes:
 * StartHolder returns once the lock is taken, and StopHolder returns once the child has exited.
 */
#include "core/ProcessState.h"
#include "platform/InstanceLock.h"
#include "platform/SystemInfoParsers.h"
#include "platform/z_System.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets or unsets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Restores newest first, so a variable changed twice ends with its oldest value: the second
    // entry puts back the first change, then the first entry puts back the original.
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->Had)
                qputenv(it->Name.constData(), it->Value);
            else
                qunsetenv(it->Name.constData());
        }
    }
    void Set(const char* name, const QByteArray& value)
    {
        Save(name);
        qputenv(name, value);
    }
    void Unset(const char* name)
    {
        Save(name);
        qunsetenv(name);
    }

private:
    // Had keeps "not set" apart from "set to an empty value", which Value alone would not show
    // clearly.
    struct Saved {
        QByteArray Name;
        bool Had;
        QByteArray Value;
    };
    // Has to run before the variable is changed, otherwise the new value would be stored as the
    // old one.
    void Save(const char* name) { m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)}); }
    std::vector<Saved> m_saved;
};

}  // namespace

TEST(SystemExpansion, TokensPairFromTheLeftAndValuesAreNotExpandedAgain)
{
    ScopedEnvironment env;
    env.Set("ZXA", "alpha");
    env.Set("ZXC", "gamma");
    env.Set("ZXX", "x");
    // The value looks like a token itself. "%ZXP%-%ZXA%" must give "%ZXA%-alpha": inserted text is
    // not scanned again, while the second token of the input is.
    env.Set("ZXP", "%ZXA%");
    env.Unset("ZX_UNSET");
    // The temp names have to be absent so that the built-in replacement by QDir::tempPath is
    // reached. Names are case-sensitive on Linux, hence both spellings.
    env.Unset("TEMP");
    env.Unset("TMP");
    env.Unset("temp");

    struct Case {
        QString Input;
        QString Expected;
    };
    // A token whose variable is unknown stays in the text with its percent signs, as do a lone
    // sign and an empty pair.
    const Case cases[] = {
        {u"%ZXA%B%ZXC%"_qs, u"alphaBgamma"_qs},
        {u"50% of %ZXX%"_qs, u"50% of %ZXX%"_qs},  // "% of %" pairs first; the X has no closing sign
        {u"%%"_qs, u"%%"_qs},
        {u""_qs, u""_qs},
        {u"a lone % sign"_qs, u"a lone % sign"_qs},
        {u"%ZX_UNSET%/x"_qs, u"%ZX_UNSET%/x"_qs},
        {u"%ZXP%-%ZXA%"_qs, u"%ZXA%-alpha"_qs},
        {u"%ZXA% and %ZXA%"_qs, u"alpha and alpha"_qs},
        {u"%temp%/ZXtemp"_qs, QDir::tempPath() + u"/ZXtemp"_qs},
        {u"%TMP%"_qs, QDir::tempPath()},
        {u"%USERPROFILE%"_qs, QDir::homePath()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z_System::ReplaceSystemvariablen(c.Input), c.Expected) << c.Input.toStdString();
}

TEST(SystemExpansion, EnvironmentWinsOverAliasesAndLongValuesExpand)
{
    ScopedEnvironment env;
    // With TEMP set, its value takes precedence over the built-in temporary folder.
    env.Set("TEMP", "/custom/temp");
    // 600 characters must come back whole, so a value may not be cut to some fixed buffer size.
    const QByteArray longValue(600, 'v');
    env.Set("ZXLONG", longValue);
    EXPECT_EQ(z_System::xGetEnvironmentVariable(u"TEMP"_qs), u"/custom/temp");
    EXPECT_EQ(z_System::ReplaceSystemvariablen(u"%ZXLONG%"_qs), QString::fromLatin1(longValue));
    // Asked for directly, an unknown name gives an empty string, whereas the expansion above
    // leaves its token in place.
    EXPECT_EQ(z_System::xGetEnvironmentVariable(u"ZX_NOT_SET_ANYWHERE"_qs), u"");
    EXPECT_EQ(z_System::xGetEnvironmentVariable(u"username"_qs), z_System::GetCurrentUserName());
}

TEST(SystemDurations, ClockAndTranslatedDayParts)
{
    struct Case {
        int64_t Seconds;
        QString Expected;
    };
    // Days are split off only above 86400 seconds, so exactly one day still reads "24:00:00".
    // Years appear beyond 365 days and count 365 days each: 366 days make one year and one day,
    // and the wording changes to "Jahr(e)" and "Tag(e)".
    const Case cases[] = {
        {0, u"0:00:00"_qs},
        {59, u"0:00:59"_qs},
        {3661, u"1:01:01"_qs},
        {86400, u"24:00:00"_qs},
        {86401, u"1 Tag 0:00:01"_qs},
        {2 * 86400 + 3661, u"2 Tage 1:01:01"_qs},
        {365 * 86400 + 1, u"365 Tage 0:00:01"_qs},
        {366 * 86400, u"1 Jahr(e) 1 Tag(e) 0:00:00"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(z_System::DurationText(c.Seconds), c.Expected) << c.Seconds;
}

TEST(SystemDurations, DifferenceOfOleDatesInEitherOrder)
{
    // OLE dates count days, so one second is 1/86400. That fraction has no exact binary form, and
    // the difference may land slightly below a whole second; the text must still show the full
    // second.
    const double start = 45000.25;
    const double later = start + 1.0 + 1.0 / 86400.0;
    EXPECT_EQ(z_System::GetDateFromDiff(start, later), u"1 Tag 0:00:01");
    EXPECT_EQ(z_System::GetDateFromDiff(later, start), u"1 Tag 0:00:01");
    EXPECT_EQ(z_System::GetDateFromDiff(start, start + 59.0 / 86400.0), u"0:00:59");
}

TEST(SystemDurations, UpTimeUsesEnglishDays)
{
    EXPECT_EQ(z_System::UpTimeText(86400), u"24:00:00");
    // 90061 = 86400 + 3600 + 60 + 1. The limit for splitting off a day is the same as in
    // DurationText, only the words are English.
    EXPECT_EQ(z_System::UpTimeText(90061), u"1 day 1:01:01");
    EXPECT_EQ(z_System::UpTimeText(3 * 86400 + 4 * 3600), u"3 days 4:00:00");
    EXPECT_FALSE(z_System::GetSystemUpTime().isEmpty());
}

TEST(SystemParsers, CpuInfoGivesOneNamePerPackage)
{
    // Four logical processors share the physical ids 0 and 1, so two names are expected, not four.
    // The doubled space inside the model name shrinks to one.
    const QByteArray twoPackages =
        "processor\t: 0\nmodel name\t: Intel(R) Xeon(R) CPU  E5-2690\nphysical id\t: 0\n\n"
        "processor\t: 1\nmodel name\t: Intel(R) Xeon(R) CPU  E5-2690\nphysical id\t: 0\n\n"
        "processor\t: 2\nmodel name\t: Intel(R) Xeon(R) CPU  E5-2690\nphysical id\t: 1\n\n"
        "processor\t: 3\nmodel name\t: Intel(R) Xeon(R) CPU  E5-2690\nphysical id\t: 1\n";
    EXPECT_EQ(SystemInfoParsers::ParseCpuInfo(twoPackages),
              (QStringList{u"Intel(R) Xeon(R) CPU E5-2690"_qs, u"Intel(R) Xeon(R) CPU E5-2690"_qs}));

    // Without any physical id, repeated processors count as one package.
    const QByteArray armv7 = "processor\t: 0\nmodel name\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n\n"
                             "processor\t: 1\nmodel name\t: ARMv7 Processor rev 4 (v7l)\nBogoMIPS\t: 38.40\n\n"
                             "Hardware\t: BCM2835\n";
    EXPECT_EQ(SystemInfoParsers::ParseCpuInfo(armv7), QStringList{u"ARMv7 Processor rev 4 (v7l)"_qs});

    // Some ARM kernels give no model name. The parser then returns an empty list, yet GetCPUName
    // must still produce text, and it ends with a tab.
    const QByteArray aarch64 = "processor\t: 0\nBogoMIPS\t: 50.00\nCPU implementer\t: 0x41\nCPU part\t: 0xd0c\n";
    EXPECT_TRUE(SystemInfoParsers::ParseCpuInfo(aarch64).isEmpty());
    EXPECT_FALSE(z_System::GetCPUName().isEmpty());
    EXPECT_TRUE(z_System::GetCPUName().endsWith(u'\t'));
}

TEST(SystemParsers, OsReleaseUnquotesValues)
{
    // Covers a comment, double quotes with escaped quotes inside, single quotes, a bare value and
    // a line without an equals sign, which must not disturb the others.
    const QByteArray text = "# comment\nNAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian \\\"12\\\" (bookworm)\"\n"
                            "ID=debian\nVERSION_ID='12'\nBROKEN\n";
    const SystemInfoParsers::OsRelease release = SystemInfoParsers::ParseOsRelease(text);
    EXPECT_EQ(release.Name, u"Debian GNU/Linux");
    EXPECT_EQ(release.PrettyName, u"Debian \"12\" (bookworm)");
    EXPECT_EQ(release.Id, u"debian");
    EXPECT_EQ(release.VersionId, u"12");
}

TEST(SystemParsers, KilobyteFields)
{
    const QByteArray meminfo = "MemTotal:       16314856 kB\nMemFree:         1000 kB\nMemAvailable:    2000 kB\n";
    // Fields are returned in bytes. 16314856 * 1024 exceeds 32 bits, so the product is formed as
    // int64_t; a missing field gives -1, which cannot be mistaken for a size of 0.
    EXPECT_EQ(SystemInfoParsers::ProcKilobyteField(meminfo, "MemTotal"), int64_t{16314856} * 1024);
    EXPECT_EQ(SystemInfoParsers::ProcKilobyteField(meminfo, "MemAvailable"), 2000 * 1024);
    EXPECT_EQ(SystemInfoParsers::ProcKilobyteField(meminfo, "SwapTotal"), -1);
}

TEST(SystemInformation, ReportFiguresAreFilled)
{
    const z_System::MemoryStatus memory = z_System::GetMemoryStatusEx();
    EXPECT_GT(memory.TotalPhys, 0);
    EXPECT_LE(memory.AvailPhys, memory.TotalPhys);
    EXPECT_LE(memory.MemoryLoad, 100u);
    // Holds with no swap space too, because the expected page file total is never below the
    // physical memory.
    EXPECT_GE(memory.TotalPageFile, memory.TotalPhys);
    EXPECT_GT(memory.AvailVirtual, 0);
    EXPECT_GT(z_System::GetProcessMemoryUsed(), 0);

    const z_System::IEVersionInfo viewer = z_System::GetIEVersion();
    EXPECT_FALSE(viewer.Major == 0 && viewer.Minor == 0);

    const z_System::WinVersionInfo os = z_System::GetWinVersionName();
    EXPECT_TRUE(os.LongName.contains(u"(Kernel "));
    EXPECT_EQ(os.PlatformId, u"Linux");
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+$"_qs).match(os.Version).hasMatch());

    EXPECT_TRUE(z_System::xIsOS(3));
    EXPECT_TRUE(z_System::xIsOS(18));
    EXPECT_FALSE(z_System::xIsOS(37));
    EXPECT_FALSE(z_System::IsWinNT4());
    // Admin rights mean an effective user id of 0, so the expectation follows whoever runs the
    // test.
    EXPECT_EQ(z_System::AdminRightsAvailable(), ::geteuid() == 0);
    EXPECT_FALSE(z_System::GetCurrentUserName().isEmpty());
    EXPECT_FALSE(z_System::GetComputerNameText().isEmpty());
}

TEST(SystemInformation, GeneralDateFormatHasNoTimeZone)
{
    // Must come first: the two values checked below are read after this call.
    z_System::InitDateFormats();
    EXPECT_FALSE(z_System::LocaleId.isEmpty());
    EXPECT_FALSE(z_System::GeneralDateFormat.isEmpty());
    QString unquoted;
    bool quoted = false;
    // In a Qt date format a bare "t" stands for the time zone, but quoted text may contain that
    // letter. Only characters outside single quotes are collected; a doubled quote flips the flag
    // twice and changes nothing.
    for (const QChar c : z_System::GeneralDateFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted)
            unquoted.append(c);
    }
    EXPECT_FALSE(unquoted.contains(u't')) << z_System::GeneralDateFormat.toStdString();
}

// Gives each test its own runtime folder and offers a second process as lock holder. Every
// successful StartHolder needs a matching StopHolder, or the child keeps waiting with the lock
// held.
class SystemLockWait : public testing::Test {
protected:
    void SetUp() override
    {
        m_env.Set("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // A child process takes the lock and holds it until told to go; the parent learns of the lock
    // through a pipe, so nothing races.
    pid_t StartHolder(const QString& name)
    {
        // Worked out before the fork, so the child only needs plain system calls to take the lock.
        const QByteArray path = QFile::encodeName(InstanceLock::LockFilePath(name));
        if (::pipe(m_ready) != 0 || ::pipe(m_release) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            // The child opens the file itself, because an flock belongs to the open file
            // description; a descriptor inherited from the parent would share the lock with it.
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
            const char ok = fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? '1' : '0';
            [[maybe_unused]] const auto written = ::write(m_ready[1], &ok, 1);
            char go = 0;
            // Blocks until StopHolder sends its byte. _exit then ends the child without running
            // destructors, which would otherwise delete the parent's temporary folder.
            [[maybe_unused]] const auto got = ::read(m_release[0], &go, 1);
            ::_exit(0);
        }
        char ok = 0;
        // The read waits for the child's report; '0' means that it could not open or lock the
        // file.
        if (child < 0 || ::read(m_ready[0], &ok, 1) != 1 || ok != '1')
            return -1;
        return child;
    }

    void StopHolder(pid_t child)
    {
        // The byte wakes the child, whose exit makes the kernel drop the lock. Waiting for that
        // exit first means the lock is already free when the caller goes on.
        const char go = 'g';
        [[maybe_unused]] const auto written = ::write(m_release[1], &go, 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (const int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
            ::close(fd);
    }

    // Declared before m_env, so it is destroyed after it: the variable is restored before the
    // folder it names disappears.
    QTemporaryDir m_runtime;
    ScopedEnvironment m_env;
    int m_ready[2] {-1, -1};
    int m_release[2] {-1, -1};
};

TEST_F(SystemLockWait, NoLockReturnsAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(z_System::WaitForMutexRelease(u"ZorvexNoSuchLock"_qs, 5000, 500, false));
    // 400 ms is less than either number passed in, so a free lock must be noticed before any
    // waiting.
    EXPECT_LT(timer.elapsed(), 400);
}

TEST_F(SystemLockWait, LockHeldByAnotherProcessTimesOutThenFreesOnItsExit)
{
    const QString name = u"Global\\gZorvexTest"_qs;
    const pid_t holder = StartHolder(name);
    ASSERT_GT(holder, 0);

    QElapsedTimer timer;
    timer.start();
    // With the lock held, the call gives up with false, and not before its 50 ms have passed.
    EXPECT_FALSE(z_System::WaitForMutexRelease(name, 50, 10, false));
    EXPECT_GE(timer.elapsed(), 50);
    EXPECT_TRUE(InstanceLock::IsHeld(name));

    StopHolder(holder);
    EXPECT_FALSE(InstanceLock::IsHeld(name));
    EXPECT_TRUE(z_System::WaitForMutexRelease(name, 50, 10, false));
}

TEST_F(SystemLockWait, NameIsHeldUntilTheLastHolderLetsGo)
{
    // Kept by pointer so that it can be destroyed in the middle of the test; its destructor has to
    // let go just as Release does.
    auto first = std::make_unique<InstanceLock>(u"Zorvex"_qs);
    InstanceLock second(u"Zorvex"_qs);
    // Creating the objects takes nothing yet; only Acquire marks the name as held.
    EXPECT_FALSE(InstanceLock::IsHeld(u"Zorvex"_qs));
    ASSERT_TRUE(first->Acquire());
    // A second instance marks itself too, as with a named mutex.
    ASSERT_TRUE(second.Acquire());
    EXPECT_TRUE(InstanceLock::IsHeld(u"Zorvex"_qs));
    first.reset();
    EXPECT_TRUE(InstanceLock::IsHeld(u"Zorvex"_qs));
    second.Release();
    EXPECT_FALSE(InstanceLock::IsHeld(u"Zorvex"_qs));
    // A slash in the name would point into another folder, so it becomes an underscore in the file
    // name.
    EXPECT_EQ(QFileInfo(InstanceLock::LockFilePath(u"a/b"_qs)).fileName(), u"a_b.lock");
}

TEST(SystemReport, ValuesAreFormattedAsTheReportPrintsThem)
{
    const double start = 45000.0;
    // 90061 seconds after the start, written as a fraction of a day, must read "1 Tag 1:01:01".
    const SystemReportValues values = z_System::GetErrorReportValues(start, start + 90061.0 / 86400.0);
    EXPECT_EQ(values.AppUp, u"1 Tag 1:01:01");
    EXPECT_FALSE(values.SysUp.isEmpty());
    EXPECT_TRUE(QRegularExpression(u"^.+ \\(Kernel .+\\) Version: \\d+\\.\\d+ ID: Linux$"_qs).match(values.OS).hasMatch())
        << values.OS.toStdString();
    EXPECT_TRUE(values.Is64Bit == u"True" || values.Is64Bit == u"False");
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_qs).match(values.IE).hasMatch());
    // Both leading version parts being 0 would mean that no version was found.
    EXPECT_NE(values.IE.left(4), u"0.0.");
    const QRegularExpression freeOfTotal(u"^.+ MB Free / .+ MB Total$"_qs);
    EXPECT_TRUE(freeOfTotal.match(values.PhysRAM).hasMatch()) << values.PhysRAM.toStdString();
    EXPECT_TRUE(freeOfTotal.match(values.Pagefile).hasMatch());
    EXPECT_TRUE(freeOfTotal.match(values.VirtMem).hasMatch());
    EXPECT_TRUE(QRegularExpression(u"^\\d{1,3}%$"_qs).match(values.MemLoad).hasMatch());
    EXPECT_TRUE(values.RamUsed.endsWith(u" MB"));
    EXPECT_TRUE(values.CPU.endsWith(u'\t'));
    EXPECT_EQ(values.User, z_System::GetCurrentUserName());
    EXPECT_EQ(values.Admin, ::geteuid() == 0 ? u"True" : u"False");
}

TEST(SystemReport, InstalledProviderFeedsTheReport)
{
    // The start time and the provider are shared by the whole process. Both are reset before the
    // checks, so a failed check cannot leave them behind.
    const double savedStart = Process().StartTime;
    // Day 45000 lies in March 2023, far enough back for the running time to exceed 365 days and be
    // worded in years.
    Process().StartTime = 45000.0;
    z_System::InstallSystemReportProvider();
    const SystemReportValues values = CurrentSystemReportValues(QDateTime::currentDateTime());
    SetSystemReportProvider({});
    Process().StartTime = savedStart;
    EXPECT_TRUE(values.OS.contains(u"ID: Linux"));
    // Years since the fixed start time: the day part is worded, the value is not empty.
    EXPECT_TRUE(values.AppUp.contains(u"Jahr(e)")) << values.AppUp.toStdString();
}
