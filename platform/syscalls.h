// The system calls that tests make fail or answer in their own way,
// gathered in one replaceable table (after SQLite's os_unix.c): a test
// changes a member, and ResetSys() puts the real calls back (the test
// programs do so after every test). A call is here only while some test
// or fuzzer replaces it; the rest are made directly, by the platform
// (this thread's signal mask, the streams' writes, the loader's dlsym,
// getpid, the heap) and by the other parts alike (rexxdump.cpp opens its
// file with fopen).
#pragma once

#include <fcntl.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace plat {

struct SysCalls {
    int (*getrlimit)(int resource, struct rlimit *limit);
    int (*setrlimit)(int resource, const struct rlimit *limit);
    // -1 with ENOSYS where the kernel has no pidfds (before Linux 5.3).
    int (*pidfd_open)(pid_t pid, unsigned int flags);
    int (*pidfd_send_signal)(int pidfd, int sig);
    int (*open)(const char *path, int flags);
    // openat(2), a path relative to an open directory.
    int (*openat)(int dirfd, const char *path, int flags);
    // getdents64(2): the next entries of an open directory, as the kernel
    // lays them out (struct dirent64); 0 at the end.
    ssize_t (*getdents64)(int fd, void *buffer, std::size_t size);
    // fcntl(2) with a command that takes no argument (F_GETFD).
    int (*fcntl)(int fd, int cmd);
    ssize_t (*read)(int fd, void *buffer, std::size_t count);
    ssize_t (*write)(int fd, const void *buffer, std::size_t count);
    int (*close)(int fd);
    int (*statx)(const char *path, unsigned int mask, struct statx *answer);
    int (*statfs)(const char *path, struct statfs *answer);
    char *(*realpath)(const char *path, char *resolved);
    char *(*getenv)(const char *name);
    // newlocale(3): the C library's, for the locale of titles.
    locale_t (*newlocale)(int mask, const char *locale, locale_t base);
    void *(*dlopen)(const char *file, int mode);
    char *(*dlerror)();
};

SysCalls &Sys();
void ResetSys();

// Calls call() again while it fails with EINTR: a signal that interrupts a
// system call is no failure of it. But only so often: the calls retried
// so do not wait (the files of /proc, path lookups, a look at pending
// signals), and one that is interrupted this many times in a row meets a
// filter that answers EINTR to it, not signals. It then fails with EINTR,
// as with any other error, instead of spinning for good.
inline constexpr int kRetriesAfterSignal = 100;
template <typename Call>
auto RetryAfterSignal(Call call) {
    auto result = call();
    for (int retried = 0; result == -1 && errno == EINTR && retried < kRetriesAfterSignal;
         ++retried)
        result = call();
    return result;
}

// The same, without a bound, for a call that may wait as long as another
// process makes it (a write into a full pipe, whose reader may take
// minutes): every signal that comes meanwhile interrupts it, so no count
// of them tells a filter from a slow reader.
template <typename Call>
auto RetryWhileSignalled(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

}  // namespace plat
