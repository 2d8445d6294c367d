// ASCII letter case, the way the OS/2 functions compare names: only the
// letters a to z have a capital, whatever the locale.
#pragma once

#include <string_view>

inline constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Turns the letters a to z of zero-terminated text into capitals, in place.
inline void AsciiUpperInPlace(char *text) {
    for (; *text != '\0'; ++text)
        *text = AsciiUpper(*text);
}

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}
