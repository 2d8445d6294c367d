// One owner for an open descriptor, as Owner is for a block of the heap:
// it closes the descriptor on every path, through the system-call table
// (a test that watches or fails closes sees each one), so that no path
// closes by hand. A plain class: no exception, no C++ runtime.
#pragma once

#include <cerrno>

#include "syscalls.h"

namespace plat {

class Descriptor {
public:
    // Takes fd, an open descriptor or a negative value for none (what a
    // failed open answers, errno telling why).
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    bool ok() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // Closes it now. errno is kept: the caller reads the answer of the
    // call before the close, and the close of a descriptor that was only
    // read or signalled through has nothing to report.
    void Close() {
        if (fd_ < 0)
            return;
        const int error = errno;
        Sys().close(fd_);
        fd_ = -1;
        errno = error;
    }

private:
    int fd_ = -1;
};

}  // namespace plat
