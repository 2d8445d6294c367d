// The exported functions of one build on the real platform layer, with
// faults injected through its system-call table.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "captured.h"
#include "child_report.h"

#include "fail_malloc.h"
#include "invoke.h"
#include "pool_recorder.h"
#include "result_memory.h"
#include "syscalls.h"
#include "wren_profile.h"

extern "C" RexxFunctionHandler RXSETFH, RXKILLPROCESS, RXQUERYFILESYSTEM, RXTASKLIST, RXWILDCARD;
#if defined(WREN_PROFILE_32)
extern "C" RexxFunctionHandler RXADDFH;
#endif

namespace {

int gErrno = 0;

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        getrlimit(RLIMIT_NOFILE, &saved_);
        recorder::Reset();
    }
    void TearDown() override {
        recorder::noResultMemory = false;
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    struct rlimit saved_ {};
};

TEST_F(Faults, RefusedLimitCallsReportTheSystemsNumber) {
    plat::Sys().setrlimit = [](int, const struct rlimit *) {
        errno = gErrno;
        return -1;
    };
    gErrno = EPERM;
    EXPECT_EQ(Invoke(RXSETFH, {"3000"}).text, "8");
    gErrno = EINVAL;
    EXPECT_EQ(Invoke(RXSETFH, {"3000"}).text, "87");
#if defined(WREN_PROFILE_32)
    EXPECT_EQ(Invoke(RXADDFH, {"5"}).text, "0") << "a failed raise is never a stale total";
#endif
    plat::Sys().getrlimit = [](int, struct rlimit *) {
        errno = EFAULT;
        return -1;
    };
    EXPECT_EQ(Invoke(RXSETFH, {"3000"}).text, "87");
#if defined(WREN_PROFILE_32)
    EXPECT_EQ(Invoke(RXADDFH, {"0"}).text, "0");
#endif
}

TEST_F(Faults, KillRefusedOrRacingAnExit) {
    plat::Sys().pidfd_open = [](pid_t, unsigned int) { return dup(0); };
    plat::Sys().pidfd_send_signal = [](int, int) {
        errno = gErrno;
        return -1;
    };
    gErrno = EPERM;
    EXPECT_EQ(Invoke(RXKILLPROCESS, {"4242"}).text, "5");
    gErrno = ESRCH;  // the process ended between the caller's look and the signal
    EXPECT_EQ(Invoke(RXKILLPROCESS, {"4242"}).text, "303");
}

// In a pid namespace of its own, with its /proc (the kill trusts no
// other), where no stranger can be given the number of the child that
// has gone: the signal it would get is never sent to anyone else.
TEST_F(Faults, KillAProcessThatHasJustExited) {
    const std::string report = InChild([](int out) {
        if (unshare(CLONE_NEWNS | CLONE_NEWPID) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            Report(out, std::string("skip: no pid namespace of its own here: ") +
                            std::strerror(errno));
            return;
        }
        const pid_t first = fork();  // pid 1 of the new namespace
        if (first != 0) {
            waitpid(first, nullptr, 0);
            return;
        }
        if (mount("proc", "/proc", "proc", 0, nullptr) != 0) {
            Report(out, std::string("skip: no /proc of its own here: ") + std::strerror(errno));
            _exit(0);
        }
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        Report(out, Invoke(RXKILLPROCESS, {std::to_string(child)}).text);
        _exit(0);
    });
    if (report.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "303");
}

TEST_F(Faults, UnreadableProcGivesTheMessageAndNoVariables) {
    plat::Sys().open = [](const char *path, int flags) {
        if (std::string(path) == "/proc") {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags);
    };
    Captured errors(stderr);
    EXPECT_EQ(Invoke(RXTASKLIST, {}).text, "0");
    EXPECT_EQ(errors.Text(), "Error in getting switchlist\n");
    EXPECT_TRUE(recorder::sets.empty());
}

pid_t gGone = 0;
int gVanished = 0;  // the failures given
TEST_F(Faults, AProcessVanishingMidScanIsLeftOut) {
    // Process 1, the first the scan reaches: on a busy machine the 16-bit
    // list is full (780 entries) before it reaches most others.
    gGone = 1;
    gVanished = 0;
    plat::Sys().openat = [](int dir, const char *path, int flags) {
        if (std::string(path) == std::to_string(gGone) + "/cmdline") {
            ++gVanished;
            errno = ENOENT;
            return -1;
        }
        return ::openat(dir, path, flags);
    };
    EntryResult r = Invoke(RXTASKLIST, {});
    ASSERT_GT(gVanished, 0) << "the process never vanished: the scan did not reach it";
    ASSERT_FALSE(recorder::sets.empty());
    EXPECT_EQ(recorder::sets.back().second, r.text);
    for (const auto &[name, value] : recorder::sets) {
        if (name.rfind("PID.", 0) == 0 && name != "PID.0") {
            EXPECT_NE(value, std::to_string(gGone));
        }
    }
}

// Only "it has gone" may leave a process out; any other failure to read
// its entry (no descriptor left, no access) fails the whole list, and so
// does a /proc that is another pid namespace's.
TEST_F(Faults, AnEntryThatCannotBeReadFailsTheWholeList) {
    // Process 1, the first the scan reaches: on a busy machine the 16-bit
    // list is full (780 entries) before it reaches the test's parent.
    gGone = 1;
    plat::Sys().openat = [](int dir, const char *path, int flags) {
        if (std::string(path) == std::to_string(gGone) + "/cmdline") {
            errno = gErrno;
            return -1;
        }
        return ::openat(dir, path, flags);
    };
    for (int error : {EMFILE, ENFILE, EACCES, ENOMEM, EIO}) {
        gErrno = error;
        recorder::Reset();
        Captured errors(stderr);
        EXPECT_EQ(Invoke(RXTASKLIST, {}).text, "0") << std::strerror(error);
        EXPECT_EQ(errors.Text(), "Error in getting switchlist\n") << std::strerror(error);
        EXPECT_TRUE(recorder::sets.empty()) << std::strerror(error);
    }
}

TEST_F(Faults, AProcOfAnotherPidNamespaceIsRefused) {
    // Its "self" names this process in two namespaces: /proc's, and ours.
    plat::Sys().open = [](const char *path, int flags) {
        if (std::string(path) != "/proc/self/status")
            return ::open(path, flags);
        const std::string status = "Name:\trexx\nPid:\t" + std::to_string(getpid()) +
                                   "\nNSpid:\t" + std::to_string(getpid()) + "\t1\n";
        int ends[2];
        if (pipe(ends) != 0 || write(ends[1], status.data(), status.size()) < 0)
            return -1;
        close(ends[1]);
        return ends[0];
    };
    Captured errors(stderr);
    EXPECT_EQ(Invoke(RXTASKLIST, {}).text, "0");
    EXPECT_EQ(errors.Text(), "Error in getting switchlist\n");
    EXPECT_TRUE(recorder::sets.empty());
}

TEST_F(Faults, NoBlockForTheListSetsNothing) {
    // Neither the block the hint sizes nor one sized from the pid
    // directories.
    FailMallocAt(-1);
    fake::S().failAllocAfter = 0;
    Captured errors(stderr);
    EXPECT_EQ(Invoke(RXTASKLIST, {}).text, "0");
    EXPECT_EQ(errors.Text(), "Error in getting switchlist\n");
    EXPECT_TRUE(recorder::sets.empty());
}

TEST_F(Faults, LongWildcardArgumentWithoutHeap) {
    FailMallocAt(0);
    EntryResult r = Invoke(RXWILDCARD, {std::string(1000, 'n'), "x"});
    EXPECT_EQ(r.ret, 0u);
    EXPECT_EQ(r.text, "");
}

TEST_F(Faults, NoInterpreterMemoryForASmallResultBufferGivesTheEmptyString) {
    // A result buffer too small for the longest result is replaced by the
    // interpreter's memory; when there is none, the result is empty and
    // nothing is written into the small buffer.
    EntryResult fresh = Invoke(RXWILDCARD, {"readme.txt", "*.bak"}, 8);
    EXPECT_EQ(fresh.text, "readme.bak");
    EXPECT_TRUE(fresh.guardIntact);
    recorder::noResultMemory = true;
    for (RexxFunctionHandler *entry : {RXWILDCARD, RXSETFH, RXQUERYFILESYSTEM}) {
        EntryResult r = Invoke(entry, {"readme.txt", "*.bak"}, 8);
        EXPECT_EQ(r.length, 0u);
        EXPECT_TRUE(r.guardIntact);
    }
}

TEST_F(Faults, MissingMountTableGivesTheEmptyString) {
    // No mount table, neither ours nor pid 1's, and no statfs answer.
    plat::Sys().open = [](const char *path, int flags) {
        if (std::string(path).ends_with("/mountinfo")) {
            errno = ENOENT;
            return -1;
        }
        return ::open(path, flags);
    };
    plat::Sys().statfs = [](const char *, struct statfs *) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(Invoke(RXQUERYFILESYSTEM, {"C:"}).text, "");
    plat::ResetSys();
    EXPECT_NE(Invoke(RXQUERYFILESYSTEM, {"C:"}).text, "");
}

}  // namespace
