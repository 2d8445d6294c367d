// RXTASKLIST: the switch list copied into the caller's stems ENTRY. and
// PID., with the count in element 0 of both and as the result.
#include <cstdio>
#include <cstring>

#include "frame.h"
#include "reader.h"

using namespace wren;

namespace {

// Room for "ENTRY." and any 32-bit index, and for any 32-bit number.
constexpr std::size_t kVarNameSize = 32;
constexpr std::size_t kNumberSize = 16;

const char kListError[] = "Error in getting switchlist\n";

void FormatNumber(char (&Buffer)[kNumberSize], std::uint32_t value) {
    std::snprintf(Buffer, sizeof Buffer, "%li", static_cast<long>(value));
}

void FormatName(char (&VarName)[kVarNameSize], const char *stem, std::uint32_t n) {
    std::snprintf(VarName, sizeof VarName, "%s%li", stem, static_cast<long>(n));
}

}  // namespace

// Sets one variable of the calling program by symbolic name, on its own
// copy of the request block.
PoolRc SetRexxVar(SHVBLOCK RexxVar, const char *Name, const char *Value) {
    RexxVar.shvcode = RXSHV_SYSET;
    RexxVar.shvret = 0;
    RexxVar.shvnext = nullptr;
    MAKERXSTRING(RexxVar.shvname, const_cast<char *>(Name), std::strlen(Name));
    MAKERXSTRING(RexxVar.shvvalue, const_cast<char *>(Value), std::strlen(Value));
    RexxVar.shvvaluelen = std::strlen(Value);
    if constexpr (kIs16)
        return RXVAR(&RexxVar);
    else
        return static_cast<PoolRc>(RexxVariablePool(&RexxVar));
}

WREN_ROUTINE(RxTaskList) {
    (void)f;
    (void)ac;
    (void)av;
    (void)q;
    SHVBLOCK RexxVar{};
    char VarName[kVarNameSize];
    char Buffer[kNumberSize];

    SwitchList<SwBlock> list;
    if (!ReadSwitchList(list)) {
        std::fputs(kListError, stderr);
        SetResultSigned(s, 0);
        return 0;
    }
    const auto Count = static_cast<Word>(list.count);
    SwBlock *List = list.block;

    FormatNumber(Buffer, Count);
    SetRexxVar(RexxVar, "ENTRY.0", Buffer);
    for (Word i = 0; i < Count; ++i) {
        const SwEntry entry = SwEntryAt(List, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);

        const std::uint32_t n = std::uint32_t{i} + 1;
        FormatName(VarName, "ENTRY.", n);
        SetRexxVar(RexxVar, VarName, title);
        FormatName(VarName, "PID.", n);
        FormatNumber(Buffer, entry.swctl.idProcess);
        SetRexxVar(RexxVar, VarName, Buffer);
    }
    SysFree(List);

    FormatNumber(Buffer, Count);
    SetRexxVar(RexxVar, "ENTRY.0", Buffer);
    SetRexxVar(RexxVar, "PID.0", Buffer);
    SetResultSigned(s, static_cast<std::int32_t>(Count));
    return 0;
}
WREN_EXPORT_AS(RXTASKLIST, RxTaskList);
