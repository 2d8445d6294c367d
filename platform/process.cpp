// DosKillProcess and DosGetInfoBlocks.
//
// kill(2) gives meaning to 0 and negative pids (the caller's process
// group, every process it may signal, another group). An OS/2 process id
// named one process only, so anything that is not a positive pid_t is
// refused here and never reaches kill(2).
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

#include "os2_services.h"
#include "sys.h"

APIRET32 DosKillProcess(std::uint32_t action, std::uint32_t pid) {
    if (action != DKP_PROCESS)
        return ERROR_INVALID_PARAMETER;
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT_MAX))
        return ERROR_INVALID_PROCID;
    // SIGTERM: the OS/2 kill signal is one a process may handle.
    if (plat::Sys().kill(static_cast<pid_t>(pid), SIGTERM) == 0)
        return NO_ERROR;
    switch (errno) {
    case ESRCH:
        return ERROR_INVALID_PROCID;
    case EPERM:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

APIRET16 Dos16KillProcess(std::uint16_t action, std::uint16_t pid) {
    return static_cast<APIRET16>(DosKillProcess(action, pid));
}

// The process block holds what is fixed for the life of a process, so it
// is filled once, and again in the child after a fork. getpid(2) is a real
// system call on this glibc, and WRENTEST asks for the block on every call.
namespace {

PIB gPib{};
std::atomic<bool> gPibFilled{false};

void RefillAfterFork() { gPibFilled.store(false); }

}  // namespace

APIRET32 DosGetInfoBlocks(TIB **pptib, PIB **pppib) {
    static const bool registered = pthread_atfork(nullptr, nullptr, RefillAfterFork) == 0;
    (void)registered;
    if (!gPibFilled.load(std::memory_order_acquire)) {
        gPib.pib_ulpid = static_cast<std::uint32_t>(plat::Sys().getpid());
        gPib.pib_ulppid = static_cast<std::uint32_t>(plat::Sys().getppid());
        gPibFilled.store(true, std::memory_order_release);
    }
    thread_local TIB tib{};
    tib.tib_ordinal = 1;
    if (pptib != nullptr)
        *pptib = &tib;
    if (pppib != nullptr)
        *pppib = &gPib;
    return NO_ERROR;
}
