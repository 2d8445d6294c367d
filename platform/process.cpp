// DosKillProcess and DosGetInfoBlocks.
//
// kill(2) gives meaning to 0 and negative pids (the caller's process
// group, every process it may signal, another group). An OS/2 process id
// named one process only, so anything that is not a positive pid_t is
// refused here and never reaches kill(2).
#include <signal.h>
#include <unistd.h>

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

APIRET32 DosGetInfoBlocks(TIB **pptib, PIB **pppib) {
    thread_local TIB tib{};
    thread_local PIB pib{};
    pib.pib_ulpid = static_cast<std::uint32_t>(plat::Sys().getpid());
    pib.pib_ulppid = static_cast<std::uint32_t>(plat::Sys().getppid());
    tib.tib_ordinal = 1;
    if (pptib != nullptr)
        *pptib = &tib;
    if (pppib != nullptr)
        *pppib = &pib;
    return NO_ERROR;
}
