// A stand-in for the interpreter's RexxAllocateMemory that a test program
// puts in place of the real one, as the pool recorder does the pool: the
// interpreter's memory, or none while noResultMemory is set. Include it
// in one source of a program that links the interpreter.
#pragma once

#include <dlfcn.h>

#include "rexx_iface.h"

namespace recorder {

inline bool noResultMemory = false;

}  // namespace recorder

// Exported from the test program, so that the platform finds it in the
// process ahead of the interpreter's.
extern "C" __attribute__((visibility("default"))) PVOID APIENTRY RexxAllocateMemory(ULONG size) {
    using Entry = PVOID(APIENTRY *)(ULONG);
    static const auto interpreters = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "RexxAllocateMemory"));
    return recorder::noResultMemory ? nullptr : interpreters(size);
}
