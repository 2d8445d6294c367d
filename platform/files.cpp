/*
 * Reads files and directory entries through the system-call table. The directory reader and the
 * line reader each keep a window of unread bytes, hand out pointers into their own buffer and
 * refill it once no whole item is left. A failure sticks in both, so a loop over Next ends, and
 * failed() then tells it from a plain end.
 */
#include "files.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "sys.h"
#include "sys_services.h"

namespace plat {

ssize_t ReadOnce(int fd, char *buffer, std::size_t count) {
    return RetryAfterSignal([&] { return Sys().read(fd, buffer, count); });
}

ssize_t ReadSmallFile(const char *path, char *buffer, std::size_t size) {
    if (size == 0)
        return -1;
    int fd = RetryAfterSignal([&] { return Sys().open(path, O_RDONLY | O_CLOEXEC); });
    if (fd < 0)
        return -1;
    ssize_t n = ReadOnce(fd, buffer, size - 1);
    Sys().close(fd);
    if (n >= 0)
        buffer[n] = '\0';
    return n;
}

// Each entry as the kernel lays it out: struct dirent64, its name
// zero-terminated within its record.
const char *DirectoryReader::Next() {
    constexpr std::size_t kLengthAt = offsetof(struct dirent64, d_reclen);
    constexpr std::size_t kNameAt = offsetof(struct dirent64, d_name);
    if (failed_)
        return nullptr;
    if (at_ == end_) {
        const ssize_t n =
            RetryAfterSignal([&] { return Sys().getdents64(fd_, block_, sizeof block_); });
        if (n <= 0) {
            failed_ = n < 0;
            at_ = end_ = 0;
            return nullptr;
        }
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
    }
    const std::size_t left = end_ - at_;
    unsigned short length = 0;
    if (left > kNameAt)
        std::memcpy(&length, block_ + at_ + kLengthAt, sizeof length);
    const char *name = block_ + at_ + kNameAt;
    // With too few bytes left for a name, length is still 0 and fails the first test. A length
    // accepted here is above 0 and within the block, so at_ moves forward and never passes end_.
    if (length <= kNameAt || length > left || std::memchr(name, '\0', length - kNameAt) == nullptr) {
        errno = EIO;
        failed_ = true;
        return nullptr;
    }
    at_ += length;
    return name;
}

LineReader::LineReader(const char *path) {
    fd_ = RetryAfterSignal([&] { return Sys().open(path, O_RDONLY | O_CLOEXEC); });
}

LineReader::~LineReader() {
    if (fd_ >= 0)
        Sys().close(fd_);
}

// Moves the unread bytes to the front and reads more behind them, growing
// the buffer when a line fills it.
bool LineReader::Fill() {
    constexpr std::size_t kFirstSize = 8192;
    if (start_ > 0) {
        char *const buffer = buffer_.get();
        std::memmove(buffer, buffer + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    // One byte stays free for the zero that ends a line.
    if (capacity_ == 0 || end_ + 1 >= capacity_) {
        // With 8191 unread bytes in 8192 the buffer doubles to 16384, and the read below may take
        // 8192 more. Without growth it would ask for 0 bytes, and the 0 it got would pass for the
        // end of the file.
        const std::size_t grown = capacity_ == 0 ? kFirstSize : 2 * capacity_;
        if (!Reallocate<SysRealloc>(buffer_, grown)) {
            failed_ = true;
            return false;
        }
        capacity_ = grown;
    }
    ssize_t n = ReadOnce(fd_, buffer_.get() + end_, capacity_ - 1 - end_);
    if (n < 0) {
        failed_ = true;
        return false;
    }
    if (n == 0)
        atEnd_ = true;
    end_ += static_cast<std::size_t>(n);
    return true;
}

bool LineReader::Next(char *&line, std::size_t &length) {
    if (fd_ < 0 || failed_)
        return false;
    for (;;) {
        // Fetched anew on each round, since Fill may replace the buffer and moves start_.
        char *const buffer = buffer_.get();
        char *first = buffer + start_;
        auto *eol = static_cast<char *>(
            end_ > start_ ? std::memchr(first, '\n', end_ - start_) : nullptr);
        if (eol == nullptr && atEnd_) {
            if (end_ == start_)
                return false;
            eol = buffer + end_;  // a last line without its line end
        }
        if (eol != nullptr) {
            *eol = '\0';
            line = first;
            length = static_cast<std::size_t>(eol - first);
            // A last line without its line end has eol at end_, so one past it would leave the
            // window; the minimum leaves it empty, and the next call returns false.
            start_ = std::min(static_cast<std::size_t>(eol - buffer) + 1, end_);
            return true;
        }
        if (!Fill())
            return false;
    }
}

}  // namespace plat
