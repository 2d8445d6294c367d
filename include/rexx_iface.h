// The REXX interpreter interface the suite codes against: the SAA API of
// <rexxsaa.h> (Regina's header; ooRexx lays out the same records and
// entries) plus the two 16-bit entry points of the OS/2 interpreter,
// RXVAR and REXXSAA, which the platform layer maps onto the calls of
// whichever interpreter is in the process.
#pragma once

#define INCL_REXXSAA
#include <rexxsaa.h>

#include <cstddef>
#include <cstdint>

// The records the interpreter hands over, as both interpreters lay them
// out for each data model: a length the width of a pointer, then the
// pointer. Where long and pointers have 32 bits (i386) RXSTRING is the
// 8-byte OS/2 record itself.
#if __SIZEOF_POINTER__ == 8 && __SIZEOF_LONG__ == 8
static_assert(sizeof(RXSTRING) == 16 && offsetof(RXSTRING, strptr) == 8);
static_assert(sizeof(SHVBLOCK) == 64 && offsetof(SHVBLOCK, shvname) == 8);
static_assert(offsetof(SHVBLOCK, shvnamelen) == 40 && offsetof(SHVBLOCK, shvcode) == 56);
#elif __SIZEOF_POINTER__ == 4 && __SIZEOF_LONG__ == 4
static_assert(sizeof(RXSTRING) == 8 && offsetof(RXSTRING, strptr) == 4);
static_assert(sizeof(SHVBLOCK) == 32 && offsetof(SHVBLOCK, shvname) == 4);
static_assert(offsetof(SHVBLOCK, shvnamelen) == 20 && offsetof(SHVBLOCK, shvcode) == 28);
#else
#error "the interpreter's records are checked for LP64 and ILP32 only"
#endif

// The exported entry as the interpreter calls it (RexxFunctionHandler).
// The function and queue names (f, q) are passed to every entry, and no
// function of the suite reads them.
#define WREN_ENTRY(name)                                                    \
    extern "C" __attribute__((visibility("default"))) APIRET APIENTRY name( \
        [[maybe_unused]] PCSZ f, ULONG ac, PRXSTRING av, [[maybe_unused]] PCSZ q, PRXSTRING s)

// A routine whose exported name differs (RxTaskList behind RXTASKLIST):
// the routine is defined under its own name and exported under an alias.
#define WREN_ROUTINE(name)                                                  \
    extern "C" APIRET APIENTRY name([[maybe_unused]] PCSZ f, [[maybe_unused]] ULONG ac, \
                                    [[maybe_unused]] PRXSTRING av, [[maybe_unused]] PCSZ q, \
                                    PRXSTRING s)
#define WREN_EXPORT_AS(exported, routine)                                  \
    extern "C" __attribute__((visibility("default"), alias(#routine)))     \
    APIRET APIENTRY exported(PCSZ, ULONG, PRXSTRING, PCSZ, PRXSTRING)

// Variable pool in the 16-bit convention: on a fetch-next request the
// capacities travel in shvname.strlength / shvvalue.strlength and the
// lengths come back in shvnamelen / shvvaluelen. Returns the pool's code.
std::int16_t RXVAR(PSHVBLOCK block);

// The interpreter's variable pool in its own convention (capacities in
// shvnamelen/shvvaluelen), and memory for a result, which the interpreter
// releases. Like RXVAR they reach the interpreter in the process through
// the platform, which finds its entries at their first use (a test program
// stands in for them with exported entries of its own); null from
// RexxResultMemory when there is none.
APIRET RexxPoolRequest(PSHVBLOCK block);
PVOID RexxResultMemory(ULONG size);

// Registering a function of a library with the interpreter, and dropping
// it (RexxRegisterFunctionDll, RexxDeregisterFunction); RXFUNC_NOTINIT
// where the process holds no interpreter.
APIRET RexxFunctionRegister(PCSZ name, PCSZ module, PCSZ entry);
APIRET RexxFunctionDrop(PCSZ name);

// Whether the interpreter in the process keeps a function table for each
// thread (Regina) rather than one for the process (ooRexx, whose table
// reaches further, through its rxapi daemon).
bool RexxFunctionsPerThread();

// For a program that embeds the interpreter (pilot16): loads the
// interpreter's library into the process, so that REXXSAA and the function
// libraries reach that interpreter. Null when it loaded and has the SAA
// entries, else what is wrong: the loader's message, or the entry the
// library lacks (valid until the next call).
const char *LoadInterpreter(const char *library);

// RexxStart's value for a failure during initialization: the interpreter
// could not start the macro (missing or unreadable, no interpreter in
// the process, no macro name at all).
inline constexpr std::int16_t kRexxStartFailure = -3;

// Interpreter start in the 16-bit form: counts and call type are 16 bits
// wide and the value comes back as a 16-bit signed number.
std::int16_t REXXSAA(std::int16_t argc, PRXSTRING argv, const char *macro,
                     PRXSTRING instore, const char *envname,
                     std::int16_t calltype, PRXSYSEXIT exits,
                     std::int16_t *ret_code, PRXSTRING result);
