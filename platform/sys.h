// The system calls the platform layer makes, gathered in one replaceable
// table so that tests can make any of them fail (after SQLite's os_unix.c).
// Production code always calls through Sys(), and nothing of the product
// makes a system call another way; a test changes a member and calls
// ResetSys() when it is done.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace plat {

struct SysCalls {
    int (*getrlimit)(int resource, struct rlimit *limit);
    int (*setrlimit)(int resource, const struct rlimit *limit);
    // -1 with ENOSYS where the kernel has no pidfds (before Linux 5.3).
    int (*pidfd_open)(pid_t pid, unsigned int flags);
    int (*pidfd_send_signal)(int pidfd, int sig);
    pid_t (*getpid)();
    pid_t (*getppid)();
    DIR *(*opendir)(const char *path);
    struct dirent *(*readdir)(DIR *dir);
    int (*closedir)(DIR *dir);
    int (*open)(const char *path, int flags);
    // openat(2), a path relative to an open directory.
    int (*openat)(int dirfd, const char *path, int flags);
    // getdents64(2): the next entries of an open directory, as the kernel
    // lays them out (struct dirent64); 0 at the end.
    ssize_t (*getdents64)(int fd, void *buffer, std::size_t size);
    // fcntl(2) with a command that takes no argument (F_GETFD).
    int (*fcntl)(int fd, int cmd);
    int (*stat)(const char *path, struct stat *answer);
    ssize_t (*read)(int fd, void *buffer, std::size_t count);
    ssize_t (*write)(int fd, const void *buffer, std::size_t count);
    int (*close)(int fd);
    // This thread's signal mask (pthread_sigmask), the signals pending for
    // it, and taking one of them without a handler (sigtimedwait).
    int (*signalMask)(int how, const sigset_t *set, sigset_t *previous);
    int (*sigpending)(sigset_t *set);
    int (*sigtimedwait)(const sigset_t *set, siginfo_t *info, const struct timespec *timeout);
    // Raising a signal at this thread (raise).
    int (*raiseSignal)(int sig);
    // The C library's stream calls that write.
    int (*fflush)(FILE *stream);
    int (*fclose)(FILE *stream);
    int (*vfprintf)(FILE *stream, const char *format, std::va_list arguments);
    int (*statx)(const char *path, unsigned int mask, struct statx *answer);
    int (*statfs)(const char *path, struct statfs *answer);
    char *(*realpath)(const char *path, char *resolved);
    char *(*getenv)(const char *name);
    void *(*dlopen)(const char *file, int mode);
    char *(*dlerror)();
    void *(*dlsym)(void *handle, const char *symbol);
    int (*dlclose)(void *handle);
    int (*dl_iterate_phdr)(int (*callback)(struct dl_phdr_info *info, std::size_t size, void *data),
                           void *data);
    void *(*malloc)(std::size_t size);
    void *(*realloc)(void *block, std::size_t size);
    void (*free)(void *block);
};

SysCalls &Sys();
void ResetSys();

}  // namespace plat
