// Reading the switch list the OS/2 way, for RXTASKLIST and sparrow: ask
// for the count, take a block with room for it, and fill it. The count is
// only a hint (see os2_services.h), and processes may appear between the
// queries with pids below those of processes that live through the whole
// read; so a block that comes back full is taken as too small: the
// processes are counted exactly, and a larger block is filled. Only the
// largest block the form can state cuts the list short.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "heap.h"
#include "os2_services.h"
#include "suite_services.h"
#include "swblock.h"

// What a program writes when the list cannot be read.
inline constexpr char kSwitchListError[] = "Error in getting switchlist\n";

// A block with room for count entries and one more, as both callers ask
// for it. The size travels in the form's length field (16 bits in the
// 16-bit form), so it is capped at the largest size that field can state
// rather than wrapping around to a tiny block.
template <typename Block>
constexpr std::size_t SwBlockSize(std::uint64_t count) {
    constexpr std::uint64_t largest = sizeof(Block) == sizeof(SWBLOCK16) ? UINT16_MAX : UINT32_MAX;
    if (count >= largest)
        return static_cast<std::size_t>(largest);
    std::uint64_t size = count * sizeof(SwEntryOf<Block>) + sizeof(Block);
    return static_cast<std::size_t>(size < largest ? size : largest);
}

// A filled block from the heap (SysFree it) and the entries it holds.
template <typename Block>
struct SwitchList {
    Block *block = nullptr;
    std::size_t count = 0;
};

namespace switchlist_detail {

inline std::size_t Query(SWBLOCK16 *block, std::size_t size) {
    return Win16QuerySwitchList(0, block, static_cast<std::uint16_t>(size));
}
inline std::size_t Query(SWBLOCK *block, std::size_t size) {
    return WinQuerySwitchList(0, block, static_cast<std::uint32_t>(size));
}
inline std::size_t CountExactly(const SWBLOCK16 *) { return SysCountProcesses(UINT16_MAX); }
inline std::size_t CountExactly(const SWBLOCK *) { return SysCountProcesses(UINT32_MAX); }

// The fill query leaves the count field as it was when it fails; no block
// can hold this many entries, so a count still reading so marks failure.
template <typename Block>
constexpr auto kUnfilled = static_cast<SwCountOf<Block>>(~0u);

// The next block's entries after one of room came back full: at least the
// processes there are now, with a margin for those starting meanwhile,
// and half as many again as before, so that a list growing as fast as it
// is read still ends in few rounds.
inline std::size_t NextCount(std::size_t exact, std::size_t room) {
    return std::max(exact + exact / 8 + 16, room + room / 2 + 1);
}

}  // namespace switchlist_detail

// The list in the form of Block (SWBLOCK16 or SWBLOCK); false, with
// nothing to free, when it cannot be read or no block can be had.
template <typename Block>
bool ReadSwitchList(SwitchList<Block> &list) {
    using namespace switchlist_detail;
    std::size_t count = Query(static_cast<Block *>(nullptr), 0);
    if (count == 0)
        return false;
    bool hinted = true;  // count is still the query's hint
    for (;;) {
        const std::size_t size = SwBlockSize<Block>(count);
        Heap<Block> block(static_cast<Block *>(SysAlloc(size)));
        // A hint is only a hint: a block it sizes that cannot be had (a
        // limited address space, strict overcommit) is sized from the pid
        // directories instead. Any other block that cannot be had is an
        // answer.
        if (!block && hinted) {
            hinted = false;
            count = NextCount(CountExactly(static_cast<const Block *>(nullptr)), 0);
            continue;
        }
        if (!block)
            return false;
        hinted = false;
        const std::size_t room = SwEntriesThatFit<Block>(size);
        SetSwCount(block.get(), kUnfilled<Block>);
        // The query never fills more than the block holds; a count that
        // claims more is not followed out of the block.
        const std::size_t placed = std::min(Query(block.get(), size), room);
        if (placed == 0 && SwCount(block.get()) == kUnfilled<Block>)
            return false;
        if (placed < room || size == SwBlockSize<Block>(UINT64_MAX)) {
            list = {block.release(), placed};
            return true;
        }
        // Too small: freed before the count and the next block.
        block.reset();
        count = NextCount(CountExactly(static_cast<const Block *>(nullptr)), room);
    }
}
