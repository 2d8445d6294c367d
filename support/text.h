// Text copied into room of its own with its terminating zero byte: the
// copies the OS/2 interfaces hand back, which must read as C text however
// long the source was.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Text up to its first zero byte.
inline std::string_view BeforeZero(std::string_view text) {
    const std::size_t zero = text.find('\0');
    return zero == std::string_view::npos ? text : std::string_view(text.data(), zero);
}

// Writes text with a zero byte behind it at out, which has room for
// text.size() + 1 bytes; returns the length.
inline std::size_t PutTerminated(char *out, std::string_view text) {
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return text.size();
}

// As much of text as capacity bytes hold with its zero byte; returns the
// length kept. Room of no bytes is left as it is.
inline std::size_t PutCut(char *out, std::size_t capacity, std::string_view text) {
    if (capacity == 0)
        return 0;
    const std::size_t kept = text.size() < capacity ? text.size() : capacity - 1;
    return PutTerminated(out, std::string_view(text.data(), kept));
}
