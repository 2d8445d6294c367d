// Numbers as decimal text, the text "%lu" and "%li" give, without a format
// parser on every call: the functions are called in loops, and formatting
// was their cost.
#pragma once

#include <cstddef>
#include <cstdint>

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
