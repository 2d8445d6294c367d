// Directory entries as getdents64 hands them out (struct dirent64), for
// tests that script a directory through the system-call table.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstring>

// Appends an entry named `name` at `used` bytes into buffer (of `size`):
// false, nothing written, when it does not fit.
inline bool AppendDirent(void *buffer, std::size_t size, std::size_t &used, const char *name) {
    const std::size_t nameAt = offsetof(struct dirent64, d_name);
    const std::size_t length = (nameAt + std::strlen(name) + 1 + 7) / 8 * 8;
    if (size - used < length)
        return false;
    struct dirent64 entry {};
    entry.d_ino = 1;
    entry.d_off = static_cast<off64_t>(used + length);
    entry.d_reclen = static_cast<unsigned short>(length);
    entry.d_type = DT_DIR;
    std::strcpy(entry.d_name, name);
    std::memcpy(static_cast<char *>(buffer) + used, &entry, length);
    used += length;
    return true;
}
