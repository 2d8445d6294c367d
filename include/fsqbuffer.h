// The answers of the file-system attachment queries, FSQBUFFER and
// FSQBUFFER2 (their layouts are described at the records, in
// os2_services.h), written and read in one place. The 16-bit fields are
// unaligned in general, so they are copied, never read in place. No
// attach data is ever written (cbFSAData is 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "os2_services.h"
#include "text.h"

namespace fsq_detail {

inline void Put16(char *at, std::size_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    std::memcpy(at, &v, sizeof v);
}
inline std::uint16_t Get16(const char *at) {
    std::uint16_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}
// A zero-terminated text at offset of an answer of length bytes, cut at
// the answer's end.
inline std::string_view TextAt(const char *answer, std::size_t length, std::size_t offset) {
    if (offset >= length)
        return {};
    return std::string_view(answer + offset, strnlen(answer + offset, length - offset));
}

}  // namespace fsq_detail

// Writes an FSQBUFFER into buffer; its size, or 0 (nothing written) when
// it does not fit capacity bytes.
inline std::size_t PutFsqBuffer(void *buffer, std::size_t capacity, std::uint16_t iType,
                                std::string_view name, std::string_view fsdName) {
    using namespace fsq_detail;
    const std::size_t fsdAt = 2 + 2 + name.size() + 1 + 2;
    const std::size_t size = fsdAt + fsdName.size() + 1 + 2;
    if (size > capacity)
        return 0;
    auto *out = static_cast<char *>(buffer);
    Put16(out, iType);
    Put16(out + 2, name.size());
    PutTerminated(out + 4, name);
    Put16(out + fsdAt - 2, fsdName.size());
    PutTerminated(out + fsdAt, fsdName);
    Put16(out + fsdAt + fsdName.size() + 1, 0);
    return size;
}

// Writes an FSQBUFFER2 into buffer; its size, or 0 (nothing written) when
// it does not fit capacity bytes.
inline std::size_t PutFsqBuffer2(void *buffer, std::size_t capacity, std::uint16_t iType,
                                 std::string_view name, std::string_view fsdName) {
    using namespace fsq_detail;
    const std::size_t nameAt = offsetof(FSQBUFFER2, szName);
    const std::size_t size = nameAt + name.size() + 1 + fsdName.size() + 1;
    if (size > capacity)
        return 0;
    auto *out = static_cast<char *>(buffer);
    Put16(out, iType);
    Put16(out + 2, name.size());
    Put16(out + 4, fsdName.size());
    Put16(out + 6, 0);
    PutTerminated(out + nameAt, name);
    PutTerminated(out + nameAt + name.size() + 1, fsdName);
    return size;
}

// The driver name in an answer of length bytes.
inline std::string_view FsqBufferDriver(const void *answer, std::size_t length) {
    using namespace fsq_detail;
    const auto *in = static_cast<const char *>(answer);
    if (length < 4)
        return {};
    return TextAt(in, length, 2 + 2 + Get16(in + 2) + 1 + 2);
}
inline std::string_view FsqBuffer2Driver(const void *answer, std::size_t length) {
    using namespace fsq_detail;
    const auto *in = static_cast<const char *>(answer);
    if (length < offsetof(FSQBUFFER2, szName))
        return {};
    return TextAt(in, length, offsetof(FSQBUFFER2, szName) + Get16(in + 2) + 1);
}
