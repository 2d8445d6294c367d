// RXTASKLIST: the switch list copied into the caller's stems ENTRY. and
// PID., with the count in element 0 of both and as the result.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "arguments.h"
#include "decimal.h"
#include "heap.h"
#include "suite_services.h"
#include "swblock.h"
#include "switchlist_reader.h"

using namespace wren;

namespace {

// A stem's element name, "ENTRY." or "PID." and the index, written into
// out (8 + kDecimalSize bytes); returns its length.
std::size_t WriteElementName(char *out, std::string_view stem, std::uint32_t index) {
    std::memcpy(out, stem.data(), stem.size());
    return stem.size() + WriteDecimal(out + stem.size(), index);
}

struct DecimalValue {
    explicit DecimalValue(std::uint32_t value) { WriteDecimal(text, value); }
    char text[kDecimalSize];
};

// A new variable is no failure.
bool SetSucceeded(PoolRc rc) { return (static_cast<unsigned>(rc) & ~unsigned{RXSHV_NEWV}) == 0; }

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

// Sets in order, a chain at a time. The caller writes each name and value
// into the slot Next() gives and queues them; they live here until their
// chain has gone.
struct SetChain {
    struct Slot {
        char name[8 + kDecimalSize];
        char value[sizeof SwEntry{}.swctl.szSwtitle + 1];  // a title, or a number
    };
    Slot &Next() {
        if (used == kChainLength)
            Send();
        return slots[used];
    }
    void Queue(std::size_t nameLength, std::size_t valueLength) {
        SHVBLOCK &block = blocks[used];
        block = SHVBLOCK{};  // no field left indeterminate
        block.shvcode = RXSHV_SYSET;
        MAKERXSTRING(block.shvname, slots[used].name, nameLength);
        MAKERXSTRING(block.shvvalue, slots[used].value, valueLength);
        block.shvvaluelen = valueLength;
        if (used > 0)
            blocks[used - 1].shvnext = &block;
        ++used;
    }
    // What the pool answers is passed over, as for a single set.
    void Send() {
        if (used > 0)
            Submit(blocks[0]);
        used = 0;
    }

    SHVBLOCK blocks[kChainLength];
    Slot slots[kChainLength];
    std::size_t used = 0;
};

// Sets one variable of the calling program by symbolic name, on a request
// block of its own (value-initialised: no field is left indeterminate, the
// chain ends here and no answer is set).
PoolRc SetRexxVar(const char *name, const char *value) {
    SHVBLOCK block{};
    block.shvcode = RXSHV_SYSET;
    MAKERXSTRING(block.shvname, const_cast<char *>(name), std::strlen(name));
    MAKERXSTRING(block.shvvalue, const_cast<char *>(value), std::strlen(value));
    block.shvvaluelen = std::strlen(value);
    return Submit(block);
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
    SetChain chain;
    for (Word i = 0; i < count; ++i) {
        const SwEntry entry = SwEntryAt(list.block, i);
        const std::uint32_t index = std::uint32_t{i} + 1;
        SetChain::Slot &title = chain.Next();
        SwTitle(entry, title.value);
        chain.Queue(WriteElementName(title.name, "ENTRY.", index), std::strlen(title.value));
        SetChain::Slot &pid = chain.Next();
        chain.Queue(WriteElementName(pid.name, "PID.", index),
                    WriteDecimal(pid.value, entry.swctl.idProcess));
    }
    block.reset();

    for (const char *stem : {"ENTRY.", "PID."}) {
        SetChain::Slot &total = chain.Next();
        chain.Queue(WriteElementName(total.name, stem, 0), WriteDecimal(total.value, count));
    }
    chain.Send();
    SetResultSigned(s, static_cast<std::int32_t>(count));
    return 0;
}
WREN_EXPORT_AS(RXTASKLIST, RxTaskList);
