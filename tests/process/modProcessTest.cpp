#include "tests/support/QStringPrinter.h"

#include "process/modProcess.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <linux/ioprio.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

struct ThreadPriorities {
    int IoClass = -1;
    int Policy = -1;
};

ThreadPriorities Current()
{
    return {IOPRIO_PRIO_CLASS(static_cast<int>(syscall(SYS_ioprio_get, IOPRIO_WHO_PROCESS, 0))),
            sched_getscheduler(0) & ~SCHED_RESET_ON_FORK};
}

bool HasCapSysNice()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_SYS_NICE)) != 0;
}

// Takes CAP_SYS_NICE out of the calling thread's effective set; capabilities are per thread.
bool DropCapSysNice()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_SYS_NICE);
    return syscall(SYS_capset, &header, data) == 0;
}

// Low twice, normal twice: every call succeeds, and the thread ends where the last call put it.
// Runs on a thread of its own, so a failure cannot leave the test runner at idle priority.
void LowThenNormal(int expectedLowPolicy)
{
    EXPECT_EQ(modProcess::SetAppThreadPriority(-2), QString());
    EXPECT_EQ(modProcess::SetAppThreadPriority(-2), QString());
    EXPECT_EQ(Current().IoClass, IOPRIO_CLASS_IDLE);
    EXPECT_EQ(Current().Policy, expectedLowPolicy);
    EXPECT_EQ(modProcess::SetAppThreadPriority(0), QString());
    EXPECT_EQ(modProcess::SetAppThreadPriority(0), QString());
    EXPECT_NE(Current().IoClass, IOPRIO_CLASS_IDLE);
    EXPECT_EQ(Current().Policy, SCHED_OTHER);
}

}  // namespace

TEST(ProcessPriority, LowAndBackWithTheRightToLeaveIdleScheduling)
{
    if (!HasCapSysNice())
        GTEST_SKIP() << "needs CAP_SYS_NICE";
    std::thread([] { LowThenNormal(SCHED_IDLE); }).join();
}

TEST(ProcessPriority, WithoutThatRightOnlyTheIoClassGoesLow)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NICE, &limit), 0);
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 20)
        GTEST_SKIP() << "the nice limit lets any thread leave idle scheduling";
    std::thread([] {
        if (HasCapSysNice()) {
            ASSERT_TRUE(DropCapSysNice());
        }
        LowThenNormal(SCHED_OTHER);
    }).join();
}
