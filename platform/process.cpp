// DosKillProcess and DosGetInfoBlocks.
//
// kill(2) gives meaning to 0 and negative pids (the caller's process
// group, every process it may signal, another group). An OS/2 process id
// named one process only, so anything that is not a positive pid_t is
// refused here and never reaches the kernel.
//
// A signal goes only to a number proven to be a process (the leader of
// its thread group) of the caller's pid namespace: kill(2) takes a
// thread's id as well and ends that thread's whole process. Where that
// cannot be proven, nothing is signalled.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decimal.h"
#include "files.h"
#include "os2_services.h"
#include "sys.h"

namespace {

APIRET32 SignalRefusal(int error) {
    switch (error) {
    case ESRCH:
        return ERROR_INVALID_PROCID;
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// What /proc says of a task id.
enum class TaskKind { Process, Thread, Gone, Unknown };

// A number after a field name in /proc/PID/status text ("Tgid:\t1234"),
// or -1 when the field is missing.
long StatusField(const char *status, const char *field) {
    const char *at = std::strstr(status, field);
    if (at == nullptr)
        return -1;
    char *end = nullptr;
    long value = std::strtol(at + std::strlen(field), &end, 10);
    return end == at + std::strlen(field) ? -1 : value;
}

// /proc is ours when it belongs to the caller's pid namespace. In a pid
// namespace whose /proc is still its parent's (unshare -p without a new
// /proc), every number there names a process of the other namespace.
// Its "self" tells: NSpid lists the caller's pid in each namespace from
// the one /proc belongs to down to the caller's own, so one number, this
// pid, means ours. (A pid may be the same number in both namespaces, so
// "Pid" alone would not do; kernels before 4.1 have no NSpid, and there
// "Pid" is all there is.)
bool ProcIsOurs() {
    char status[2048];
    if (plat::ReadSmallFile("/proc/self/status", status, sizeof status) <= 0)
        return false;
    const long own = static_cast<long>(plat::Sys().getpid());
    const char *nspid = std::strstr(status, "\nNSpid:");
    if (nspid == nullptr)
        return StatusField(status, "\nPid:") == own;
    char *end = nullptr;
    const long first = std::strtol(nspid + std::strlen("\nNSpid:"), &end, 10);
    if (end == nspid + std::strlen("\nNSpid:") || first != own)
        return false;
    // Nothing but blanks up to the line's end: no namespace below.
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\n' || *end == '\0';
}

TaskKind KindOfTask(pid_t task) {
    if (!ProcIsOurs())
        return TaskKind::Unknown;
    char path[6 + kDecimalSize + 8];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(task));
    // Tgid is the fourth line; the head of the file holds it.
    char status[1024];
    const ssize_t length = plat::ReadSmallFile(path, status, sizeof status);
    // Only an open that failed sets errno: an empty file proves nothing.
    if (length < 0)
        return errno == ENOENT ? TaskKind::Gone : TaskKind::Unknown;
    if (length == 0)
        return TaskKind::Unknown;
    const long group = StatusField(status, "\nTgid:");
    if (group <= 0)
        return TaskKind::Unknown;
    return group == task ? TaskKind::Process : TaskKind::Thread;
}

// Without a pidfd to be had (a kernel before 5.3, or no descriptor to
// spare), the task is looked up in /proc and signalled by number if it
// is a process. A pid reused between the look and the signal cannot be
// ruled out on this route.
APIRET32 KillByNumber(pid_t pid) {
    switch (KindOfTask(pid)) {
    case TaskKind::Process:
        break;
    case TaskKind::Thread:
    case TaskKind::Gone:
        return ERROR_INVALID_PROCID;
    case TaskKind::Unknown:
        return ERROR_NOT_SUPPORTED;
    }
    if (plat::Sys().kill(pid, SIGTERM) == 0)
        return NO_ERROR;
    return SignalRefusal(errno);
}

}  // namespace

APIRET32 DosKillProcess(std::uint32_t action, std::uint32_t pid) {
    if (action != DKP_PROCESS)
        return ERROR_INVALID_PARAMETER;
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX))
        return ERROR_INVALID_PROCID;
    const auto target = static_cast<pid_t>(pid);
    // A pidfd names one process of our namespace for as long as it is
    // held: the signal cannot reach a process that took over the pid
    // meanwhile. pidfd_open refuses a thread that is not its group's
    // leader: EINVAL, and ENOENT on newer kernels.
    int pidfd = plat::Sys().pidfd_open(target, 0);
    if (pidfd < 0) {
        switch (errno) {
        case ESRCH:
        case EINVAL:
        case ENOENT:
            return ERROR_INVALID_PROCID;
        case ENOSYS:
        case EMFILE:
        case ENFILE:
        case ENOMEM:
            // No pidfds in this kernel, or none to be had just now.
            return KillByNumber(target);
        default:
            // Refused for a reason this code does not know: nothing is
            // proven, nothing is signalled.
            return ERROR_NOT_SUPPORTED;
        }
    }
    // SIGTERM: the OS/2 kill signal is one a process may handle.
    int sent = plat::Sys().pidfd_send_signal(pidfd, SIGTERM);
    int error = errno;
    plat::Sys().close(pidfd);
    return sent == 0 ? NO_ERROR : SignalRefusal(error);
}

APIRET16 Dos16KillProcess(std::uint16_t action, std::uint16_t pid) {
    return static_cast<APIRET16>(DosKillProcess(action, pid));
}

// The blocks are filled on every call: a cached pid is wrong in a child
// made by any means that skips the fork handlers (_Fork, clone), and a
// block shared by all threads would be written by each of them. Each
// thread gets blocks of its own, in the static TLS block (initial-exec):
// a library's dynamic TLS is allocated at a thread's first use, and glibc
// ends the process when that allocation fails.
APIRET32 DosGetInfoBlocks(TIB **pptib, PIB **pppib) {
    [[gnu::tls_model("initial-exec")]] thread_local PIB pib{};
    [[gnu::tls_model("initial-exec")]] thread_local TIB tib{};
    if (pppib != nullptr) {
        pib.pib_ulpid = static_cast<std::uint32_t>(plat::Sys().getpid());
        pib.pib_ulppid = static_cast<std::uint32_t>(plat::Sys().getppid());
        *pppib = &pib;
    }
    if (pptib != nullptr) {
        tib.tib_ordinal = 1;
        *pptib = &tib;
    }
    return NO_ERROR;
}
