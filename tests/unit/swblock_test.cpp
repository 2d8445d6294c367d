// The switch-list blocks' codec, for both forms, against the layouts as
// OS/2 laid them out (offsets written here as numbers, not taken from the
// records), in blocks at any address.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "swblock.h"

namespace {

// A form's layout: the count field's size, where the entries begin, an
// entry's size, where the process id and the title lie in an entry, and
// the largest block the form's length field states.
struct Form {
    const char *name;
    std::size_t countSize, head, entrySize, pidAt, pidSize, titleAt, titleSize, largest;
};
constexpr Form k16 = {"16-bit", 2, 2, 84, 16, 2, 22, 61, UINT16_MAX};
constexpr Form k32 = {"32-bit", 4, 4, 100, 16, 4, 32, 64, UINT32_MAX};

template <typename Block>
void EntriesThatFit(const Form &f) {
    const struct {
        std::size_t size, entries;
        bool count;
    } cases[] = {
        {0, 0, false},
        {f.head - 1, 0, false},
        {f.head, 0, true},
        {f.head + f.entrySize - 1, 0, true},
        {f.head + f.entrySize, 1, true},
        {f.head + 3 * f.entrySize - 1, 2, true},
        {f.head + 3 * f.entrySize, 3, true},
        {f.largest, (f.largest - f.head) / f.entrySize, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SwEntriesThatFit<Block>(c.size), c.entries) << f.name << ", " << c.size;
        EXPECT_EQ(SwCountFits<Block>(c.size), c.count) << f.name << ", " << c.size;
    }
}

TEST(SwBlock, EntriesThatFitASize) {
    EntriesThatFit<SWBLOCK16>(k16);
    EntriesThatFit<SWBLOCK>(k32);
    // The largest 16-bit block holds 780 entries, as the reader relies on.
    EXPECT_EQ(SwEntriesThatFit<SWBLOCK16>(UINT16_MAX), 780u);
}

std::uint64_t LittleEndian(const unsigned char *at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | at[i];
    return value;
}

// The count and three entries written at each offset from an aligned
// address land where the form puts them, read back as written, and touch
// no byte outside the block.
template <typename Block>
void RoundTrip(const Form &f) {
    constexpr std::size_t kEntries = 3;
    constexpr unsigned char kUntouched = 0xA5;
    for (std::size_t offset = 0; offset < 8; ++offset) {
        const std::string where = std::string(f.name) + " at offset " + std::to_string(offset);
        alignas(8) unsigned char buffer[8 + sizeof(Block) + kEntries * sizeof(SwEntryOf<Block>)];
        std::memset(buffer, kUntouched, sizeof buffer);
        auto *block = reinterpret_cast<Block *>(buffer + offset);
        const std::size_t size = f.head + kEntries * f.entrySize;

        SetSwCount(block, static_cast<SwCountOf<Block>>(0x0302));
        EXPECT_EQ(SwCount(block), 0x0302u) << where;
        EXPECT_EQ(LittleEndian(buffer + offset, f.countSize), 0x0302u) << where;
        for (std::size_t i = 0; i < kEntries; ++i) {
            SwEntryOf<Block> entry{};
            entry.hswitch = static_cast<std::uint32_t>(i + 1);
            entry.swctl.idProcess = static_cast<decltype(entry.swctl.idProcess)>(0x1200 + i);
            std::memset(entry.swctl.szSwtitle, 'a' + static_cast<int>(i),
                        sizeof entry.swctl.szSwtitle);
            PutSwEntry(block, i, entry);
        }
        for (std::size_t i = 0; i < kEntries; ++i) {
            const unsigned char *at = buffer + offset + f.head + i * f.entrySize;
            EXPECT_EQ(LittleEndian(at, 4), i + 1) << where << ", entry " << i;
            EXPECT_EQ(LittleEndian(at + f.pidAt, f.pidSize), 0x1200 + i) << where;
            EXPECT_EQ(at[f.titleAt], 'a' + i) << where;
            EXPECT_EQ(at[f.titleAt + f.titleSize - 1], 'a' + i) << where;
            const SwEntryOf<Block> entry = SwEntryAt(block, i);
            EXPECT_EQ(entry.hswitch, i + 1) << where;
            EXPECT_EQ(entry.swctl.idProcess, 0x1200 + i) << where;
            EXPECT_EQ(std::string(entry.swctl.szSwtitle, sizeof entry.swctl.szSwtitle),
                      std::string(f.titleSize, static_cast<char>('a' + i)))
                << where;
        }
        EXPECT_EQ(SwCount(block), 0x0302u) << where << ": an entry wrote over the count";
        for (std::size_t i = 0; i < sizeof buffer; ++i) {
            const bool outside = i < offset || i >= offset + size;
            ASSERT_TRUE(!outside || buffer[i] == kUntouched) << where << ", byte " << i;
        }
    }
}

TEST(SwBlock, CountAndEntriesInBlocksAtAnyAddress) {
    RoundTrip<SWBLOCK16>(k16);
    RoundTrip<SWBLOCK>(k32);
}

// A title is the field's text up to its NUL, or the whole field.
template <typename Block>
void Titles(const Form &f) {
    SwEntryOf<Block> entry{};
    char title[sizeof entry.swctl.szSwtitle + 1];
    std::memcpy(entry.swctl.szSwtitle, "sleep 5\0junk", 12);
    SwTitle(entry, title);
    EXPECT_STREQ(title, "sleep 5") << f.name;
    std::memset(entry.swctl.szSwtitle, 'x', sizeof entry.swctl.szSwtitle);
    std::memset(title, 'y', sizeof title);
    SwTitle(entry, title);
    EXPECT_EQ(std::string(title), std::string(f.titleSize, 'x')) << f.name;
}

TEST(SwBlock, TitlesEndAtTheirNulOrTheField) {
    Titles<SWBLOCK16>(k16);
    Titles<SWBLOCK>(k32);
}

}  // namespace
