/*
 * Turns REXX argument strings into text and numbers, and writes results back in the form the
 * caller reads. Incoming text is cut at its first zero byte, parsed into a saturated 64-bit value
 * and then narrowed to the build's width. Outgoing text and numbers share one buffer choice, which
 * reads the result's strlength as capacity, so the length is stored last.
 */
#include "frame.h"

#include <cstring>

namespace wren {

// The view borrows the argument's bytes, so it is valid only as long as they are. With no zero
// byte, find gives npos and substr keeps the whole text.
std::string_view ArgText(const RXSTRING &arg) {
    if (arg.strptr == nullptr)
        return {};
    std::string_view text(arg.strptr, arg.strlength);
    return text.substr(0, text.find('\0'));
}

static bool IsSkippedSpace(char c) {
    if constexpr (kIs16)
        return c == ' ' || c == '\t';
    else
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
               c == '\r';
}

// Parsing stops at the first non-digit, so "12ab" gives 12, and text without digits gives 0.
std::int64_t ConvertNumber(std::string_view text) {
    constexpr std::int64_t kSaturated = std::int64_t{1} << 32;
    std::size_t i = 0;
    while (i < text.size() && IsSkippedSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping at each digit keeps the next multiplication far from 64-bit overflow, and 2^32
        // is still distinguishable from UINT32_MAX.
        if (magnitude > kSaturated)
            magnitude = kSaturated;
    }
    return negative ? -magnitude : magnitude;
}

// Out-of-range values stick to the nearer end, while negatives in range wrap: -1 becomes
// 4294967295, and -4294967296 becomes 0x80000000.
std::uint32_t To32Bits(std::int64_t value) {
    if (value > std::int64_t{UINT32_MAX})
        return UINT32_MAX;
    if (value < std::int64_t{INT32_MIN})
        return static_cast<std::uint32_t>(INT32_MIN);
    return static_cast<std::uint32_t>(value);
}

Word ToBuildWidth(std::int64_t value) {
    return static_cast<Word>(To32Bits(value));
}

// When the allocation fails, s->strptr stays as it was and the caller gets null, which the setters
// report as length 0.
char *ResultBuffer(PRXSTRING s) {
    if (s->strptr != nullptr && s->strlength >= kResultBufferSize)
        return s->strptr;
    auto *buffer = static_cast<char *>(RexxAllocateMemory(kResultBufferSize));
    if (buffer != nullptr)
        s->strptr = buffer;
    return buffer;
}

void SetResultText(PRXSTRING s, std::string_view text) {
    char *buffer = ResultBuffer(s);
    if (buffer == nullptr) {
        s->strlength = 0;
        return;
    }
    text = text.substr(0, text.find('\0'));
    std::size_t length = text.size() < kResultBufferSize ? text.size()
                                                         : kResultBufferSize - 1;
    // An empty view may have a null data pointer, which memcpy must not be given.
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    // In the 16-bit build the high half of strlength is 0: the length never
    // exceeds 255, so storing it whole says the same.
    s->strlength = length;
}

// The result convention for text known to hold no zero byte.
static void SetResultBytes(PRXSTRING s, const char *text, std::size_t length) {
    char *buffer = ResultBuffer(s);
    if (buffer == nullptr) {
        s->strlength = 0;
        return;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    s->strlength = length;
}

// Decimal digits of a magnitude, written backwards from end; returns the
// first. The same text as "%lu", without a format parser on every call:
// these functions are called in loops, and formatting was their cost.
static char *Digits(char *end, std::uint32_t magnitude) {
    // Testing after the first digit makes 0 come out as "0", not as empty text.
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

void SetResultUnsigned(PRXSTRING s, std::uint32_t value) {
    char text[16];
    char *end = text + sizeof text;
    char *first = Digits(end, value);
    SetResultBytes(s, first, static_cast<std::size_t>(end - first));
}

void SetResultSigned(PRXSTRING s, std::int32_t value) {
    char text[16];
    char *end = text + sizeof text;
    // Subtracting as unsigned gives INT32_MIN its magnitude, 2147483648, where negating the signed
    // value would overflow.
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char *first = Digits(end, magnitude);
    if (value < 0)
        *--first = '-';
    SetResultBytes(s, first, static_cast<std::size_t>(end - first));
}

// strlength is left alone because a later setter still needs it as the buffer's capacity.
void ClearResult(PRXSTRING s) {
    if (s->strptr != nullptr && s->strlength > 0)
        s->strptr[0] = '\0';
}

}  // namespace wren

namespace wren {

ArgCopy::ArgCopy(const RXSTRING &arg) {
    std::string_view text = ArgText(arg);
    // The strict comparison leaves room for the closing zero byte in local_.
    if (text.size() < sizeof local_) {
        text_ = local_;
    } else {
        text_ = static_cast<char *>(SysAlloc(text.size() + 1));
        heap_ = true;
        if (text_ == nullptr)
            return;
    }
    if (!text.empty())
        std::memcpy(text_, text.data(), text.size());
    text_[text.size()] = '\0';
}

ArgCopy::~ArgCopy() {
    if (heap_)
        SysFree(text_);
}

}  // namespace wren
