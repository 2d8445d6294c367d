// How the utility library's functions read their arguments in this
// build: the argument count, decimal text as a number of the build's
// width, and an argument copied to terminated text. Results follow
// result.h.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "heap.h"
#include "result.h"
#include "rexx_iface.h"
#include "wren_profile.h"

namespace wren {

// Leading white space (blanks and tabs in the 16-bit build, any white space
// in the 32-bit build), an optional sign, decimal digits up to the first
// non-digit. Text without digits is 0. A magnitude too large for 32 bits
// saturates instead of wrapping, so that no overlong text can turn into a
// small, valid number.
std::int64_t ConvertNumber(std::string_view text);

// The converted value as the build keeps it: 32 bits in wren32 (negative
// values in two's complement), the low 16 bits of that in wren16.
std::uint32_t To32Bits(std::int64_t value);
Word ToBuildWidth(std::int64_t value);

// The argument count as this build's functions read it (16 bits in
// wren16, 32 in wren32). The interpreter passes a full word (ooRexx calls
// with more than 65,535 arguments): a count the build cannot hold is
// never narrowed onto a small one, but reads as the largest it holds,
// which is a wrong number of arguments for every function that counts
// them.
inline ArgCount ProfileArgCount(ULONG ac) {
    constexpr auto kLargest = std::numeric_limits<ArgCount>::max();
    return ac > static_cast<ULONG>(kLargest) ? kLargest : static_cast<ArgCount>(ac);
}

// An argument as zero-terminated text (up to its length or first NUL),
// on the stack when short and on the heap otherwise; ok() is false when
// the heap refused.
class ArgCopy {
public:
    explicit ArgCopy(const RXSTRING &arg);
    ArgCopy(const ArgCopy &) = delete;
    ArgCopy &operator=(const ArgCopy &) = delete;
    bool ok() const { return text_ != nullptr; }
    const char *c_str() const { return text_; }

private:
    char local_[kResultBufferSize];
    HeapText heap_;
    const char *text_ = nullptr;
};

}  // namespace wren
