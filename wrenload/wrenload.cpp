// wrenload: registers every function of wren32 and heron16 under its own
// name in one call, and drops them again, as regutil's SysLoadFuncs and
// SysDropFuncs do for theirs. The function libraries keep their export
// tables; this module only names their entries to the interpreter, and
// adds WRENERRORTEXT, which says what the numbers they answer mean.
//
//   call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
//   call WRENLOADFUNCS
#include <atomic>

#include "errortext.h"
#include "result.h"
#include "rexx_iface.h"

namespace {

struct Registration {
    const char *function;  // the name the macro calls, also the entry's
    const char *module;
};

// wren32's seven, in its export order, REXXDUMP, and wrenload's own
// WRENERRORTEXT. The module names are the lower-case ones, which both
// interpreters find.
constexpr Registration kFunctions[] = {
    {"RXWILDCARD", "wren32"}, {"RXQUERYFILESYSTEM", "wren32"}, {"RXSETFH", "wren32"},
    {"RXADDFH", "wren32"},    {"RXTASKLIST", "wren32"},        {"WRENTEST", "wren32"},
    {"RXKILLPROCESS", "wren32"}, {"REXXDUMP", "heron16"},     {"WRENERRORTEXT", "wrenload"},
};

constexpr std::size_t kCount = sizeof kFunctions / sizeof kFunctions[0];

// How many registrations of each name WRENLOADFUNCS made, which are all
// WRENDROPFUNCS may undo: a name the macro had registered itself (from
// wren16, say) is the macro's, and stays. Kept where the interpreter keeps
// its table: Regina's is a thread's own, ooRexx's the process's. The
// thread's counts lie in the static TLS block (initial-exec): a library's
// dynamic TLS is allocated at a thread's first use, and glibc ends the
// process when that allocation fails.
std::atomic<unsigned> gProcessMade[kCount];
[[gnu::tls_model("initial-exec")]] thread_local std::atomic<unsigned> tThreadMade[kCount];

std::atomic<unsigned> *Made(bool perThread) { return perThread ? tThreadMade : gProcessMade; }

// Whether this answer to WRENLOADFUNCS's registration is one more that its
// drop must undo. ooRexx counts every registration of a name by the
// process, a repeated one too, though it answers that as already defined;
// so a repeat of one of ours counts, a name first registered by the macro
// does not.
bool Counts(APIRET rc, bool perThread, unsigned madeBefore) {
    return rc == RXFUNC_OK || (rc == RXFUNC_DEFINED && !perThread && madeBefore > 0);
}

// The interpreter's answer for a name: a name already registered counts as
// registered, one not registered as dropped, so that loading or dropping
// twice is no failure.
bool Done(APIRET rc, APIRET harmless) { return rc == RXFUNC_OK || rc == harmless; }

// The answers of a run of calls: 0 when every call was done, else the code
// of the first that was not.
struct Outcome {
    APIRET harmless;
    APIRET first = RXFUNC_OK;
    void Note(APIRET rc) {
        if (!Done(rc, harmless) && first == RXFUNC_OK)
            first = rc;
    }
};

// Calls call(i, outcome) for every function in turn, the others still
// after one refused, so that one refusal leaves the rest usable; the
// outcome is the result.
template <typename Call>
APIRET ForEachFunction(PRXSTRING s, APIRET harmless, Call call) {
    Outcome outcome{harmless};
    for (std::size_t i = 0; i < kCount; ++i)
        call(i, outcome);
    SetResultUnsigned(s, static_cast<std::uint32_t>(outcome.first));
    return 0;
}

}  // namespace

WREN_ENTRY(WRENLOADFUNCS) {
    (void)ac;
    (void)av;
    const bool perThread = RexxFunctionsPerThread();
    std::atomic<unsigned> *made = Made(perThread);
    return ForEachFunction(s, RXFUNC_DEFINED, [&](std::size_t i, Outcome &outcome) {
        const Registration &r = kFunctions[i];
        const unsigned madeBefore = made[i].load(std::memory_order_relaxed);
        const APIRET rc = RexxFunctionRegister(r.function, r.module, r.function);
        if (Counts(rc, perThread, madeBefore))
            made[i].fetch_add(1, std::memory_order_relaxed);
        outcome.Note(rc);
    });
}

WREN_ENTRY(WRENDROPFUNCS) {
    (void)ac;
    (void)av;
    std::atomic<unsigned> *made = Made(RexxFunctionsPerThread());
    return ForEachFunction(s, RXFUNC_NOTREG, [&](std::size_t i, Outcome &outcome) {
        // Taken whole, so that two threads never undo one registration twice.
        for (unsigned n = made[i].exchange(0, std::memory_order_relaxed); n > 0; --n)
            outcome.Note(RexxFunctionDrop(kFunctions[i].function));
    });
}

// WRENERRORTEXT(n): "NAME: text" for a number the suite answers, "" for
// any other argument or call.
WREN_ENTRY(WRENERRORTEXT) {
    const char *text = ac == 1 ? ErrorTextOf(ArgText(av[0])) : nullptr;
    SetResultText(s, text != nullptr ? text : "");
    return 0;
}
