// DosKillProcess where a host is unusual: every answer pidfd_open can
// give, no descriptor to spare, no /proc, and a pid namespace whose /proc
// is its parent's. A thread's id must never end the thread's process, and
// where nothing can be proven nothing is signalled.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_report.h"
#include "os2_services.h"
#include "sys.h"
#include "two_threads.h"

namespace {

int gSignals = 0;  // kill and pidfd_send_signal alike
int gPidfdErrno = 0;
int CountingKill(pid_t pid, int sig) {
    ++gSignals;
    return ::kill(pid, sig);
}
int CountingPidfdSignal(int pidfd, int sig) {
    ++gSignals;
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}
int RefusedPidfd(pid_t, unsigned int) {
    errno = gPidfdErrno;
    return -1;
}

void CountSignals() {
    gSignals = 0;
    plat::Sys().kill = CountingKill;
    plat::Sys().pidfd_send_signal = CountingPidfdSignal;
}

// ---- pidfd_open's every answer --------------------------------------------

struct PidfdRefusal {
    const char *label;
    int error;
    APIRET32 forThread;  // aimed at a second thread
    APIRET32 forLeader;  // aimed at the process itself
};

class PidfdRefused : public ::testing::TestWithParam<PidfdRefusal> {
protected:
    void SetUp() override {
        CountSignals();
        gPidfdErrno = GetParam().error;
        plat::Sys().pidfd_open = RefusedPidfd;
    }
    void TearDown() override { plat::ResetSys(); }
};

TEST_P(PidfdRefused, SignalsOnlyAProcessProvenSo) {
    pid_t thread = 0;
    pid_t child = StartChildWithThread(thread);
    ASSERT_GT(child, 0);
    ASSERT_GT(thread, 0);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread)),
              GetParam().forThread);
    EXPECT_EQ(gSignals, 0) << "a thread's id was signalled";
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child)),
              GetParam().forLeader);
    if (GetParam().forLeader == NO_ERROR) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        EXPECT_EQ(gSignals, 1);
    } else {
        EXPECT_EQ(gSignals, 0);
        EXPECT_EQ(EndedBy(child), SIGKILL) << "signalled without proof";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PidfdRefused,
    ::testing::Values(
        // The kernel's own word on the number: no process there.
        PidfdRefusal{"ESRCH", ESRCH, ERROR_INVALID_PROCID, ERROR_INVALID_PROCID},
        PidfdRefusal{"EINVAL", EINVAL, ERROR_INVALID_PROCID, ERROR_INVALID_PROCID},
        PidfdRefusal{"ENOENT", ENOENT, ERROR_INVALID_PROCID, ERROR_INVALID_PROCID},
        // No pidfd to be had: /proc tells a thread from a process.
        PidfdRefusal{"ENOSYS", ENOSYS, ERROR_INVALID_PROCID, NO_ERROR},
        PidfdRefusal{"EMFILE", EMFILE, ERROR_INVALID_PROCID, NO_ERROR},
        PidfdRefusal{"ENFILE", ENFILE, ERROR_INVALID_PROCID, NO_ERROR},
        PidfdRefusal{"ENOMEM", ENOMEM, ERROR_INVALID_PROCID, NO_ERROR},
        // Anything else proves nothing.
        PidfdRefusal{"EPERM", EPERM, ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EACCES", EACCES, ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EBADF", EBADF, ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EAGAIN", EAGAIN, ERROR_NOT_SUPPORTED, ERROR_NOT_SUPPORTED}),
    CaseName());

// A task's status file that reads empty proves nothing, whatever errno a
// call before left behind: refused as unprovable, not as no process.
int EmptyTaskStatus(const char *path, int flags) {
    if (std::strcmp(path, "/proc/self/status") == 0 || std::strstr(path, "/status") == nullptr)
        return ::open(path, flags);
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    close(ends[1]);
    errno = ENOENT;  // left over, as a failed call before would leave it
    return ends[0];
}

TEST(KillByNumber, AnEmptyStatusIsNoProof) {
    pid_t thread = 0;
    pid_t child = StartChildWithThread(thread);
    ASSERT_GT(child, 0);
    CountSignals();
    gPidfdErrno = ENOSYS;
    plat::Sys().pidfd_open = RefusedPidfd;
    plat::Sys().open = EmptyTaskStatus;
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child)), ERROR_NOT_SUPPORTED);
    EXPECT_EQ(gSignals, 0);
    plat::ResetSys();
    EXPECT_EQ(EndedBy(child), SIGKILL);
}

// ---- Real hosts at their edges, each made in a child of its own ------------

// Runs body in a forked child (which may change its namespaces and limits
// freely) and returns what it wrote to the descriptor it is given.
std::string InChild(const std::function<void(int report)> &body) {
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        body(ends[1]);
        _exit(0);
    }
    return ReadChildReport(ends, child);
}

void Report(int fd, const std::string &text) {
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(1);
}

// Aims the kill at a two-thread process's second thread (through a pidfd,
// then with no pidfd to be had), and at the process itself with no pidfd,
// then reports the answers, the signals made and how the process ended.
void AimAtASecondThread(int report) {
    pid_t thread = 0;
    pid_t child = StartChildWithThread(thread);
    if (child <= 0 || thread <= 0) {
        Report(report, "no two-thread process");
        return;
    }
    CountSignals();
    const APIRET32 viaPidfd = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread));
    gPidfdErrno = ENOSYS;
    plat::Sys().pidfd_open = RefusedPidfd;
    const APIRET32 byNumber = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread));
    const APIRET32 leader = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child));
    const int signals = gSignals;
    const int ended = EndedBy(child);
    Report(report, "pidfd " + std::to_string(viaPidfd) + ", by number " +
                       std::to_string(byNumber) + ", leader " + std::to_string(leader) +
                       ", signals " + std::to_string(signals) + ", ended by " +
                       std::to_string(ended));
}

// Nothing can be checked, so nothing is signalled: 303 where the kernel
// said through pidfd_open that the number is no process, 50 elsewhere.
const std::string kRefusedAll = "pidfd 303, by number 50, leader 50, signals 0, ended by 9";

TEST(KillAtTheEdge, NoDescriptorToSpare) {
    const std::string report = InChild([](int out) {
        pid_t thread = 0;
        pid_t child = StartChildWithThread(thread);
        CountSignals();
        // Every descriptor in use: pidfd_open and any open of /proc fail
        // with EMFILE.
        struct rlimit limit {};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &limit);
        while (dup(0) >= 0) {
        }
        const APIRET32 forThread = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread));
        const APIRET32 forLeader = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child));
        const int signals = gSignals;
        Report(out, "thread " + std::to_string(forThread) + ", leader " +
                        std::to_string(forLeader) + ", signals " + std::to_string(signals) +
                        ", ended by " + std::to_string(EndedBy(child)));
    });
    EXPECT_EQ(report, "thread 303, leader 50, signals 0, ended by 9");
}

TEST(KillAtTheEdge, NoProcMounted) {
    const std::string report = InChild([](int out) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            Report(out, std::string("skip: no private mount namespace here: ") +
                            std::strerror(errno));
            return;
        }
        while (umount2("/proc", MNT_DETACH) == 0) {
        }
        if (access("/proc/self", F_OK) == 0) {
            Report(out, "skip: /proc cannot be unmounted here");
            return;
        }
        AimAtASecondThread(out);
    });
    if (report.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, kRefusedAll);
}

TEST(KillAtTheEdge, PidNamespaceWithItsParentsProc) {
    // unshare -p -f without --mount-proc: the numbers in /proc are those
    // of the parent namespace, where they name other processes.
    const std::string report = InChild([](int out) {
        if (unshare(CLONE_NEWPID) != 0) {
            Report(out, std::string("skip: no pid namespace here: ") + std::strerror(errno));
            return;
        }
        pid_t first = fork();  // pid 1 of the new namespace
        if (first == 0) {
            AimAtASecondThread(out);
            _exit(0);
        }
        waitpid(first, nullptr, 0);
    });
    if (report.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, kRefusedAll);
}

// clone3's arguments up to set_tid (linux/sched.h, kept out for its clash
// with sched.h).
struct CloneArgs {
    std::uint64_t flags, pidfd, childTid, parentTid, exitSignal, stack, stackSize, tls, setTid,
        setTidSize;
};

// A child whose pid is the same number in this pid namespace and in its
// parent, from the top of the pid range down; -1 when none can be made.
pid_t ForkWithTheSamePidInBoth() {
    for (pid_t n = 32767; n > 32000; --n) {
        pid_t tids[2] = {n, n};
        CloneArgs args{};
        args.exitSignal = SIGCHLD;
        args.setTid = reinterpret_cast<std::uintptr_t>(tids);
        args.setTidSize = 2;
        const long pid = ::syscall(SYS_clone3, &args, sizeof args);
        if (pid >= 0)
            return static_cast<pid_t>(pid);
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

TEST(KillAtTheEdge, PidNamespaceWithItsParentsProcAndOurPidTheSameInBoth) {
    // The parent's /proc shows "self" as the caller's pid there, which may
    // be the very number it has in its own namespace: /proc is still not
    // its namespace's. A second thread whose id is, in the parent's
    // numbering, a process must not be taken for one.
    const std::string report = InChild([](int out) {
        const pid_t outside = getpid();  // a process in the parent's /proc
        if (unshare(CLONE_NEWPID) != 0) {
            Report(out, std::string("skip: no pid namespace here: ") + std::strerror(errno));
            return;
        }
        pid_t first = fork();  // pid 1 of the new namespace
        if (first == 0) {
            // The next two ids of this namespace: the child, then its
            // second thread, which gets the number `outside` has there.
            FILE *last = std::fopen("/proc/sys/kernel/ns_last_pid", "w");
            if (last == nullptr || std::fprintf(last, "%d", outside - 2) < 0 ||
                std::fclose(last) != 0) {
                Report(out, "skip: the namespace's next pid cannot be chosen here");
                _exit(0);
            }
            pid_t thread = 0;
            pid_t child = StartChildWithThread(thread);
            if (child <= 0 || thread != outside) {
                Report(out, "skip: the second thread did not get the id chosen");
                EndedBy(child);
                _exit(0);
            }
            pid_t aimer = ForkWithTheSamePidInBoth();
            if (aimer == 0) {
                CountSignals();
                gPidfdErrno = ENOSYS;
                plat::Sys().pidfd_open = RefusedPidfd;
                const APIRET32 rc = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread));
                Report(out, "by number " + std::to_string(rc) + ", signals " +
                                std::to_string(gSignals));
                _exit(0);
            }
            if (aimer < 0) {
                Report(out, "skip: no pid the same in both namespaces can be had here");
                EndedBy(child);
                _exit(0);
            }
            waitpid(aimer, nullptr, 0);
            Report(out, ", ended by " + std::to_string(EndedBy(child)));
            _exit(0);
        }
        waitpid(first, nullptr, 0);
    });
    if (report.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "by number 50, signals 0, ended by 9");
}

}  // namespace
