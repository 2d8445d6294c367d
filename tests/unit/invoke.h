// Calling an exported entry the way Regina does: counted arguments (an
// omitted one with a null pointer) and a 256-byte result buffer, followed
// by a guard area that must stay untouched.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "rexx_iface.h"

using Arg = std::optional<std::string>;  // nullopt: omitted argument

struct EntryResult {
    APIRET ret = 0xDEAD;
    std::string text;
    ULONG length = 0;
    bool guardIntact = true;
    bool terminated = true;
};

inline EntryResult Invoke(RexxFunctionHandler *entry, const std::vector<Arg> &args) {
    std::vector<std::string> storage;
    storage.reserve(args.size());
    std::vector<RXSTRING> av(args.size() + 1);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i]) {
            av[i] = {0, nullptr};
            continue;
        }
        storage.push_back(*args[i]);
        av[i] = {storage.back().size(), storage.back().data()};
    }
    constexpr std::size_t kBuffer = 256, kGuard = 64;
    char buffer[kBuffer + kGuard];
    std::memset(buffer, 0x5A, sizeof buffer);
    RXSTRING result{kBuffer, buffer};
    EntryResult r;
    r.ret = entry("FN", args.size(), av.data(), "SESSION", &result);
    r.length = result.strlength;
    if (result.strptr == buffer) {
        for (std::size_t i = kBuffer; i < sizeof buffer; ++i)
            r.guardIntact = r.guardIntact && buffer[i] == 0x5A;
    }
    r.text.assign(result.strptr, result.strlength);
    r.terminated = result.strptr[result.strlength] == '\0';
    return r;
}
