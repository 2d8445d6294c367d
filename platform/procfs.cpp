/*
 * Reads /proc through the system-call table: small files in one read, directories as raw
 * getdents64 records, longer files line by line. Both readers keep a window of unread bytes, hand
 * out pointers into their buffer and refill it when it holds nothing whole, so a name or line must
 * be used before the next call. A failure sticks, and failed() tells it from the end.
 * ParseMountLine then splits a line its caller holds, rewriting it in place.
 */
#include "procfs.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "decimal.h"
#include "list.h"
#include "suite_services.h"
#include "syscalls.h"

namespace plat {

ssize_t ReadOnce(int fd, char *buffer, std::size_t count) {
    return RetryAfterSignal([&] { return Sys().read(fd, buffer, count); });
}

ssize_t ReadSmallFile(const char *path, char *buffer, std::size_t size) {
    // With size 0, size - 1 below would wrap to a huge count.
    if (size == 0)
        return -1;
    const Descriptor fd(RetryAfterSignal([&] { return Sys().open(path, O_RDONLY | O_CLOEXEC); }));
    if (!fd.ok())
        return -1;
    // A file longer than size - 1 bytes is cut there, with nothing to tell the caller.
    const ssize_t n = ReadOnce(fd.get(), buffer, size - 1);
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
    // A record is checked before it is used: its header must lie within the bytes left, its length
    // must pass the name's offset and stay within them, and the name must end inside it. With too
    // few bytes left, length stays 0 and fails the same test.
    const std::size_t left = end_ - at_;
    unsigned short length = 0;
    if (left > kNameAt)
        std::memcpy(&length, block_ + at_ + kLengthAt, sizeof length);
    const char *name = block_ + at_ + kNameAt;
    if (length <= kNameAt || length > left || std::memchr(name, '\0', length - kNameAt) == nullptr) {
        // No system call failed here, so errno is set by hand.
        errno = EIO;
        failed_ = true;
        return nullptr;
    }
    at_ += length;
    return name;
}

LineReader::LineReader(const char *path)
    : fd_(RetryAfterSignal([&] { return Sys().open(path, O_RDONLY | O_CLOEXEC); })) {}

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
        // Without growth a full buffer would leave a count of 0, and the read's 0 would pass for
        // the end of the file. 8192 bytes hold 8191 of text, then 16384 hold 16383.
        const std::size_t grown = capacity_ == 0 ? kFirstSize : 2 * capacity_;
        if (!Reallocate<SysRealloc>(buffer_, grown)) {
            failed_ = true;
            return false;
        }
        capacity_ = grown;
    }
    ssize_t n = ReadOnce(fd_.get(), buffer_.get() + end_, capacity_ - 1 - end_);
    if (n < 0) {
        failed_ = true;
        return false;
    }
    if (n == 0)
        atEnd_ = true;
    end_ += static_cast<std::size_t>(n);
    return true;
}

// A file that never opened also gives false, with failed() still false: ok() tells that case.
bool LineReader::Next(char *&line, std::size_t &length) {
    if (!fd_.ok() || failed_)
        return false;
    for (;;) {
        // Taken anew each round, since Fill may move the buffer and the unread bytes in it.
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
            // A last line without a line end has its zero at end_, the byte Fill keeps free; the
            // bound stops start_ from passing end_, so the next call finds nothing left.
            start_ = std::min(static_cast<std::size_t>(eol - buffer) + 1, end_);
            return true;
        }
        if (!Fill())
            return false;
    }
}

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo; the
// text is unescaped in place (it only gets shorter). Returns the length.
std::size_t UnescapeInPlace(char *field, std::size_t length) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char *d = field + i + 1;
        // A first digit of at most 3 keeps the value within a byte (\377 is 255). "\040" gives 0 *
        // 64 + 4 * 8 + 0 = 32, a blank. An incomplete escape is copied as it stands.
        if (field[i] == '\\' && i + 3 < length && d[0] >= '0' && d[0] <= '3' && d[1] >= '0' &&
            d[1] <= '7' && d[2] >= '0' && d[2] <= '7') {
            field[out++] = static_cast<char>((d[0] - '0') * 64 + (d[1] - '0') * 8 + (d[2] - '0'));
            i += 3;
            continue;
        }
        field[out++] = field[i];
    }
    return out;
}

bool ParseDevice(std::string_view text, unsigned &major, unsigned &minor) {
    const std::size_t colon = text.find(':');
    std::uint64_t a = 0, b = 0;
    if (colon == std::string_view::npos ||
        !ParseWholeDecimal(std::string_view(text.data(), colon), a, UINT_MAX) ||
        !ParseWholeDecimal(std::string_view(text.data() + colon + 1, text.size() - colon - 1), b,
                           UINT_MAX))
        return false;
    major = static_cast<unsigned>(a);
    minor = static_cast<unsigned>(b);
    return true;
}

}  // namespace

bool ParseMountLine(char *line, std::size_t length, MountLine &mount) {
    std::string_view rest(line, length);
    std::string_view fields[5];
    for (auto &field : fields)
        field = TakeItem(rest, ' ');
    // OPTIONS is never empty, so the separator always follows a blank.
    const std::size_t sep = rest.find(" - ");
    if (sep == std::string_view::npos)
        return false;
    char *type = const_cast<char *>(rest.data()) + sep + 3;
    const std::size_t typeLength = std::strcspn(type, " ");
    if (typeLength == 0)
        return false;
    // Everything that can fail comes before the unescaping, so a refused line keeps its text;
    // mount may already hold the id.
    if (!ParseWholeDecimal(fields[0], mount.id) || !ParseDevice(fields[2], mount.major, mount.minor))
        return false;
    // " SOURCE SUPER-OPTIONS" behind the type.
    std::string_view tail(type + typeLength, static_cast<std::size_t>(line + length - type) - typeLength);
    // The tail starts with a blank, so the first item is empty and the second is SOURCE.
    TakeItem(tail, ' ');
    TakeItem(tail, ' ');
    mount.superOptions = tail;
    // Unescaped only after the split, as a blank from \040 would otherwise divide the field. No
    // zero is written behind the shortened text: the view's length alone ends it.
    char *point = const_cast<char *>(fields[4].data());
    mount.mountPoint = std::string_view(point, UnescapeInPlace(point, fields[4].size()));
    mount.fsType = std::string_view(type, UnescapeInPlace(type, typeLength));
    return true;
}

}  // namespace plat
