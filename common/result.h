// The result of an exported entry: text in the interpreter's result
// buffer, its length the count of characters before the first zero byte;
// and the argument read as text, its counterpart. Shared by the function
// libraries, heron16 and wrenload, and independent of a build's profile.
// A buffer smaller than the longest result is never written: a fresh one
// comes from the interpreter.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "decimal.h"
#include "rexx_iface.h"
#include "text.h"

// Argument text up to its length or its first NUL; an omitted argument
// comes with a null strptr (Regina passes it so), which reads as empty
// text.
inline std::string_view ArgText(const RXSTRING &arg) {
    if (arg.strptr == nullptr)
        return {};
    return std::string_view(arg.strptr, strnlen(arg.strptr, arg.strlength));
}

// The longest result (an edited name of 255 characters and its zero byte).
inline constexpr std::size_t kResultBufferSize = 256;

// The interpreter's result buffer when it holds the longest result, else
// a fresh one from the interpreter, so that nothing is written past it;
// null when there is none (the result then reads as empty).
inline char *ResultBuffer(PRXSTRING s) {
    if (s->strptr != nullptr && s->strlength >= kResultBufferSize)
        return s->strptr;
    auto *buffer = static_cast<char *>(RexxResultMemory(kResultBufferSize));
    if (buffer != nullptr)
        s->strptr = buffer;
    return buffer;
}

// Text up to its first zero byte, at most 255 characters of it.
inline void SetResultText(PRXSTRING s, std::string_view text) {
    char *buffer = ResultBuffer(s);
    if (buffer == nullptr) {
        s->strlength = 0;
        return;
    }
    // In the 16-bit build the high half of strlength is 0: the length never
    // exceeds 255, so storing it whole says the same.
    s->strlength = PutCut(buffer, kResultBufferSize, BeforeZero(text));
}

// A number as decimal text: "%lu" of an unsigned, "%li" of a signed value.
// Written in place: the buffer holds any number, and g++ 14 for arm64
// could not bound a copy of it and warned.
inline void SetResultDecimal(PRXSTRING s, std::int64_t value) {
    static_assert(kDecimalSize <= kResultBufferSize);
    char *buffer = ResultBuffer(s);
    s->strlength = buffer == nullptr ? 0 : WriteDecimal(buffer, value);
}
inline void SetResultUnsigned(PRXSTRING s, std::uint32_t value) { SetResultDecimal(s, value); }
inline void SetResultSigned(PRXSTRING s, std::int32_t value) { SetResultDecimal(s, value); }
