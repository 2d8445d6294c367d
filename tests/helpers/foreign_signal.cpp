// libforeignsignal.so: preloaded, it takes write() and forwards it; the
// first write that fails with EFBIG is followed, before it returns, by a
// SIGXFSZ that another process sends to the writing thread (tgkill). So a
// test sees what a signal sent by someone else at that very moment does
// to the host, every time rather than in some runs.
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool sent = false;
}

extern "C" __attribute__((visibility("default"))) ssize_t write(int fd, const void *buffer, size_t n) {
    using Write = ssize_t (*)(int, const void *, size_t);
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const ssize_t rc = next(fd, buffer, n);
    if (rc >= 0 || errno != EFBIG || sent)
        return rc;
    sent = true;
    const pid_t process = getpid();
    const auto thread = static_cast<pid_t>(syscall(SYS_gettid));
    const pid_t sender = fork();
    if (sender == 0)
        _exit(syscall(SYS_tgkill, process, thread, SIGXFSZ) == 0 ? 0 : 1);
    if (sender > 0)
        waitpid(sender, nullptr, 0);
    errno = EFBIG;
    return rc;
}
