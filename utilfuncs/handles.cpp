// RXSETFH and RXADDFH: the file-handle limit of the process that runs the
// REXX program.
#include <cstring>

#include "frame.h"

using namespace wren;

namespace {

// RXSETFH copies its argument into a work buffer of this size and converts
// the copy, so the text must fit together with its zero byte.
constexpr std::size_t kTxSize = 255;

APIRET32 SetFH(ArgCount ac, PRXSTRING av) {
    Bool False = 0;
    APIRET32 rc = ERROR_INVALID_PARAMETER;
    do {
        if (ac != 1)
            break;
        ArgCount avidx = ac - 1;
        if (av[avidx].strlength == 0)
            break;
        // Text that does not fit tx is refused before any system call.
        if (av[avidx].strlength >= kTxSize)
            break;
        char tx[kTxSize];
        std::memset(tx, 0, sizeof tx);
        if (av[avidx].strptr != nullptr)
            std::memcpy(tx, av[avidx].strptr, av[avidx].strlength);
        Word NumberHandles = ToBuildWidth(ConvertNumber(tx));
        if (NumberHandles < 2)
            break;
        rc = SetMaxFH(NumberHandles);
    } while (False);
    return rc;
}

}  // namespace

WREN_ENTRY(RXSETFH) {
    (void)f;
    (void)q;
    SetResultUnsigned(s, SetFH(static_cast<ArgCount>(ac), av));
    return 0;
}

#if defined(WREN_PROFILE_32)

namespace {

std::uint32_t AddFH(ArgCount ac, PRXSTRING av) {
    Bool False = 0;
    std::uint32_t rc = 0;
    do {
        if (ac != 1)
            break;
        ArgCount avidx = ac - 1;
        if (av[avidx].strlength == 0)
            break;
        auto NumberHandles =
            static_cast<std::int32_t>(To32Bits(ConvertNumber(ArgText(av[avidx]))));
        if (NumberHandles < 0)
            break;
        // A failed call leaves 0, the value that already marks a rejected
        // call, rather than whatever the total held.
        std::uint32_t NumberHandlesAllocated = 0;
        if (DosSetRelMaxFH(&NumberHandles, &NumberHandlesAllocated) != NO_ERROR)
            NumberHandlesAllocated = 0;
        rc = NumberHandlesAllocated;
    } while (False);
    return rc;
}

}  // namespace

WREN_ENTRY(RXADDFH) {
    (void)f;
    (void)q;
    SetResultUnsigned(s, AddFH(static_cast<ArgCount>(ac), av));
    return 0;
}

#endif
