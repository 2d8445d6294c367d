// DosKillProcess and DosGetInfoBlocks.
//
// kill(2) gives meaning to 0 and negative pids (the caller's process
// group, every process it may signal, another group). An OS/2 process id
// named one process only, so anything that is not a positive pid_t is
// refused here and never reaches the kernel.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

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

// The process (thread group) that a task id belongs to, from
// /proc/PID/status; nothing when that cannot be read.
std::optional<pid_t> ThreadGroupOf(pid_t task) {
    std::string path = "/proc/" + std::to_string(task) + "/status";
    std::optional<std::string> status = plat::ReadWholeFile(path.c_str());
    if (!status)
        return std::nullopt;
    std::string_view text(*status);
    std::size_t at = text.find("\nTgid:");
    if (at == std::string_view::npos)
        return std::nullopt;
    char *end = nullptr;
    long group = std::strtol(text.data() + at + 6, &end, 10);
    if (end == text.data() + at + 6 || group <= 0)
        return std::nullopt;
    return static_cast<pid_t>(group);
}

// Without pidfds: kill(2) takes any task id, a thread's too, and would end
// the whole process that thread belongs to; so a task that is not its
// process's leader is refused first. A pid reused between the look and
// the signal cannot be ruled out here.
APIRET32 KillByNumber(pid_t pid) {
    if (std::optional<pid_t> group = ThreadGroupOf(pid); group && *group != pid)
        return ERROR_INVALID_PROCID;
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
    // A pidfd names one process for as long as it is held: the signal
    // cannot reach a process that took over the pid meanwhile, and
    // pidfd_open refuses (EINVAL) a thread that is not its group's leader.
    int pidfd = plat::Sys().pidfd_open(target, 0);
    if (pidfd < 0) {
        switch (errno) {
        case ESRCH:
        case EINVAL:
            return ERROR_INVALID_PROCID;
        default:
            // No pidfds in this kernel, or no descriptor to spare.
            return KillByNumber(target);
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
// thread gets blocks of its own.
APIRET32 DosGetInfoBlocks(TIB **pptib, PIB **pppib) {
    thread_local PIB pib{};
    thread_local TIB tib{};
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
