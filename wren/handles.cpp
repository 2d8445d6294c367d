// RXSETFH and RXADDFH: the file-handle limit of the process that runs the
// REXX program.
#include <cstring>

#include "arguments.h"

using namespace wren;

namespace {

// RXSETFH converts a copy of its argument made in a work buffer of this
// size, as the OS/2 function did: text that does not fit the buffer with
// its zero byte is refused before any system call.
constexpr std::size_t kWorkBufferSize = 255;

APIRET32 SetFH(ArgCount ac, PRXSTRING av) {
    if (ac != 1)
        return ERROR_INVALID_PARAMETER;
    const RXSTRING &arg = av[0];
    if (arg.strlength == 0 || arg.strlength >= kWorkBufferSize)
        return ERROR_INVALID_PARAMETER;
    char work[kWorkBufferSize] = {};
    if (arg.strptr != nullptr)
        std::memcpy(work, arg.strptr, arg.strlength);
    const Word handles = ToBuildWidth(ConvertNumber(work));
    if (handles < 2)
        return ERROR_INVALID_PARAMETER;
    return SetMaxFH(handles);
}

}  // namespace

WREN_ENTRY(RXSETFH) {
    SetResultUnsigned(s, SetFH(ProfileArgCount(ac), av));
    return 0;
}

#if defined(WREN_PROFILE_32)

namespace {

// The new total, or 0 for a rejected or failed call: a failed call leaves
// 0, the value that already marks a rejected call, rather than whatever
// the total held.
std::uint32_t AddFH(ArgCount ac, PRXSTRING av) {
    if (ac != 1 || av[0].strlength == 0)
        return 0;
    auto increase = static_cast<std::int32_t>(To32Bits(ConvertNumber(ArgText(av[0]))));
    if (increase < 0)
        return 0;
    std::uint32_t total = 0;
    if (DosSetRelMaxFH(&increase, &total) != NO_ERROR)
        return 0;
    return total;
}

}  // namespace

WREN_ENTRY(RXADDFH) {
    SetResultUnsigned(s, AddFH(ProfileArgCount(ac), av));
    return 0;
}

#endif
