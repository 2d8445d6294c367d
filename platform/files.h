// Reading the small files of /proc through the system-call table.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace plat {

// Reads up to `count` bytes, going on after short reads and reads
// interrupted by a signal (EINTR), which are no failures; stops at the
// end of the file. The bytes read, or -1 when a read failed.
ssize_t ReadUpTo(int fd, char *buffer, std::size_t count);

// One read of up to `count` bytes, tried again when a signal interrupts
// it (EINTR), which is no failure. For the files of /proc that hand out
// all they hold, up to count, in one read: a short read is their end.
ssize_t ReadOnce(int fd, char *buffer, std::size_t count);

// A whole file, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const char *path);

}  // namespace plat
