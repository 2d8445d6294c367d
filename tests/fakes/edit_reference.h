// A second, deliberately plain statement of the level-1 name-editing rules,
// kept apart from the platform's DosEditName so that each can check the
// other. Works on std::string and never thinks about buffers.
#pragma once

#include <cctype>
#include <string>

namespace reference {

inline bool SameLetter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

inline std::string EditName(const std::string &source, const std::string &edit) {
    std::string result;
    std::size_t at = 0;
    int dotsSeen = 0;
    for (std::size_t i = 0; i < edit.size(); ++i) {
        switch (edit[i]) {
        case '?':
            if (at < source.size() && source[at] != '.')
                result += source[at++];
            break;
        case '*':
            if (i + 1 == edit.size()) {
                result += source.substr(at);
                at = source.size();
            } else {
                while (at < source.size() && !SameLetter(source[at], edit[i + 1]))
                    result += source[at++];
            }
            break;
        case '.': {
            ++dotsSeen;
            int n = 0;
            at = source.size();
            for (std::size_t j = 0; j < source.size(); ++j) {
                if (source[j] == '.' && ++n == dotsSeen) {
                    at = j + 1;
                    break;
                }
            }
            result += '.';
            break;
        }
        default:
            result += edit[i];
            at = at < source.size() ? at + 1 : at;
        }
    }
    return result;
}

}  // namespace reference
