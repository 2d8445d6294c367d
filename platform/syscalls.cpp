#include "syscalls.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat {
namespace {

// open(2) is variadic; the table wants a fixed signature.
int OpenNoMode(const char *path, int flags) { return ::open(path, flags); }
int OpenAtNoMode(int dirfd, const char *path, int flags) { return ::openat(dirfd, path, flags); }
int FcntlNoArg(int fd, int cmd) { return ::fcntl(fd, cmd); }

// Called by number: a C library older than the kernel has no wrappers,
// and a kernel without them answers ENOSYS, which callers fall back on.
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
int PidfdOpen(pid_t pid, unsigned int flags) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, flags));
}
int PidfdSendSignal(int pidfd, int sig) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}
#else
int NoSuchCall() {
    errno = ENOSYS;
    return -1;
}
int PidfdOpen(pid_t, unsigned int) { return NoSuchCall(); }
int PidfdSendSignal(int, int) { return NoSuchCall(); }
#endif
int StatxPath(const char *path, unsigned int mask, struct statx *answer) {
    return ::statx(AT_FDCWD, path, 0, mask, answer);
}

// One line a concern: limits, processes, opening files and directories,
// descriptors, file systems, the environment and the locale, the loader.
constexpr SysCalls kRealCalls = {
    .getrlimit = ::getrlimit, .setrlimit = ::setrlimit,
    .pidfd_open = PidfdOpen, .pidfd_send_signal = PidfdSendSignal,
    .open = OpenNoMode, .openat = OpenAtNoMode, .getdents64 = ::getdents64,
    .fcntl = FcntlNoArg, .read = ::read, .write = ::write, .close = ::close,
    .statx = StatxPath, .statfs = ::statfs, .realpath = ::realpath,
    .getenv = ::getenv, .newlocale = ::newlocale,
    .dlopen = ::dlopen, .dlerror = ::dlerror,
};

SysCalls gCalls = kRealCalls;

}  // namespace

SysCalls &Sys() { return gCalls; }
void ResetSys() { gCalls = kRealCalls; }

}  // namespace plat
