// RXVAR: the 16-bit variable pool on top of the interpreter's
// RexxVariablePool.
//
// The two conventions differ only for the requests that return text. The
// 16-bit caller gives its buffer capacities in shvname.strlength and
// shvvalue.strlength and reads the lengths back from shvnamelen and
// shvvaluelen; the interpreter takes the capacities in shvnamelen/shvvaluelen and
// returns the lengths in the strlength fields. A returned length never
// exceeds the caller's capacity, so a caller that trusts it stays inside
// its buffer.
#include <algorithm>

#include "rexx_iface.h"

namespace {

bool ReturnsName(UCHAR code) { return code == RXSHV_NEXTV; }
bool ReturnsValue(UCHAR code) {
    return code == RXSHV_NEXTV || code == RXSHV_FETCH || code == RXSHV_SYFET ||
           code == RXSHV_PRIV;
}

// The length to report for a returned text. A caller without a buffer got
// one from the interpreter and takes its length as it stands.
ULONG Returned(RXSTRING &callers, const RXSTRING &answer) {
    const bool hadBuffer = callers.strptr != nullptr;
    const ULONG capacity = callers.strlength;
    callers.strptr = answer.strptr;
    return hadBuffer ? std::min(answer.strlength, capacity) : answer.strlength;
}

// The caller's request in the interpreter's convention, as the only one of
// its chain.
SHVBLOCK Request(const SHVBLOCK &block) {
    SHVBLOCK request = block;
    request.shvnext = nullptr;
    request.shvret = 0;
    if (ReturnsName(block.shvcode))
        request.shvnamelen = block.shvname.strlength;
    if (ReturnsValue(block.shvcode))
        request.shvvaluelen = block.shvvalue.strlength;
    return request;
}

// The interpreter's answer to a request, in the caller's convention.
void Answer(SHVBLOCK &block, const SHVBLOCK &request) {
    block.shvret = request.shvret;
    if (ReturnsName(block.shvcode))
        block.shvnamelen = Returned(block.shvname, request.shvname);
    if (ReturnsValue(block.shvcode))
        block.shvvaluelen = Returned(block.shvvalue, request.shvvalue);
}

}  // namespace

// A chain goes to the interpreter as chains of translated copies, a call
// for each (most of the pool's cost is by the call), which it works through
// in order, as it would the blocks one by one.
std::int16_t RXVAR(PSHVBLOCK block) {
    constexpr std::size_t kBatch = 64;
    SHVBLOCK requests[kBatch];
    PSHVBLOCK callers[kBatch];
    APIRET rc = 0;
    while (block != nullptr) {
        std::size_t n = 0;
        for (; block != nullptr && n < kBatch; block = block->shvnext, ++n) {
            callers[n] = block;
            requests[n] = Request(*block);
            if (n > 0)
                requests[n - 1].shvnext = &requests[n];
        }
        const APIRET answer = RexxPoolRequest(requests);
        rc |= answer;
        // With no macro running the pool answers RXSHV_NOAVL and leaves the
        // requests as they were: there are no lengths to report.
        if (answer == RXSHV_NOAVL)
            continue;
        for (std::size_t i = 0; i < n; ++i)
            Answer(*callers[i], requests[i]);
    }
    return static_cast<std::int16_t>(rc);
}
