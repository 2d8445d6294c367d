// A stand-in for Regina's variable pool, in Regina's own convention
// (capacities in shvnamelen/shvvaluelen, lengths back in the strlength
// fields, cut with TRUNC), that a test program puts in place of the real
// one: the executable's definition interposes on libregina's. Records
// sets and the last request; answers fetch-next from a script. Include it
// in one source of a program.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "rexx_iface.h"

namespace recorder {

inline SHVBLOCK lastRequest{};  // the last block, as it came in
inline std::vector<std::pair<std::string, std::string>> sets;
inline std::vector<std::pair<std::string, std::string>> variables;
inline std::size_t next = 0;
inline int calls = 0;  // calls of the pool, each with a chain
// As Regina's pool answers with no macro running: RXSHV_NOAVL, and the
// block untouched.
inline bool unavailable = false;
// As a pool that cuts a value to the buffer but reports its whole length.
inline bool overReports = false;

inline void Reset(std::vector<std::pair<std::string, std::string>> vars = {}) {
    sets.clear();
    variables = std::move(vars);
    next = 0;
    calls = 0;
    unavailable = false;
    overReports = false;
}

}  // namespace recorder

namespace recorder {

// One request of a chain: a set is taken, a fetch-next answered.
inline APIRET Answer(PSHVBLOCK b) {
    if (b->shvcode == RXSHV_SYSET) {
        sets.emplace_back(std::string(b->shvname.strptr, b->shvname.strlength),
                          std::string(b->shvvalue.strptr, b->shvvalue.strlength));
        b->shvret = 0;
        return 0;
    }
    if (next >= variables.size()) {
        b->shvret = RXSHV_LVAR;
        return RXSHV_LVAR;
    }
    const auto &[name, value] = variables[next++];
    std::size_t n = std::min<std::size_t>(name.size(), b->shvnamelen);
    std::size_t v = std::min<std::size_t>(value.size(), b->shvvaluelen);
    std::memcpy(b->shvname.strptr, name.data(), n);
    std::memcpy(b->shvvalue.strptr, value.data(), v);
    b->shvname.strlength = overReports ? name.size() : n;
    b->shvvalue.strlength = overReports ? value.size() : v;
    b->shvret = v < value.size() ? RXSHV_TRUNC : 0;
    return b->shvret;
}

}  // namespace recorder

// Exported from the test program, so that the platform finds it in the
// process ahead of the interpreter's. Works through a chain as Regina
// does, the flags of all its requests returned together.
extern "C" __attribute__((visibility("default"))) APIRET APIENTRY RexxVariablePool(PSHVBLOCK b) {
    recorder::lastRequest = *b;
    ++recorder::calls;
    if (recorder::unavailable)
        return RXSHV_NOAVL;
    APIRET rc = 0;
    for (; b != nullptr; b = b->shvnext)
        rc |= recorder::Answer(b);
    return rc;
}
