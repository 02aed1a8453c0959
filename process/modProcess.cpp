/*
 * Lowers the calling thread's I/O class and scheduling policy for the search and raises them
 * again. SetAppThreadPriority reads both values first and changes nothing when they already match
 * the request. Lowering the policy also depends on CanLeaveIdleScheduling, so that a thread is not
 * put where it cannot return from.
 */
#include "process/modProcess.h"

#include "core/Trap.h"
#include "platform/z_API_Helper_Functions.h"

#include <cerrno>
#include <linux/capability.h>
#include <linux/ioprio.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Priorities {
    int IoClass = 0;
    int Policy = 0;
};

// ioprio and the scheduling policy of the calling thread; false when either cannot be read.
bool ReadPriorities(Priorities& priorities)
{
    const long ioPriority = ::syscall(SYS_ioprio_get, IOPRIO_WHO_PROCESS, 0);
    const int policy = ::sched_getscheduler(0);
    if (ioPriority < 0 || policy < 0)
        return false;
    priorities.IoClass = IOPRIO_PRIO_CLASS(static_cast<int>(ioPriority));
    // The kernel reports the reset-on-fork flag within the policy value; left in, it would make
    // the comparisons with SCHED_IDLE fail.
    priorities.Policy = policy & ~SCHED_RESET_ON_FORK;
    return true;
}

bool HasCapSysNice()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capabilities come in words of 32 bits: the division picks the word, the remainder the bit in
    // it.
    return (data[CAP_SYS_NICE / 32].effective & (1u << (CAP_SYS_NICE % 32))) != 0;
}

// The kernel lets an unprivileged thread leave SCHED_IDLE only when RLIMIT_NICE would let it raise
// its nice value to the one it has; without that the search could never get its speed back.
bool CanLeaveIdleScheduling()
{
    if (HasCapSysNice())
        return true;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NICE, &limit) != 0)
        return false;
    // A nice value of -1 is valid and looks like the error return, so only errno tells them apart.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return false;
    // The limit counts as 20 minus the nice value: nice 0 needs at least 20, nice 5 only 15.
    // Infinity is tested first because it would turn negative in the cast to long.
    return limit.rlim_cur == RLIM_INFINITY || static_cast<long>(limit.rlim_cur) >= 20 - nice;
}

bool IsLow(const Priorities& current, bool idleScheduling)
{
    return current.IoClass == IOPRIO_CLASS_IDLE && (current.Policy == SCHED_IDLE || !idleScheduling);
}

bool IsNormal(const Priorities& current)
{
    // Not the opposite of IsLow: a thread with just one of the two idle settings is not normal, so
    // a reset still acts on it.
    return current.IoClass != IOPRIO_CLASS_IDLE && current.Policy != SCHED_IDLE;
}

bool SetIoClass(int ioClass)
{
    return ::syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, 0, IOPRIO_PRIO_VALUE(ioClass, 0)) == 0;
}

bool SetPolicy(int policy)
{
    // Both policies set here, SCHED_IDLE and SCHED_OTHER, accept only the static priority 0.
    const sched_param parameter{};
    return ::sched_setscheduler(0, policy, &parameter) == 0;
}

QString LastErrorText()
{
    // Taken at once, before another call can overwrite errno.
    int32_t code = errno;
    return z_API_Helper_Functions::GetAPIErrorText(true, code);
}

}  // namespace

namespace modProcess {

QString SetAppThreadPriority(int32_t priority)
{
    QString result;
    Priorities current;
    ZxTrap(
        "SetAppThreadPriority", "modProcess",
        [&] {
            if (!ReadPriorities(current)) {
                result = QStringLiteral("No Thread found!");
                return;
            }
            if (priority != 0) {
                const bool idleScheduling = CanLeaveIdleScheduling();
                if (IsLow(current, idleScheduling))
                    return;
                if (!SetIoClass(IOPRIO_CLASS_IDLE) || (idleScheduling && !SetPolicy(SCHED_IDLE)))
                    result = LastErrorText();
                return;
            }
            if (IsNormal(current))
                return;
            // Only SCHED_IDLE is replaced; a thread under another policy keeps it. The || stops at
            // the first failure, so errno still belongs to that call.
            if ((current.Policy == SCHED_IDLE && !SetPolicy(SCHED_OTHER)) || !SetIoClass(IOPRIO_CLASS_NONE))
                result = LastErrorText();
        },
        priority, result, current.IoClass, current.Policy);
    return result;
}

}  // namespace modProcess
