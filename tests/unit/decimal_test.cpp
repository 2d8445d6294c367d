// Decimal text in and out: ParseDecimal takes the digits strto* would
// take, and nothing strto* takes besides them, and refuses what does not
// fit 64 bits or passes the caller's limit; ParseWholeDecimal takes a
// text that is such a number and nothing else.
#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "decimal.h"

namespace {

TEST(ParseDecimal, ReadsTheLeadingDigitsOnly) {
    constexpr std::uint64_t kUntouched = 4242;
    const struct {
        const char *text;
        std::size_t length;  // 0: refused
        std::uint64_t value;
        std::uint64_t limit = UINT64_MAX;
    } cases[] = {
        {"0", 1, 0},
        {"221 20698", 3, 221},
        {"007/", 3, 7},
        {"18446744073709551615", 20, UINT64_MAX},
        {"18446744073709551615x", 20, UINT64_MAX},
        {"18446744073709551616", 0, kUntouched},   // one past the largest
        {"99999999999999999999", 0, kUntouched},   // overflows at the last digit
        {"184467440737095516150", 0, kUntouched},  // the largest, then a digit more
        {"", 0, kUntouched},
        {" 1", 0, kUntouched},  // strtoull skips blanks
        {"+1", 0, kUntouched},  // and takes signs
        {"-1", 0, kUntouched},
        {"x1", 0, kUntouched},
        // A limit of the caller's: the largest value it takes is one.
        {"4294967295", 10, UINT32_MAX, UINT32_MAX},
        {"4294967296", 0, kUntouched, UINT32_MAX},
        {"42949672950", 0, kUntouched, UINT32_MAX},  // over it by its last digit
        {"00004294967295/", 14, UINT32_MAX, UINT32_MAX},
        {"7", 1, 7, 7},
        {"8", 0, kUntouched, 7},  // a digit above a limit below ten
        {"0", 1, 0, 0},
        {"1", 0, kUntouched, 0},
    };
    for (const auto &c : cases) {
        std::uint64_t value = kUntouched;
        EXPECT_EQ(ParseDecimal(c.text, value, c.limit), c.length) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // The end of the text is the view's, not a zero byte's.
    std::uint64_t value = 0;
    EXPECT_EQ(ParseDecimal(std::string_view("12345", 2), value), 2u);
    EXPECT_EQ(value, 12u);
}

TEST(ParseDecimal, AWholeTextIsTheNumberAndNothingElse) {
    constexpr std::uint64_t kUntouched = 4242;
    const struct {
        std::string_view text;
        bool taken;
        std::uint64_t value;
        std::uint64_t limit = UINT64_MAX;
    } cases[] = {
        {"31", true, 31},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, kUntouched},
        {"2147483647", true, 2147483647, 2147483647},
        {"2147483648", false, kUntouched, 2147483647},
        {"", false, kUntouched},     // no digit: nothing read is no number
        {"12x", false, kUntouched},  // digits, then more: the value stays
        {"12 ", false, kUntouched},
        {" 12", false, kUntouched},
        {"-1", false, kUntouched},
        {std::string_view("1\0", 2), false, kUntouched},  // a zero byte is no end
        {std::string_view("123", 2), true, 12},          // the view's end is
    };
    for (const auto &c : cases) {
        std::uint64_t value = kUntouched;
        EXPECT_EQ(ParseWholeDecimal(c.text, value, c.limit), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(ParseDecimal, ReadsBackWhatWriteDecimalWrote) {
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{9}, std::int64_t{10},
                                 std::int64_t{4294967296}, INT64_MAX}) {
        char text[kDecimalSize];
        const std::size_t length = WriteDecimal(text, n);
        std::uint64_t value = 0;
        EXPECT_EQ(ParseDecimal(text, value), length) << n;
        EXPECT_EQ(value, static_cast<std::uint64_t>(n));
    }
}

}  // namespace
