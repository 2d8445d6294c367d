// DosKillProcess and DosGetInfoBlocks.
//
// kill(2) gives meaning to 0 and negative pids (the caller's process
// group, every process it may signal, another group). An OS/2 process id
// named one process only, so anything that is not a positive pid_t is
// refused here and never reaches the kernel.
//
// The signal goes only through a pidfd, a descriptor that names one
// process (the leader of its thread group) of the caller's pid namespace
// for as long as it is held. A lookup followed by kill(2) by number is
// two steps: a pid reused between them, by a process or by another
// process's thread, would take the signal. Where no pidfd can be had,
// nothing is signalled.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "descriptor.h"
#include "os2_services.h"
#include "syscalls.h"

namespace {

// pidfd_open refused: the kernel's word that the number is no process of
// ours, or why no descriptor could be had.
APIRET32 OpenRefusal(int error) {
    switch (error) {
    case ESRCH:
    case EINVAL:  // a thread that is not its group's leader
    case ENOENT:  // the same, on kernels from 6.9
        return ERROR_INVALID_PROCID;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        // ENOSYS (a kernel before 5.3, or a filter that answers so), EPERM
        // from a seccomp filter, or a reason this code does not know:
        // nothing is proven, nothing is signalled.
        return ERROR_NOT_SUPPORTED;
    }
}

// pidfd_send_signal refused. A security module (SELinux, AppArmor)
// refuses a signal with EACCES, the kernel's permission check with EPERM:
// both are an access refusal. An answer not known here proves nothing,
// as pidfd_open's: nothing was signalled.
APIRET32 SignalRefusal(int error) {
    switch (error) {
    case ESRCH:  // ended since the pidfd was opened
        return ERROR_INVALID_PROCID;
    case EPERM:
    case EACCES:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        // ENOSYS (a filter that lets pidfd_open by), or a reason this
        // code does not know.
        return ERROR_NOT_SUPPORTED;
    }
}

}  // namespace

APIRET32 DosKillProcess(std::uint32_t action, std::uint32_t pid) {
    if (action != DKP_PROCESS)
        return ERROR_INVALID_PARAMETER;
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX))
        return ERROR_INVALID_PROCID;
    const plat::Descriptor pidfd(plat::Sys().pidfd_open(static_cast<pid_t>(pid), 0));
    if (!pidfd.ok())
        return OpenRefusal(errno);
    // SIGTERM: the OS/2 kill signal is one a process may handle.
    if (plat::Sys().pidfd_send_signal(pidfd.get(), SIGTERM) != 0)
        return SignalRefusal(errno);
    return NO_ERROR;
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
        pib.pib_ulpid = static_cast<std::uint32_t>(::getpid());
        pib.pib_ulppid = static_cast<std::uint32_t>(::getppid());
        *pppib = &pib;
    }
    if (pptib != nullptr) {
        tib.tib_ordinal = 1;
        *pptib = &tib;
    }
    return NO_ERROR;
}
