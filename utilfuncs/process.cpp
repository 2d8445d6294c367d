// RXKILLPROCESS, and the 32-bit test entry WRENTEST with its helper GetPID.
#include <cstdio>

#include "frame.h"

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

APIRET32 KillProcessArg(ArgCount ac, PRXSTRING av) {
    Bool False = 0;
    APIRET32 rc = ERROR_INVALID_DATA;
    do {
        if (ac != 1)
            break;
        ArgCount avidx = ac - 1;
        if (av[avidx].strlength == 0)
            break;
        std::int64_t value = ConvertNumber(ArgText(av[avidx]));
        if (!FitsProcessId(value)) {
            rc = ERROR_INVALID_PROCID;
            break;
        }
        Word Pid = ToBuildWidth(value);
        rc = KillProcess(Pid);
    } while (False);
    return rc;
}

}  // namespace

WREN_ENTRY(RXKILLPROCESS) {
    (void)f;
    (void)q;
    SetResultUnsigned(s, KillProcessArg(static_cast<ArgCount>(ac), av));
    return 0;
}

#if defined(WREN_PROFILE_32)

// The calling process's identifier, or 0 (with a message) when the system
// cannot say.
static std::uint32_t GetPID() {
    TIB *ptib = nullptr;
    PIB *ppib = nullptr;
    APIRET32 rc = DosGetInfoBlocks(&ptib, &ppib);
    if (rc != NO_ERROR || ppib == nullptr) {
        std::printf("DosGetInfoBlocks error: return code = %ld",
                    static_cast<long>(rc));
        return 0;
    }
    return ppib->pib_ulpid;
}

WREN_ROUTINE(WrenTest) {
    (void)f;
    (void)ac;
    (void)av;
    (void)q;
    Bool False = 0;
    ClearResult(s);
    std::uint32_t CurentPID = 0;
    do {
        CurentPID = GetPID();
    } while (False);
    SetResultSigned(s, static_cast<std::int32_t>(CurentPID));
    return 0;
}
WREN_EXPORT_AS(WRENTEST, WrenTest);

#endif
