// The switch-list blocks (SWBLOCK16 / SWBLOCK, os2_services.h), written
// and read in one place: the count field, entry i, and how many entries a
// block of a size holds. A block may lie at any address, and the 16-bit
// form is packed, so fields are copied in and out, never read in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "os2_services.h"
#include "text.h"

// The entry of a block form: SWENTRY16 of SWBLOCK16, SWENTRY of SWBLOCK.
template <typename Block>
using SwEntryOf = std::remove_reference_t<decltype(std::declval<Block &>().aswentry[0])>;
// Its count field.
template <typename Block>
using SwCountOf = decltype(Block::cswentry);

// Whether a block of size bytes has room for its count field.
template <typename Block>
constexpr bool SwCountFits(std::size_t size) {
    return size >= offsetof(Block, aswentry);
}

// How many entries a block of size bytes holds.
template <typename Block>
constexpr std::size_t SwEntriesThatFit(std::size_t size) {
    constexpr std::size_t head = offsetof(Block, aswentry);
    return SwCountFits<Block>(size) ? (size - head) / sizeof(SwEntryOf<Block>) : 0;
}

template <typename Block>
SwCountOf<Block> SwCount(const Block *block) {
    SwCountOf<Block> count{};
    std::memcpy(&count, reinterpret_cast<const char *>(block) + offsetof(Block, cswentry),
                sizeof count);
    return count;
}
template <typename Block>
void SetSwCount(Block *block, SwCountOf<Block> count) {
    std::memcpy(reinterpret_cast<char *>(block) + offsetof(Block, cswentry), &count, sizeof count);
}

// Where entry i lies (for sorting the entries in place).
template <typename Block>
constexpr std::size_t SwEntryOffset(std::size_t i) {
    return offsetof(Block, aswentry) + i * sizeof(SwEntryOf<Block>);
}
template <typename Block>
char *SwEntryBytes(Block *block, std::size_t i) {
    return reinterpret_cast<char *>(block) + SwEntryOffset<Block>(i);
}

// An entry copied out of where it lies.
template <typename Entry>
Entry SwEntryFrom(const void *at) {
    Entry entry{};
    std::memcpy(&entry, at, sizeof entry);
    return entry;
}

template <typename Block>
SwEntryOf<Block> SwEntryAt(const Block *block, std::size_t i) {
    return SwEntryFrom<SwEntryOf<Block>>(reinterpret_cast<const char *>(block) +
                                         SwEntryOffset<Block>(i));
}
template <typename Block>
void PutSwEntry(Block *block, std::size_t i, const SwEntryOf<Block> &entry) {
    std::memcpy(SwEntryBytes(block, i), &entry, sizeof entry);
}

// An entry's title as zero-terminated text, even when it fills its field.
template <typename Entry, std::size_t N>
void SwTitle(const Entry &entry, char (&title)[N]) {
    static_assert(N > sizeof entry.swctl.szSwtitle);
    PutTerminated(title, BeforeZero({entry.swctl.szSwtitle, sizeof entry.swctl.szSwtitle}));
}
