// DosKillProcess where a host is unusual: every answer pidfd_open can
// give, no descriptor to spare, no /proc, and a pid namespace whose /proc
// is its parent's; and the switch list in the same places. A thread's id
// must never end the thread's process, no number is signalled but
// through a pidfd, and no list hands out numbers that name other
// processes to the kill.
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
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_report.h"
#include "os2_services.h"
#include "suite_services.h"
#include "switchlist_reader.h"
#include "syscalls.h"
#include "two_threads.h"

namespace {

int gSignals = 0;
int gPidfdErrno = 0;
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
    plat::Sys().pidfd_send_signal = CountingPidfdSignal;
}

// ---- pidfd_open's every answer --------------------------------------------

struct PidfdRefusal {
    const char *label;
    int error;
    APIRET32 answer;  // aimed at a second thread and at the process itself
};

class PidfdRefused : public ::testing::TestWithParam<PidfdRefusal> {
protected:
    void SetUp() override {
        CountSignals();
        gPidfdErrno = GetParam().error;
        plat::Sys().pidfd_open = RefusedPidfd;
    }
};

// No pidfd, no signal: not by number either (the process lives until the
// test ends it), since the pid may be another process's by then.
TEST_P(PidfdRefused, NothingIsSignalled) {
    pid_t thread = 0;
    pid_t child = StartChildWithThread(thread);
    ASSERT_GT(child, 0);
    ASSERT_GT(thread, 0);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread)),
              GetParam().answer);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child)), GetParam().answer);
    EXPECT_EQ(gSignals, 0);
    EXPECT_EQ(EndedBy(child), SIGKILL) << "signalled without a pidfd";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PidfdRefused,
    ::testing::Values(
        // The kernel's own word on the number: no process there.
        PidfdRefusal{"ESRCH", ESRCH, ERROR_INVALID_PROCID},
        PidfdRefusal{"EINVAL", EINVAL, ERROR_INVALID_PROCID},
        PidfdRefusal{"ENOENT", ENOENT, ERROR_INVALID_PROCID},
        // No descriptor, or no memory for one, to be had just now.
        PidfdRefusal{"EMFILE", EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        PidfdRefusal{"ENFILE", ENFILE, ERROR_TOO_MANY_OPEN_FILES},
        PidfdRefusal{"ENOMEM", ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        // No pidfds in this kernel, a filter refusing them, or anything
        // else: nothing proven.
        PidfdRefusal{"ENOSYS", ENOSYS, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EPERM", EPERM, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EACCES", EACCES, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EBADF", EBADF, ERROR_NOT_SUPPORTED},
        PidfdRefusal{"EAGAIN", EAGAIN, ERROR_NOT_SUPPORTED}),
    CaseName());

// ---- Real hosts at their edges, each made in a child of its own ------------

// What the 32-bit list query hands out here: "list N" entries, or "list
// refused".
std::string ListAnswer() {
    SwitchList<SWBLOCK> list;
    if (!ReadSwitchList(list))
        return "list refused";
    SysFree(list.block);
    return "list " + std::to_string(list.count);
}

// Aims the kill at a two-thread process's second thread (through a pidfd,
// then with pidfds refused), and at the process itself with pidfds
// refused; then reports the answers, the list's answer, the signals made
// and how the process ended.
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
    const APIRET32 refused = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread));
    const APIRET32 leader = DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child));
    const int signals = gSignals;
    plat::ResetSys();
    const std::string list = ListAnswer();
    const int ended = EndedBy(child);
    Report(report, "pidfd " + std::to_string(viaPidfd) + ", refused " + std::to_string(refused) +
                       ", leader " + std::to_string(leader) + ", " + list + ", signals " +
                       std::to_string(signals) + ", ended by " + std::to_string(ended));
}

// The thread is no process (303, through its pidfd); with pidfds refused
// nothing is signalled (50); the list does not stand on a /proc that is
// missing or another namespace's.
const std::string kRefusedAll =
    "pidfd 303, refused 50, leader 50, list refused, signals 0, ended by 9";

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
    EXPECT_EQ(report, "thread 303, leader 4, signals 0, ended by 9");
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
    // its namespace's, and a list made from it would hand out numbers that
    // name other processes here.
    const std::string report = InChild([](int out) {
        if (unshare(CLONE_NEWPID) != 0) {
            Report(out, std::string("skip: no pid namespace here: ") + std::strerror(errno));
            return;
        }
        pid_t first = fork();  // pid 1 of the new namespace
        if (first == 0) {
            pid_t lister = ForkWithTheSamePidInBoth();
            if (lister == 0) {
                char self[32] = {};
                const bool same = readlink("/proc/self", self, sizeof self - 1) > 0 &&
                                  std::to_string(getpid()) == self;
                Report(out, same ? ListAnswer() : "skip: not the same pid in both");
                _exit(0);
            }
            if (lister < 0)
                Report(out, "skip: no pid the same in both namespaces can be had here");
            else
                waitpid(lister, nullptr, 0);
            _exit(0);
        }
        waitpid(first, nullptr, 0);
    });
    if (report.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << report;
    EXPECT_EQ(report, "list refused");
}

}  // namespace
