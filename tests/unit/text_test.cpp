// The bounded copies of support/text.h: every copy ends in its zero byte,
// nothing is written past the room, and the zero byte of the source ends
// the text.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "text.h"

namespace {

// capacity is the room PutCut is told of, zero byte included; the size of kept doubles as the
// expected return value.
struct CutCase {
    const char *name;
    std::string_view text;
    std::size_t capacity;
    std::string_view kept;
};

class PutCutCases : public ::testing::TestWithParam<CutCase> {};

TEST_P(PutCutCases, KeepsWhatFitsWithItsZeroByteAndWritesNoFurther) {
    const CutCase &c = GetParam();
    // Twice the largest capacity among the cases, so a write past the stated room lands on a '#'
    // that the last loop checks.
    char room[16];
    std::memset(room, '#', sizeof room);
    EXPECT_EQ(PutCut(room, c.capacity, c.text), c.kept.size());
    EXPECT_EQ(std::string_view(room, c.kept.size()), c.kept);
    // With capacity 0 not even the zero byte may be written, and the loop below then covers all 16
    // bytes.
    if (c.capacity > 0) {
        EXPECT_EQ(room[c.kept.size()], '\0');
    }
    for (std::size_t i = c.capacity; i < sizeof room; ++i)
        ASSERT_EQ(room[i], '#') << "byte " << i << " written past the room";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PutCutCases,
    ::testing::Values(CutCase{"shorter", "abc", 8, "abc"},
                      CutCase{"one_byte_short_of_room", "abcdefg", 8, "abcdefg"},
                      CutCase{"exactly_the_room", "abcdefgh", 8, "abcdefg"},
                      CutCase{"longer", "abcdefghijk", 8, "abcdefg"},
                      CutCase{"room_for_the_zero_byte_only", "abc", 1, ""},
                      CutCase{"no_room", "abc", 0, ""},
                      CutCase{"empty", "", 8, ""},
                      CutCase{"empty_view_without_data", std::string_view(), 8, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PutTerminated, WritesTheTextWholeAndTheZeroByteBehindIt) {
    char room[8];
    std::memset(room, '#', sizeof room);
    // The explicit 3 keeps the inner zero byte in the view; the return value counts that byte but
    // not the one added behind.
    EXPECT_EQ(PutTerminated(room, std::string_view("a\0b", 3)), 3u);
    // The fifth byte must still be the fill: three bytes of text and one zero byte are all that
    // may change.
    EXPECT_EQ(std::memcmp(room, "a\0b\0#", 5), 0);
    EXPECT_EQ(PutTerminated(room, {}), 0u);
    EXPECT_EQ(room[0], '\0');
}

TEST(BeforeZero, EndsAtTheFirstZeroByteOrTheEnd) {
    EXPECT_EQ(BeforeZero(std::string_view("ab\0cd", 5)), "ab");
    EXPECT_EQ(BeforeZero(std::string_view("\0cd", 3)), "");
    EXPECT_EQ(BeforeZero("abc"), "abc");
    EXPECT_EQ(BeforeZero({}), "");
    // A view that ends before its zero byte stays as it is.
    const char text[] = "abcd";
    // The view covers only "ab" of "abcd", so the scan has to stop at its length and not run on to
    // the array's own zero byte.
    EXPECT_EQ(BeforeZero(std::string_view(text, 2)), "ab");
}

}  // namespace
