// DosWrite on write(2): interrupted and short writes go on, refusals map
// to OS/2 numbers, and the count says what was written.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_report.h"
#include "os2_services.h"
#include "suite_services.h"
#include "syscalls.h"

namespace {

TEST(Write, InterruptedAndShortWritesGoOn) {
    static int calls;
    calls = 0;
    plat::Sys().write = [](int fd, const void *buffer, std::size_t n) -> ssize_t {
        if (calls++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, buffer, n < 3 ? n : 3);
    };
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "ten bytes!";
    std::uint32_t actual = 0;
    EXPECT_EQ(DosWrite(static_cast<std::uint32_t>(ends[1]), text.data(), 10, &actual), NO_ERROR);
    EXPECT_EQ(actual, 10u);
    char back[16] = {};
    EXPECT_EQ(read(ends[0], back, sizeof back), 10);
    EXPECT_EQ(std::string(back), text);
    close(ends[0]);
    close(ends[1]);
}

TEST(Write, RefusalsMapToOs2NumbersWithWhatWasWritten) {
    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    std::uint32_t actual = 99;
    EXPECT_EQ(DosWrite(static_cast<std::uint32_t>(full), "x", 1, &actual), ERROR_DISK_FULL);
    EXPECT_EQ(actual, 0u);
    close(full);
    EXPECT_EQ(DosWrite(static_cast<std::uint32_t>(full), "x", 1, &actual), ERROR_INVALID_HANDLE);

    // Four bytes taken, then the reader is gone.
    static int calls;
    calls = 0;
    plat::Sys().write = [](int, const void *, std::size_t n) -> ssize_t {
        if (calls++ == 0)
            return static_cast<ssize_t>(n < 4 ? n : 4);
        errno = EPIPE;
        return -1;
    };
    EXPECT_EQ(DosWrite(1, "0123456789", 10, &actual), ERROR_BROKEN_PIPE);
    EXPECT_EQ(actual, 4u);
    EXPECT_EQ(DosWrite(1, nullptr, 3, &actual), ERROR_INVALID_PARAMETER);
}

// A write to a pipe whose reader has gone raises SIGPIPE, one past the
// file-size limit SIGXFSZ, and either ends the process by default: the
// interpreter that called the library. The write reports instead; the
// signal it raised is not left pending, the mask and the disposition are
// as they were, and a signal pending before stays pending.
struct SignallingWrite {
    const char *label;
    int signal;
    APIRET32 expected;
};

class WriteSignal : public ::testing::TestWithParam<SignallingWrite> {};

// Makes a descriptor whose next write raises the signal.
int DescriptorRaising(int signal) {
    if (signal == SIGPIPE) {
        int ends[2];
        if (pipe(ends) != 0)
            return -1;
        close(ends[0]);
        return ends[1];
    }
    struct rlimit limit = {4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return -1;
    char name[] = "/tmp/write-fsize-XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    return fd;
}

std::string SignalState(int signal) {
    sigset_t mask, pending;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    sigpending(&pending);
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return std::string("blocked ") + (sigismember(&mask, signal) ? "yes" : "no") + ", pending " +
           (sigismember(&pending, signal) ? "yes" : "no") + ", default " +
           (action.sa_handler == SIG_DFL ? "yes" : "no");
}

TEST_P(WriteSignal, IsReportedAndLeavesTheHostAlive) {
    const int signal = GetParam().signal;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const int fd = DescriptorRaising(signal);
        std::uint32_t actual = 99;
        const APIRET32 rc = DosWrite(static_cast<std::uint32_t>(fd), "0123456789", 10, &actual);
        std::string report = "rc " + std::to_string(rc) + ", " + SignalState(signal);
        // Blocked by the caller and already pending: both stay so.
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_BLOCK, &one, nullptr);
        raise(signal);
        DosWrite(static_cast<std::uint32_t>(fd), "0123456789", 10, &actual);
        report += "; then " + SignalState(signal);
        _exit(write(ends[1], report.data(), report.size()) > 0 ? 0 : 1);
    }
    const std::string report = ReadChildReport(ends, child);
    EXPECT_EQ(report, "rc " + std::to_string(GetParam().expected) +
                          ", blocked no, pending no, default yes; then blocked yes, pending yes, "
                          "default yes");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, WriteSignal,
    ::testing::Values(SignallingWrite{"a reader gone", SIGPIPE, ERROR_BROKEN_PIPE},
                      SignallingWrite{"past the file size limit", SIGXFSZ, ERROR_DISK_FULL}),
    CaseName());

// The stream calls that write hold the same signals: ten bytes waiting in
// a stream's buffer go out in its fflush or fclose, or straight from an
// fprintf to an unbuffered one, into a descriptor whose next write raises
// the signal.
struct StreamCall {
    const char *label;
    int signal;
    int (*call)(FILE *stream);
};

int FlushTen(FILE *stream) {
    std::fputs("0123456789", stream);
    return SysFlushStream(stream) == 0 ? 0 : -1;
}
int CloseTen(FILE *stream) {
    std::fputs("0123456789", stream);
    return SysCloseStream(stream) == 0 ? 0 : -1;
}
int PrintTen(FILE *stream) {
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return SysPrintStream(stream, "%s", "0123456789") == 10 ? 0 : -1;
}

class StreamSignal : public ::testing::TestWithParam<StreamCall> {};

TEST_P(StreamSignal, FailsTheCallAndLeavesTheHostAlive) {
    const StreamCall &c = GetParam();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        FILE *stream = fdopen(DescriptorRaising(c.signal), "w");
        const int rc = stream != nullptr ? c.call(stream) : 1;
        const int error = errno;
        std::string report = "rc " + std::to_string(rc) + ", errno " +
                             (error == EPIPE ? "EPIPE" : error == EFBIG ? "EFBIG" : "other") +
                             ", " + SignalState(c.signal);
        _exit(write(ends[1], report.data(), report.size()) > 0 ? 0 : 1);
    }
    const std::string report = ReadChildReport(ends, child);
    EXPECT_EQ(report, std::string("rc -1, errno ") + (c.signal == SIGPIPE ? "EPIPE" : "EFBIG") +
                          ", blocked no, pending no, default yes");
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StreamSignal,
    ::testing::Values(StreamCall{"flush to a reader gone", SIGPIPE, FlushTen},
                      StreamCall{"flush past the file size limit", SIGXFSZ, FlushTen},
                      StreamCall{"close to a reader gone", SIGPIPE, CloseTen},
                      StreamCall{"close past the file size limit", SIGXFSZ, CloseTen},
                      StreamCall{"print to a reader gone", SIGPIPE, PrintTen},
                      StreamCall{"print past the file size limit", SIGXFSZ, PrintTen}),
    CaseName());

// A signal someone else sent while the library wrote is not the write's
// to take: it acts as it would have without the hold, here ending the
// process by default. Past the file system's largest size a write fails
// with EFBIG and raises nothing of its own; a reader gone raises SIGPIPE
// at the thread while another process's SIGPIPE waits for the process.
struct ForeignSignal {
    const char *label;
    int signal;
    void (*send)(int signal);  // called inside the write, before it fails
    bool kernelRaisesToo;      // the write goes to a pipe without reader
};

void KillFromAnotherProcess(int signal) {
    const pid_t target = getpid();
    const pid_t sender = fork();
    if (sender == 0)
        _exit(kill(target, signal) == 0 ? 0 : 1);
    waitpid(sender, nullptr, 0);
}

void TgkillFromAnotherProcess(int signal) {
    const pid_t target = getpid();
    const pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
    const pid_t sender = fork();
    if (sender == 0)
        _exit(syscall(SYS_tgkill, target, thread, signal) == 0 ? 0 : 1);
    waitpid(sender, nullptr, 0);
}

void QueueFromThisProcess(int signal) { sigqueue(getpid(), signal, sigval{}); }

int gForeignSignal;
void (*gSendForeign)(int);

ssize_t TooLargeForTheFileSystem(int, const void *, std::size_t) {
    gSendForeign(gForeignSignal);
    errno = EFBIG;
    return -1;
}
ssize_t ToAReaderGone(int fd, const void *buffer, std::size_t n) {
    gSendForeign(gForeignSignal);
    return ::write(fd, buffer, n);
}

class WriteForeignSignal : public ::testing::TestWithParam<ForeignSignal> {};

TEST_P(WriteForeignSignal, IsNotSwallowed) {
    const ForeignSignal &c = GetParam();
    pid_t child = fork();
    if (child == 0) {
        int ends[2];
        if (pipe(ends) != 0)
            _exit(2);
        close(ends[0]);
        gForeignSignal = c.signal;
        gSendForeign = c.send;
        plat::Sys().write = c.kernelRaisesToo ? ToAReaderGone : TooLargeForTheFileSystem;
        std::uint32_t actual = 0;
        DosWrite(static_cast<std::uint32_t>(ends[1]), "0123456789", 10, &actual);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the process lived on, exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, WriteForeignSignal,
    ::testing::Values(
        ForeignSignal{"kill past the largest file", SIGXFSZ, KillFromAnotherProcess, false},
        ForeignSignal{"tgkill past the largest file", SIGXFSZ, TgkillFromAnotherProcess, false},
        ForeignSignal{"sigqueue past the largest file", SIGXFSZ, QueueFromThisProcess, false},
        ForeignSignal{"kill beside a reader gone", SIGPIPE, KillFromAnotherProcess, true}),
    CaseName());

}  // namespace
