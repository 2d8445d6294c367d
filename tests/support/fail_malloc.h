// Makes the platform's heap refuse its n-th request from now on (0 the
// next one), for the fault tests of the exported functions.
#pragma once

#include <cstdlib>

#include "sys.h"

inline int gMallocCalls = 0;
inline int gFailMallocAt = -1;

inline void FailMallocAt(int n) {
    gMallocCalls = 0;
    gFailMallocAt = n;
    plat::Sys().malloc = [](std::size_t size) -> void * {
        if (gMallocCalls++ == gFailMallocAt)
            return nullptr;
        return std::malloc(size);
    };
}
