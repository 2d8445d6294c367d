// The name of each case of a parameterised suite, made from its label, so
// that every test name can be read and typed (ctest -R): the label's words
// in camel case, anything but letters and digits left out.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

inline std::string CaseNameFromLabel(std::string_view label) {
    std::string name;
    bool wordStart = true;
    for (char c : label) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
        wordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// For INSTANTIATE_TEST_SUITE_P: every case type has a `label`.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info &info) const {
        return CaseNameFromLabel(info.param.label);
    }
};
