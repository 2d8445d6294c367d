// RXTASKLIST: the switch list copied into the caller's stems ENTRY. and
// PID., with the count in element 0 of both and as the result.
#include <cstdio>
#include <cstring>

#include "decimal.h"
#include "frame.h"
#include "switchlist_reader.h"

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

// A request that sets the variable `name` to `value` by symbolic name, and
// ends a chain.
void FillSet(SHVBLOCK &block, const char *name, const char *value) {
    block.shvcode = RXSHV_SYSET;
    block.shvret = 0;
    block.shvnext = nullptr;
    MAKERXSTRING(block.shvname, const_cast<char *>(name), std::strlen(name));
    MAKERXSTRING(block.shvvalue, const_cast<char *>(value), std::strlen(value));
    block.shvvaluelen = std::strlen(value);
}

PoolRc Submit(SHVBLOCK &first) {
    if constexpr (kIs16)
        return RXVAR(&first);
    else
        return static_cast<PoolRc>(RexxPoolRequest(&first));
}

// The variables of the entries go to the pool in chains, a call for this
// many rather than one for each: most of the pool's cost is by the call.
// The pool works through a whole chain whatever one request's answer.
constexpr std::size_t kChainLength = 128;

// Sets in order, a chain at a time; the names and values live here until
// their chain has gone.
struct SetChain {
    void Add(const char *name, const char *value) {
        if (used == kChainLength)
            Send();
        Slot &slot = slots[used];
        std::strcpy(slot.name, name);
        std::strcpy(slot.value, value);
        blocks[used] = SHVBLOCK{};  // no field left indeterminate
        FillSet(blocks[used], slot.name, slot.value);
        if (used > 0)
            blocks[used - 1].shvnext = &blocks[used];
        ++used;
    }
    // What the pool answers is passed over, as for a single set.
    void Send() {
        if (used > 0)
            Submit(blocks[0]);
        used = 0;
    }

    struct Slot {
        char name[8 + kDecimalSize];
        char value[sizeof SwEntry{}.swctl.szSwtitle + 1];  // a title, or a number
    };
    SHVBLOCK blocks[kChainLength];
    Slot slots[kChainLength];
    std::size_t used = 0;
};

}  // namespace

// Sets one variable of the calling program by symbolic name, on its own
// copy of the request block.
PoolRc SetRexxVar(SHVBLOCK block, const char *name, const char *value) {
    FillSet(block, name, value);
    return Submit(block);
}

WREN_ROUTINE(RxTaskList) {
    SHVBLOCK request{};  // value-initialised: no field is left indeterminate
    SwitchList<SwBlock> list;
    if (!ReadSwitchList(list)) {
        SysPrintStream(stderr, "%s", kSwitchListError);
        SetResultSigned(s, 0);
        return 0;
    }
    const auto count = static_cast<Word>(list.count);
    const DecimalValue countText(count);

    // ENTRY.0 is set before the entries as well as after them: a program
    // that a failing set leaves half-way still reads a count.
    // A pool that refuses the first request (none reachable, no macro
    // running) sets nothing: the count would tell of variables that exist
    // nowhere. A set refused later is passed over.
    if (!SetSucceeded(SetRexxVar(request, "ENTRY.0", countText.text))) {
        SysFree(list.block);
        SysPrintStream(stderr, "%s", kSwitchListError);
        SetResultSigned(s, 0);
        return 0;
    }
    SetChain chain;
    for (Word i = 0; i < count; ++i) {
        const SwEntry entry = SwEntryAt(list.block, i);
        char title[sizeof entry.swctl.szSwtitle + 1];
        SwTitle(entry, title);
        const std::uint32_t index = std::uint32_t{i} + 1;
        chain.Add(ElementName("ENTRY.", index).text, title);
        chain.Add(ElementName("PID.", index).text, DecimalValue(entry.swctl.idProcess).text);
    }
    SysFree(list.block);

    chain.Add("ENTRY.0", countText.text);
    chain.Add("PID.0", countText.text);
    chain.Send();
    SetResultSigned(s, static_cast<std::int32_t>(count));
    return 0;
}
WREN_EXPORT_AS(RXTASKLIST, RxTaskList);
