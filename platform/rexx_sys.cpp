/*
 * Sends pool requests and allocations through a mutable table, read anew on each call.
 */
#include "rexx_sys.h"

namespace plat {
namespace {

constexpr RexxCalls kRealRexx = {
    .variablePool = RexxVariablePool,
    .allocateMemory = RexxAllocateMemory,
    .start = RexxStart,
};
RexxCalls gRexx = kRealRexx;

}  // namespace

RexxCalls &Rexx() { return gRexx; }
// Assigns in place, so references from Rexx() stay valid.
void ResetRexx() { gRexx = kRealRexx; }

}  // namespace plat

APIRET RexxPoolRequest(PSHVBLOCK block) { return plat::Rexx().variablePool(block); }
PVOID RexxResultMemory(ULONG size) { return plat::Rexx().allocateMemory(size); }
