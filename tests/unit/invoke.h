// Calling an exported entry the way Regina does: counted arguments (an
// omitted one with a null pointer) and a result buffer (256 bytes unless
// a test says otherwise), followed by a guard area that must stay
// untouched.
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

// resultSize: the size of the result buffer the interpreter hands over.
inline EntryResult Invoke(RexxFunctionHandler *entry, const std::vector<Arg> &args,
                          std::size_t resultSize = 256) {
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
    constexpr std::size_t kGuard = 64;
    std::vector<char> storageForResult(resultSize + kGuard, 0x5A);
    char *buffer = storageForResult.data();
    RXSTRING result{resultSize, buffer};
    EntryResult r;
    r.ret = entry("FN", args.size(), av.data(), "SESSION", &result);
    r.length = result.strlength;
    for (std::size_t i = resultSize; i < storageForResult.size(); ++i)
        r.guardIntact = r.guardIntact && buffer[i] == 0x5A;
    if (result.strptr == nullptr || (result.strptr == buffer && result.strlength >= resultSize)) {
        r.terminated = false;
        return r;
    }
    r.text.assign(result.strptr, result.strlength);
    r.terminated = result.strptr[result.strlength] == '\0';
    if (result.strptr != buffer)
        RexxFreeMemory(result.strptr);
    return r;
}
