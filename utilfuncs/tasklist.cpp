// RXTASKLIST: the switch list copied into the caller's stems ENTRY. and
// PID., with the count in element 0 of both and as the result.
#include <cstdio>
#include <cstring>

#include "decimal.h"
#include "frame.h"
#include "heap.h"
#include "swblock.h"
#include "switchlist_reader.h"
#include "sys_services.h"

using namespace wren;

namespace {

// A stem's element name: "ENTRY." or "PID." and the index.
struct ElementName {
    ElementName(const char *stem, std::uint32_t index) {
        const std::size_t stemLength = std::strlen(stem);
        std::memcpy(text, stem, stemLength);
        WriteDecimal(text + stemLength, index);
    }
    char text[8 + kDecimalSize];
};

struct DecimalValue {
    explicit DecimalValue(std::uint32_t value) { WriteDecimal(text, value); }
    char text[kDecimalSize];
};

// A new variable is no failure.
bool SetSucceeded(PoolRc rc) { return (static_cast<unsigned>(rc) & ~unsigned{RXSHV_NEWV}) == 0; }

// Sets one variable of the calling program by symbolic name, on a request
// block of its own (value-initialised: no field is left indeterminate).
PoolRc SetRexxVar(const char *name, const char *value) {
    SHVBLOCK block{};
    block.shvcode = RXSHV_SYSET;
    block.shvret = 0;
    block.shvnext = nullptr;
    MAKERXSTRING(block.shvname, const_cast<char *>(name), std::strlen(name));
    MAKERXSTRING(block.shvvalue, const_cast<char *>(value), std::strlen(value));
    block.shvvaluelen = std::strlen(value);
    if constexpr (kIs16)
        return RXVAR(&block);
    else
        return static_cast<PoolRc>(RexxPoolRequest(&block));
}

}  // namespace

WREN_ROUTINE(RxTaskList) {
    SwitchList<SwBlock> list;
    if (!ReadSwitchList(list)) {
        SysPrintStream(stderr, "%s", kSwitchListError);
        SetResultSigned(s, 0);
        return 0;
    }
    Heap<SwBlock> block(list.block);
    const auto count = static_cast<Word>(list.count);
    const DecimalValue countText(count);

    // ENTRY.0 is set before the entries as well as after them: a program
    // that a failing set leaves half-way still reads a count.
    // A pool that refuses the first request (none reachable, no macro
    // running) sets nothing: the count would tell of variables that exist
    // nowhere. A set refused later is passed over.
    if (!SetSucceeded(SetRexxVar("ENTRY.0", countText.text))) {
        SysPrintStream(stderr, "%s", kSwitchListError);
        SetResultSigned(s, 0);
        return 0;
    }
    for (Word i = 0; i < count; ++i) {
        const SwEntry entry = SwEntryAt(list.block, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);
        const std::uint32_t index = std::uint32_t{i} + 1;
        SetRexxVar(ElementName("ENTRY.", index).text, title);
        SetRexxVar(ElementName("PID.", index).text, DecimalValue(entry.swctl.idProcess).text);
    }
    block.reset();

    SetRexxVar("ENTRY.0", countText.text);
    SetRexxVar("PID.0", countText.text);
    SetResultSigned(s, static_cast<std::int32_t>(count));
    return 0;
}
WREN_EXPORT_AS(RXTASKLIST, RxTaskList);
