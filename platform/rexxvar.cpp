// RXVAR: the 16-bit variable pool on top of Regina's RexxVariablePool.
//
// The two conventions differ only for the requests that return text. The
// 16-bit caller gives its buffer capacities in shvname.strlength and
// shvvalue.strlength and reads the lengths back from shvnamelen and
// shvvaluelen; Regina takes the capacities in shvnamelen/shvvaluelen and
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
// one from Regina and takes its length as it stands.
ULONG Returned(RXSTRING &callers, const RXSTRING &answer) {
    const bool hadBuffer = callers.strptr != nullptr;
    const ULONG capacity = callers.strlength;
    callers.strptr = answer.strptr;
    return hadBuffer ? std::min(answer.strlength, capacity) : answer.strlength;
}

APIRET Translate(PSHVBLOCK block) {
    SHVBLOCK request = *block;
    request.shvnext = nullptr;
    request.shvret = 0;
    const UCHAR code = block->shvcode;
    if (ReturnsName(code))
        request.shvnamelen = block->shvname.strlength;
    if (ReturnsValue(code))
        request.shvvaluelen = block->shvvalue.strlength;
    APIRET rc = RexxPoolRequest(&request);
    // With no macro running the pool answers RXSHV_NOAVL and leaves the
    // request as it was: there are no lengths to report.
    if (rc == RXSHV_NOAVL)
        return rc;
    block->shvret = request.shvret;
    if (ReturnsName(code))
        block->shvnamelen = Returned(block->shvname, request.shvname);
    if (ReturnsValue(code))
        block->shvvaluelen = Returned(block->shvvalue, request.shvvalue);
    return rc;
}

}  // namespace

std::int16_t RXVAR(PSHVBLOCK block) {
    APIRET rc = 0;
    for (PSHVBLOCK b = block; b != nullptr; b = b->shvnext)
        rc |= Translate(b);
    return static_cast<std::int16_t>(rc);
}
