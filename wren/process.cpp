// RXKILLPROCESS, and the 32-bit test entry WRENTEST with its helper GetPID.
#include <cstdio>

#include "arguments.h"
#include "suite_services.h"

using namespace wren;

namespace {

// Identifiers the 16-bit service can carry. Narrowing a larger Linux pid
// to its low 16 bits would name an unrelated process, so such a value is
// refused before the call.
bool FitsProcessId(std::int64_t value) {
    if constexpr (kIs16)
        return value >= 0 && value <= UINT16_MAX;
    else
        return true;
}

// A bad call is 13 (ERROR_INVALID_DATA), where RXSETFH's is 87: the OS/2
// function's own number, which callers test for.
APIRET32 KillProcessArg(ArgCount ac, PRXSTRING av) {
    if (ac != 1 || av[0].strlength == 0)
        return ERROR_INVALID_DATA;
    const std::int64_t value = ConvertNumber(ArgText(av[0]));
    if (!FitsProcessId(value))
        return ERROR_INVALID_PROCID;
    return KillProcess(ToBuildWidth(value));
}

}  // namespace

WREN_ENTRY(RXKILLPROCESS) {
    SetResultUnsigned(s, KillProcessArg(ProfileArgCount(ac), av));
    return 0;
}

#if defined(WREN_PROFILE_32)

// The calling process's identifier, or 0 (with a message) when the system
// cannot say.
static std::uint32_t GetPID() {
    TIB *threadBlock = nullptr;
    PIB *processBlock = nullptr;
    const APIRET32 rc = DosGetInfoBlocks(&threadBlock, &processBlock);
    if (rc != NO_ERROR || processBlock == nullptr) {
        SysPrintStream(stdout, "DosGetInfoBlocks error: return code = %ld", static_cast<long>(rc));
        // Written now, with the write signals held: left in the buffer it
        // would go out with the interpreter's next write or at its exit,
        // unheld.
        SysFlushStream(stdout);
        return 0;
    }
    return processBlock->pib_ulpid;
}

WREN_ROUTINE(WrenTest) {
    SetResultSigned(s, static_cast<std::int32_t>(GetPID()));
    return 0;
}
WREN_EXPORT_AS(WRENTEST, WrenTest);

#endif
