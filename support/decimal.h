// Numbers as decimal text, the text "%lu" and "%li" give, without a format
// parser on every call: the functions are called in loops, and formatting
// was their cost. And back, without the C library's strto* family, which
// reads its locale's character table (a page of memory a small program
// would not touch otherwise) and takes blanks and signs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Room for any 64-bit value, its sign and the zero byte.
inline constexpr std::size_t kDecimalSize = 21;

// Writes value into out (kDecimalSize bytes) with a zero byte behind it;
// returns the length.
inline std::size_t WriteDecimal(char *out, std::int64_t value) {
    char digits[kDecimalSize];
    char *first = digits + sizeof digits;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::size_t length = 0;
    if (value < 0)
        out[length++] = '-';
    for (char *p = first; p != digits + sizeof digits; ++p)
        out[length++] = *p;
    out[length] = '\0';
    return length;
}

// Reads the run of decimal digits at the start of text (no blank, no sign;
// leading zeros are digits like any other) into value. Returns the run's
// length; 0, with value unchanged, where text does not start with a digit
// or the run's value is above limit (the largest 64-bit value by default).
inline std::size_t ParseDecimal(std::string_view text, std::uint64_t &value,
                                std::uint64_t limit = UINT64_MAX) {
    std::uint64_t result = 0;
    std::size_t length = 0;
    for (; length < text.size() && text[length] >= '0' && text[length] <= '9'; ++length) {
        const auto digit = static_cast<std::uint64_t>(text[length] - '0');
        if (digit > limit || result > (limit - digit) / 10)
            return 0;
        result = result * 10 + digit;
    }
    if (length > 0)
        value = result;
    return length;
}

// Whether all of text is one such run, of a value up to limit: a name
// that is a number (a pid's directory, a descriptor), a field of a line.
// Value is written only when it is.
inline bool ParseWholeDecimal(std::string_view text, std::uint64_t &value,
                              std::uint64_t limit = UINT64_MAX) {
    std::uint64_t result = 0;
    if (text.empty() || ParseDecimal(text, result, limit) != text.size())
        return false;
    value = result;
    return true;
}
