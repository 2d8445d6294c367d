// wrenload: registers every function of wren32 and heron16 under its own
// name in one call, and drops them again, as regutil's SysLoadFuncs and
// SysDropFuncs do for theirs. The function libraries keep their export
// tables; this module only names their entries to the interpreter.
//
//   call RxFuncAdd 'WRENLOADFUNCS', 'wrenload', 'WRENLOADFUNCS'
//   call WRENLOADFUNCS
#include "result.h"
#include "rexx_iface.h"

namespace {

struct Registration {
    const char *function;  // the name the macro calls, also the entry's
    const char *module;
};

// wren32's seven, in its export order, and REXXDUMP. The module names are
// the lower-case ones, which both interpreters find.
constexpr Registration kFunctions[] = {
    {"RXWILDCARD", "wren32"}, {"RXQUERYFILESYSTEM", "wren32"}, {"RXSETFH", "wren32"},
    {"RXADDFH", "wren32"},    {"RXTASKLIST", "wren32"},        {"WRENTEST", "wren32"},
    {"RXKILLPROCESS", "wren32"}, {"REXXDUMP", "heron16"},
};

// The interpreter's answer for a name: a name already registered counts as
// registered, one not registered as dropped, so that loading or dropping
// twice is no failure.
bool Done(APIRET rc, APIRET harmless) { return rc == RXFUNC_OK || rc == harmless; }

// 0 when every name was done, else the code of the first that was not;
// the others are still tried, so that one refusal leaves the rest usable.
void SetOutcome(PRXSTRING s, APIRET first) { SetResultUnsigned(s, static_cast<std::uint32_t>(first)); }

}  // namespace

WREN_ENTRY(WRENLOADFUNCS) {
    (void)ac;
    (void)av;
    APIRET first = RXFUNC_OK;
    for (const Registration &r : kFunctions) {
        const APIRET rc = RexxFunctionRegister(r.function, r.module, r.function);
        if (!Done(rc, RXFUNC_DEFINED) && first == RXFUNC_OK)
            first = rc;
    }
    SetOutcome(s, first);
    return 0;
}

WREN_ENTRY(WRENDROPFUNCS) {
    (void)ac;
    (void)av;
    APIRET first = RXFUNC_OK;
    for (const Registration &r : kFunctions) {
        const APIRET rc = RexxFunctionDrop(r.function);
        if (!Done(rc, RXFUNC_NOTREG) && first == RXFUNC_OK)
            first = rc;
    }
    SetOutcome(s, first);
    return 0;
}
