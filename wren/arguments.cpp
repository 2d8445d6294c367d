#include "arguments.h"

#include "text.h"

#include "suite_services.h"

namespace wren {

static bool IsSkippedSpace(char c) {
    if constexpr (kIs16)
        return c == ' ' || c == '\t';
    else
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
               c == '\r';
}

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
        if (magnitude > kSaturated)
            magnitude = kSaturated;
    }
    return negative ? -magnitude : magnitude;
}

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

ArgCopy::ArgCopy(const RXSTRING &arg) {
    const std::string_view text = ArgText(arg);
    if (text.size() < sizeof local_) {
        PutTerminated(local_, text);
        text_ = local_;
    } else {
        heap_ = HeapCopy(text);
        text_ = heap_.get();
    }
}

}  // namespace wren
