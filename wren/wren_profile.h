// Build profile of the utility library. One source serves both libraries;
// CMake defines WREN_PROFILE_16 for wren16 or WREN_PROFILE_32 for wren32,
// and the few places where the builds differ read the constants and the
// service forms below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os2_services.h"

#if defined(WREN_PROFILE_16) == defined(WREN_PROFILE_32)
#error "define exactly one of WREN_PROFILE_16 and WREN_PROFILE_32"
#endif

namespace wren {

#if defined(WREN_PROFILE_16)
inline constexpr bool kIs16 = true;
using ArgCount = std::int16_t;  // ac of the entry
using Word = std::uint16_t;     // handle counts, process ids, list counts
using SwBlock = SWBLOCK16;
using SwEntry = SWENTRY16;
using PoolRc = std::int16_t;    // SetRexxVar's result
#else
inline constexpr bool kIs16 = false;
using ArgCount = std::int32_t;
using Word = std::uint32_t;
using SwBlock = SWBLOCK;
using SwEntry = SWENTRY;
using PoolRc = std::int32_t;
#endif

inline APIRET32 SetMaxFH(Word handles) {
    if constexpr (kIs16)
        return Dos16SetMaxFH(handles);
    else
        return DosSetMaxFH(handles);
}

inline APIRET32 KillProcess(Word pid) {
    if constexpr (kIs16)
        return Dos16KillProcess(DKP_PROCESS, pid);
    else
        return DosKillProcess(DKP_PROCESS, pid);
}

inline APIRET32 EditName(const char *source, const char *edit, char *target,
                         Word cbTarget) {
    if constexpr (kIs16)
        return Dos16EditName(1, source, edit, target, cbTarget);
    else
        return DosEditName(1, source, edit, target, cbTarget);
}

}  // namespace wren
