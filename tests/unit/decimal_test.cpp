// Decimal text in and out: ParseDecimal takes the digits strto* would
// take, and nothing strto* takes besides them, and refuses what does not
// fit 64 bits.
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
    };
    for (const auto &c : cases) {
        std::uint64_t value = kUntouched;
        EXPECT_EQ(ParseDecimal(c.text, value), c.length) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // The end of the text is the view's, not a zero byte's.
    std::uint64_t value = 0;
    EXPECT_EQ(ParseDecimal(std::string_view("12345", 2), value), 2u);
    EXPECT_EQ(value, 12u);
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
