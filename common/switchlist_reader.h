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
#include <cstring>
#include <type_traits>

#include "os2_services.h"
#include "sys_services.h"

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
    std::uint64_t size = count * sizeof(Block::aswentry[0]) + sizeof(Block);
    return static_cast<std::size_t>(size < largest ? size : largest);
}

// How many entries a block of this size holds.
template <typename Block>
constexpr std::size_t SwEntriesThatFit(std::size_t size) {
    constexpr std::size_t head = offsetof(Block, aswentry);
    return size < head ? 0 : (size - head) / sizeof(Block::aswentry[0]);
}

// Entry i of a filled block, copied out (the 16-bit form is packed, so
// its fields are not read in place).
template <typename Block>
auto SwEntryAt(const Block *block, std::size_t i) {
    std::remove_cv_t<std::remove_reference_t<decltype(block->aswentry[0])>> entry{};
    std::memcpy(&entry,
                reinterpret_cast<const char *>(block) + offsetof(Block, aswentry) + i * sizeof entry,
                sizeof entry);
    return entry;
}

// An entry's title as zero-terminated text, even when it fills its field.
template <typename Entry, std::size_t N>
void SwTitle(const Entry &entry, char (&title)[N]) {
    static_assert(N > sizeof entry.swctl.szSwtitle);
    std::size_t length = strnlen(entry.swctl.szSwtitle, sizeof entry.swctl.szSwtitle);
    std::memcpy(title, entry.swctl.szSwtitle, length);
    title[length] = '\0';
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
constexpr auto kUnfilled = static_cast<decltype(Block::cswentry)>(~0u);

// The count field of a block, read where it lies.
template <typename Block>
auto CountField(const Block *block) {
    decltype(Block::cswentry) count{};
    std::memcpy(&count, reinterpret_cast<const char *>(block) + offsetof(Block, cswentry),
                sizeof count);
    return count;
}
template <typename Block>
void SetCountField(Block *block, decltype(Block::cswentry) count) {
    std::memcpy(reinterpret_cast<char *>(block) + offsetof(Block, cswentry), &count, sizeof count);
}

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
    for (;;) {
        const std::size_t size = SwBlockSize<Block>(count);
        auto *block = static_cast<Block *>(SysAlloc(size));
        if (block == nullptr)
            return false;
        const std::size_t room = SwEntriesThatFit<Block>(size);
        SetCountField(block, kUnfilled<Block>);
        // The query never fills more than the block holds; a count that
        // claims more is not followed out of the block.
        const std::size_t placed = std::min(Query(block, size), room);
        if (placed == 0 && CountField(block) == kUnfilled<Block>) {
            SysFree(block);
            return false;
        }
        if (placed < room || size == SwBlockSize<Block>(UINT64_MAX)) {
            list = {block, placed};
            return true;
        }
        SysFree(block);
        count = NextCount(CountExactly(static_cast<const Block *>(nullptr)), room);
    }
}
