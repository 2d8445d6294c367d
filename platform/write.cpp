// DosWrite on write(2), and the C library's stream calls that write, all
// with the signals a write can raise held.
#include <pthread.h>
#include <signal.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "os2_services.h"
#include "suite_services.h"
#include "syscalls.h"

namespace {

APIRET32 WriteRefusal(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // a file-size limit: as full as the disk can be for us
        return ERROR_DISK_FULL;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// A write raises SIGPIPE at its thread when the reader has gone, and
// SIGXFSZ past the file-size limit; by default either ends the process,
// the interpreter that called the library with it. They are blocked on
// this thread while the library writes, so the write fails with EPIPE or
// EFBIG and is reported instead. The one the write raised is taken before
// the mask is restored; the process's dispositions and other threads'
// masks are never touched, and one pending before is left as it was.
class WriteSignalsHeld {
public:
    WriteSignalsHeld() {
        sigemptyset(&held_);
        sigaddset(&held_, SIGPIPE);
        sigaddset(&held_, SIGXFSZ);
        sigemptyset(&pendingBefore_);
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &held_, &previous_) == 0;
        // Unblocked before, neither can have been pending for this thread.
        if (blocked_ && (sigismember(&previous_, SIGPIPE) || sigismember(&previous_, SIGXFSZ)))
            ::sigpending(&pendingBefore_);
    }
    ~WriteSignalsHeld() {
        if (!blocked_)
            return;
        // The caller reads the write's errno after the hold has ended.
        const int error = errno;
        sigset_t sentByOthers;
        sigemptyset(&sentByOthers);
        if (raised_)
            TakeRaised(sentByOthers);
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        // Given back to this thread, so that it acts as it would have had
        // the library not held it.
        for (int signal : {SIGPIPE, SIGXFSZ})
            if (sigismember(&sentByOthers, signal))
                ::raise(signal);
        errno = error;
    }
    WriteSignalsHeld(const WriteSignalsHeld &) = delete;
    WriteSignalsHeld &operator=(const WriteSignalsHeld &) = delete;
    // A write failed in a way that may have raised one of them.
    void NoteFailure(int error) { raised_ = raised_ || error == EPIPE || error == EFBIG; }

private:
    // The kernel raises a write's signal as if this process had sent it
    // (SI_USER from its own pid); anything else pending then was sent by
    // someone else (kill or sigqueue from another process, tgkill), and
    // a write past the file system's largest size fails with EFBIG and
    // raises nothing, so what is pending need not be the write's at all.
    // Taking is bounded: the thread's and the process's pending sets hold
    // at most one each of a signal.
    void TakeRaised(sigset_t &sentByOthers) {
        const pid_t self = ::getpid();
        for (int signal : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&pendingBefore_, signal))
                continue;
            for (int round = 0; round < 2; ++round) {
                siginfo_t info;
                if (!Take(signal, info))
                    break;
                if (info.si_code != SI_USER || info.si_pid != self)
                    sigaddset(&sentByOthers, signal);
            }
        }
    }
    static bool Take(int signal, siginfo_t &info) {
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        const struct timespec now = {0, 0};
        return plat::RetryAfterSignal(
                   [&] { return ::sigtimedwait(&one, &info, &now); }) == signal;
    }
    sigset_t held_, previous_, pendingBefore_;
    bool blocked_ = false;
    bool raised_ = false;
};

}  // namespace

APIRET32 DosWrite(std::uint32_t hFile, const void *pBuffer, std::uint32_t cbWrite,
                  std::uint32_t *pcbActual) {
    if (pcbActual == nullptr || (pBuffer == nullptr && cbWrite > 0))
        return ERROR_INVALID_PARAMETER;
    const auto *bytes = static_cast<const char *>(pBuffer);
    std::uint32_t written = 0;
    WriteSignalsHeld held;
    // A write may take fewer bytes than offered, or be interrupted by a
    // signal before it takes any; neither is a failure.
    while (written < cbWrite) {
        ssize_t n = plat::RetryWhileSignalled([&] {
            return plat::Sys().write(static_cast<int>(hFile), bytes + written, cbWrite - written);
        });
        if (n <= 0) {
            const int error = n < 0 ? errno : 0;
            held.NoteFailure(error);
            *pcbActual = written;
            return n < 0 ? WriteRefusal(error) : ERROR_WRITE_FAULT;
        }
        written += static_cast<std::uint32_t>(n);
    }
    *pcbActual = written;
    return NO_ERROR;
}

// A stream call with the write signals held: each answers a negative
// number (EOF) when it failed, and then the signal it raised is taken.
template <typename Call>
int HoldingWriteSignals(Call call) {
    WriteSignalsHeld held;
    const int rc = call();
    if (rc < 0)
        held.NoteFailure(errno);
    return rc;
}

// Not retried: a stream whose write failed has dropped what it held, and
// a second fflush would answer 0 for bytes that never went out. A stream
// that holds nothing makes no write, so it needs no signals held (two
// system calls saved on every dump).
int SysFlushStream(FILE *stream) {
    if (stream != nullptr && __fpending(stream) == 0)
        return std::fflush(stream);
    return HoldingWriteSignals([&] { return std::fflush(stream); });
}

// The stream is gone whatever fclose answers: no retry.
int SysCloseStream(FILE *stream) {
    return HoldingWriteSignals([&] { return std::fclose(stream); });
}

int SysPrintStream(FILE *stream, const char *format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int rc =
        HoldingWriteSignals([&] { return std::vfprintf(stream, format, arguments); });
    va_end(arguments);
    return rc;
}
