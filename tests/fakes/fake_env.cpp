// Scripts the fakes from the environment, for the programs (sparrow,
// pilot16) that the tests link against them and run as processes:
//   FAKE_SWITCHLIST      entries "pid:title" separated by '|'; "N*" for N
//                        entries with pids 1..N and titles "prog N"
//   FAKE_ALLOC_FAIL_AFTER  the heap refuses every request after N
//   FAKE_START_VALUE     what REXXSAA answers (default 0)
//   FAKE_NO_INTERPRETER  the interpreter's library does not load
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fake_os2.h"

namespace {

std::vector<fake::SwitchEntry> ParseList(const std::string &text) {
    std::vector<fake::SwitchEntry> list;
    if (!text.empty() && text.back() == '*') {
        int n = std::atoi(text.c_str());
        for (int i = 1; i <= n; ++i)
            list.push_back({static_cast<std::uint32_t>(i), "prog " + std::to_string(i)});
        return list;
    }
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t bar = text.find('|', start);
        std::string item = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        std::size_t colon = item.find(':');
        list.push_back({static_cast<std::uint32_t>(std::strtoul(item.c_str(), nullptr, 10)),
                        colon == std::string::npos ? "" : item.substr(colon + 1)});
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return list;
}

struct FromEnvironment {
    FromEnvironment() {
        if (const char *list = std::getenv("FAKE_SWITCHLIST"))
            fake::S().switchLists = {ParseList(list)};
        if (const char *after = std::getenv("FAKE_ALLOC_FAIL_AFTER"))
            fake::S().failAllocAfter = std::atoi(after);
    }
} gFromEnvironment;

}  // namespace

const char *LoadInterpreter(const char *library) {
    if (std::getenv("FAKE_NO_INTERPRETER") == nullptr)
        return nullptr;
    static std::string error;
    error = std::string(library) + ": cannot open shared object file";
    return error.c_str();
}

std::int16_t REXXSAA(std::int16_t, PRXSTRING argv, const char *macro, PRXSTRING, const char *,
                     std::int16_t, PRXSYSEXIT, std::int16_t *, PRXSTRING) {
    std::printf("REXXSAA %s [%s]\n", macro, argv->strptr != nullptr ? argv->strptr : "<null>");
    const char *value = std::getenv("FAKE_START_VALUE");
    return static_cast<std::int16_t>(value != nullptr ? std::atoi(value) : 0);
}
