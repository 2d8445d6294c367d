// Makes the heap of the fakes refuse its n-th request from now on (0 the
// next one), and no other, for the fault tests of the exported functions
// on the real platform; the requests made since, and the blocks given back
// (fake::S().frees).
#pragma once

#include "fake_os2.h"

inline void FailMallocAt(int n) {
    fake::S().allocSizes.clear();
    fake::S().allocations = 0;
    fake::S().frees = 0;
    fake::S().refuseAllocAt = n;
}

inline int MallocCalls() { return static_cast<int>(fake::S().allocSizes.size()); }
