// Reading the small files of /proc, and its directory, through the
// system-call table.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "descriptor.h"
#include "heap.h"

namespace plat {

// One read of up to `count` bytes. For the files of /proc that hand out
// all they hold, up to count, in one read: a short read is their end.
ssize_t ReadOnce(int fd, char *buffer, std::size_t count);

// Up to size - 1 bytes of a small file of /proc, in one read (see
// ReadOnce), zero-terminated; the length, or -1 when it cannot be opened or
// read.
ssize_t ReadSmallFile(const char *path, char *buffer, std::size_t size);

// The names in an open directory, read with getdents64 into a block of the
// reader's own (on the caller's stack: no heap, where opendir takes 32 KB
// of it). The reader does not own the descriptor.
class DirectoryReader {
public:
    explicit DirectoryReader(int fd) : fd_(fd) {}
    // The next name, zero-terminated, valid until the next call; nullptr at
    // the end and when a read failed or handed out what is no entry
    // (failed() tells which).
    const char *Next();
    bool failed() const { return failed_; }

private:
    int fd_;
    std::size_t at_ = 0;  // the unread entries: [at_, end_)
    std::size_t end_ = 0;
    bool failed_ = false;
    alignas(8) char block_[8192];
};

// The lines of a file of any length, one at a time, in a buffer from the
// heap that grows to the longest line.
class LineReader {
public:
    // ok() is false when the file cannot be opened.
    explicit LineReader(const char *path);
    bool ok() const { return fd_.ok(); }
    // The next line, without its line end and zero-terminated, in
    // line/length (the caller may change it in place until the next call); false at the end of the file, and when a read or an
    // allocation failed (failed() tells which).
    bool Next(char *&line, std::size_t &length);
    bool failed() const { return failed_; }

private:
    bool Fill();
    Descriptor fd_;
    HeapText buffer_;
    std::size_t capacity_ = 0;
    std::size_t start_ = 0;  // the unread bytes: [start_, end_)
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool failed_ = false;
};

// One line of a mount table (/proc/PID/mountinfo): "ID PARENT
// MAJOR:MINOR ROOT POINT OPTIONS [OPTIONAL...] - TYPE SOURCE
// SUPER-OPTIONS". The texts point into the line, the point and the type
// unescaped in place.
struct MountLine {
    std::uint64_t id = 0;
    unsigned major = 0, minor = 0;
    std::string_view mountPoint;
    std::string_view fsType;
    std::string_view superOptions;  // comma-separated, as the table has them
};

// Parses a zero-terminated line of length bytes; false when it is no
// mount line.
bool ParseMountLine(char *line, std::size_t length, MountLine &mount);

}  // namespace plat
