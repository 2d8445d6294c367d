// The shared frame: number conversion per build and the result convention.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "case_name.h"
#include "fake_os2.h"
#include "frame.h"

namespace {

// Checks ConvertNumber, the two narrowing functions and the result helpers by calling them
// directly, with no exported entry in between. A number's expected value depends on the build, so
// a case carries one for each and the test picks by wren::kIs16. The result tests hand over an
// RXSTRING whose length is the buffer's size on the way in and the text's length on the way out.
struct ConvertCase {
    const char *label;
    const char *text;
    std::int64_t value16;  // as the 16-bit build converts it
    std::int64_t value32;
};

class Convert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, BlanksThenASignThenDigits) {
    const ConvertCase &c = GetParam();
    EXPECT_EQ(wren::ConvertNumber(c.text), wren::kIs16 ? c.value16 : c.value32)
        << '"' << c.text << '"';
}

// Only blanks and tabs are skipped by both builds; the 16-bit one stops at "\r" and gives 0.
// 18446744073709551621 is 2^64 + 5: arithmetic that wrapped would give 5, while 2^32 is expected,
// one more than the largest 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, Convert,
    ::testing::Values(ConvertCase{"digits then letters", "12abc", 12, 12},
                      ConvertCase{"empty", "", 0, 0},
                      ConvertCase{"letters", "abc", 0, 0},
                      ConvertCase{"blanks and tabs", " \t 42", 42, 42},
                      ConvertCase{"other white space", "\r\n\v\f42", 0, 42},
                      ConvertCase{"minus", "-7", -7, -7},
                      ConvertCase{"two signs", "+-7", 0, 0},
                      ConvertCase{"blank after the sign", "- 7", 0, 0},
                      ConvertCase{"largest 32 bits", "4294967295", 4294967295LL, 4294967295LL},
                      ConvertCase{"past 64 bits saturates", "18446744073709551621", 1LL << 32,
                                  1LL << 32}),
    CaseName());

TEST(BuildWidth, KeepsTheBuildsBits) {
    // 65538 is 65536 + 2, so its low 16 bits are 2.
    EXPECT_EQ(wren::ToBuildWidth(65538), wren::kIs16 ? 2u : 65538u);
    EXPECT_EQ(wren::ToBuildWidth(-1), wren::kIs16 ? 0xFFFFu : 0xFFFFFFFFu);
    // Here the value is clamped, not cut: the low 32 bits of 2^32 are 0, yet the largest number
    // comes out, and -2^32 gives the bits of INT32_MIN.
    EXPECT_EQ(wren::To32Bits(std::int64_t{1} << 32), 0xFFFFFFFFu);
    EXPECT_EQ(wren::To32Bits(-(std::int64_t{1} << 32)), 0x80000000u);
}

TEST(Result, LengthCountsUpToTheFirstZeroByte) {
    char buffer[256];
    RXSTRING s{sizeof buffer, buffer};
    SetResultText(&s, std::string_view("ab\0cd", 5));
    EXPECT_EQ(s.strlength, 2u);
    EXPECT_STREQ(buffer, "ab");
    // The buffer still holds "ab", so the zero byte found below must have been written by this
    // call.
    RXSTRING again{sizeof buffer, buffer};
    SetResultText(&again, {});
    EXPECT_EQ(again.strlength, 0u);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(Result, SmallOrMissingBufferIsReplacedNotOverrun) {
    char small[4] = {'x', 'x', 'x', 'x'};
    RXSTRING s{sizeof small, small};
    // Ten digits and a zero byte need 11 bytes, and 4 are offered.
    SetResultUnsigned(&s, 4294967295u);
    ASSERT_NE(s.strptr, small);
    EXPECT_STREQ(s.strptr, "4294967295");
    EXPECT_EQ(s.strlength, 10u);
    EXPECT_EQ(small[0], 'x');
    RexxFreeMemory(s.strptr);

    // INT32_MIN has no positive counterpart in 32 bits, so negating it before writing the digits
    // would fail here.
    for (std::int32_t v : {0, 7, -7, INT32_MAX, INT32_MIN}) {
        char buffer[256];
        RXSTRING r{sizeof buffer, buffer};
        SetResultSigned(&r, v);
        EXPECT_EQ(std::string(r.strptr, r.strlength), std::to_string(v));
    }
    for (std::uint32_t v : {0u, 9u, 10u, UINT32_MAX}) {
        char buffer[256];
        RXSTRING r{sizeof buffer, buffer};
        SetResultUnsigned(&r, v);
        EXPECT_EQ(std::string(r.strptr, r.strlength), std::to_string(v));
    }

    RXSTRING none{0, nullptr};
    SetResultSigned(&none, -5);
    ASSERT_NE(none.strptr, nullptr);
    EXPECT_STREQ(none.strptr, "-5");
    RexxFreeMemory(none.strptr);
}

TEST(Result, NoInterpreterMemoryReadsAsEmpty) {
    fake::S().noResultMemory = true;
    char small[4] = {'x', 'x', 'x', 'x'};
    RXSTRING s{sizeof small, small};
    // "text" needs 5 bytes with its zero byte, so a new block is asked for and refused.
    SetResultText(&s, "text");
    EXPECT_EQ(s.strlength, 0u);
    EXPECT_EQ(s.strptr, small);
    EXPECT_EQ(small[0], 'x') << "the small buffer is not written";
}

}  // namespace
