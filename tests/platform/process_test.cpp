// DosKillProcess and DosGetInfoBlocks against real processes, with the
// signalling calls replaced where a fault is needed.
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "os2_services.h"
#include "syscalls.h"
#include "two_threads.h"
#include "zombie.h"

namespace {

// Checks DosKillProcess and DosGetInfoBlocks against live children, threads and zombies. For the
// kill tests the fixture routes pidfd_send_signal through a counting wrapper, so a test can prove
// both what was answered and whether a signal was attempted at all. The same wrapper turns into a
// fault injector once an errno is set. The info block tests compare the reported ids with getpid
// and getppid, across threads started together and in children made in several ways.
int gSignalCalls = 0;
int gSignalErrno = 0;
int CountingPidfdSignal(int pidfd, int sig) {
    // Counted before the fault check, so a refused attempt counts as well. With an errno set the
    // real system call is skipped and the target is left untouched.
    ++gSignalCalls;
    if (gSignalErrno != 0) {
        errno = gSignalErrno;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0));
}

class Kill : public ::testing::Test {
protected:
    void SetUp() override {
        gSignalCalls = 0;
        gSignalErrno = 0;
        plat::Sys().pidfd_send_signal = CountingPidfdSignal;
    }
};

TEST_F(Kill, EndsTheNamedProcessWithSigterm) {
    pid_t child = StartChild();
    ASSERT_GT(child, 0);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child)), NO_ERROR);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(gSignalCalls, 1);
}

TEST_F(Kill, AThreadIsNoProcess) {
    pid_t thread = 0;
    pid_t child = StartChildWithThread(thread);
    ASSERT_GT(child, 0);
    ASSERT_GT(thread, 0);
    ASSERT_NE(thread, child);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(thread)),
              ERROR_INVALID_PROCID);
    EXPECT_EQ(gSignalCalls, 0);
    // Had the thread's id led to a signal for its process, the child would have ended by SIGTERM
    // and not by the SIGKILL expected here.
    EXPECT_EQ(EndedBy(child), SIGKILL) << "the thread's process was signalled";
}

TEST_F(Kill, AProcessThatIsGoneIsAnInvalidProcessId) {
    pid_t child = StartChild();
    ASSERT_GT(child, 0);
    ::kill(child, SIGKILL);
    // Reaping is what frees the pid. Without it the child would stay a zombie, which still takes
    // the signal, as the next test shows.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child)),
              ERROR_INVALID_PROCID);
}

TEST_F(Kill, AZombieTakesTheSignal) {
    pid_t zombie = StartZombie();
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(zombie)), NO_ERROR);
    waitpid(zombie, nullptr, 0);
}

TEST_F(Kill, GroupsAndEveryProcessAreNeverSignalled) {
    // 0 is the caller's group; values past INT_MAX are negative pid_t:
    // -1 is every process, others a process group.
    for (std::uint32_t pid : {0u, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFEu})
        EXPECT_EQ(DosKillProcess(DKP_PROCESS, pid), ERROR_INVALID_PROCID) << pid;
    EXPECT_EQ(Dos16KillProcess(DKP_PROCESS, 0), ERROR_INVALID_PROCID);
    EXPECT_EQ(gSignalCalls, 0);
}

TEST_F(Kill, RefusedSignalsMapToOs2Numbers) {
    pid_t child = StartChild();
    ASSERT_GT(child, 0);
    const auto pid = static_cast<std::uint32_t>(child);
    const struct {
        int error;
        APIRET32 answer;
    } refusals[] = {
        {EPERM, ERROR_ACCESS_DENIED},
        {EACCES, ERROR_ACCESS_DENIED},  // how SELinux and AppArmor refuse
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {ESRCH, ERROR_INVALID_PROCID},  // ended since the pidfd was opened
        {ENOSYS, ERROR_NOT_SUPPORTED},  // a filter that lets pidfd_open by
        {EINVAL, ERROR_NOT_SUPPORTED},  // not known here: nothing proven
        {EBUSY, ERROR_NOT_SUPPORTED},
    };
    // The same child serves every round, because each injected error returns before a signal is
    // really sent.
    for (const auto &r : refusals) {
        gSignalErrno = r.error;
        EXPECT_EQ(DosKillProcess(DKP_PROCESS, pid), r.answer) << std::strerror(r.error);
    }
    gSignalErrno = 0;
    // The injected error is cleared first, so only the check of the action code stands between
    // this call and a real SIGTERM. The count staying at the seven refusals shows that no eighth
    // attempt was made.
    EXPECT_EQ(DosKillProcess(0, pid), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(gSignalCalls, static_cast<int>(std::size(refusals)));
    EXPECT_EQ(EndedBy(child), SIGKILL);
}

TEST(InfoBlocks, HoldTheCallersProcessId) {
    TIB *tib = nullptr;
    PIB *pib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    ASSERT_NE(pib, nullptr);
    ASSERT_NE(tib, nullptr);
    EXPECT_EQ(pib->pib_ulpid, static_cast<std::uint32_t>(getpid()));
    EXPECT_EQ(pib->pib_ulppid, static_cast<std::uint32_t>(getppid()));
}

TEST(InfoBlocks, ThreadsAskingAtOnceEachGetTheProcess) {
    // Their first calls come together (the thread sanitizer in CI sees
    // any block they would share unguarded).
    constexpr int kThreads = 16;
    // Holds all 16 threads until the last has started, so that their first DosGetInfoBlocks calls
    // overlap.
    std::barrier start(kThreads);
    std::vector<std::uint32_t> pids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            TIB *tib = nullptr;
            PIB *pib = nullptr;
            DosGetInfoBlocks(&tib, &pib);
            // Each thread writes only its own element of a vector sized beforehand, so no lock is
            // needed; the values are read after the joins.
            pids[static_cast<std::size_t>(t)] = pib->pib_ulpid;
        });
    for (std::thread &t : threads)
        t.join();
    for (std::uint32_t pid : pids)
        EXPECT_EQ(pid, static_cast<std::uint32_t>(getpid()));
}

// Whatever way a child is made, it sees its own id and its parent's.
struct Maker {
    const char *label;
    std::function<pid_t()> make;  // 0 in the child, as fork returns
};

class InfoBlocksInChild : public ::testing::TestWithParam<Maker> {};

TEST_P(InfoBlocksInChild, SeeTheChildsOwnIds) {
    TIB *tib = nullptr;
    PIB *pib = nullptr;
    // The call in the parent matters: if the child were handed ids remembered from here, it would
    // report the parent's pid and the comparison below would fail.
    DosGetInfoBlocks(&tib, &pib);  // filled in the parent first
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = GetParam().make();
    if (child == 0) {
        DosGetInfoBlocks(&tib, &pib);
        std::uint32_t ids[2] = {pib->pib_ulpid, pib->pib_ulppid};
        // _exit ends the child without running the exit handlers and the rest of the test program
        // it inherited. Both ids travel in one write of 8 bytes, which a pipe keeps whole.
        _exit(write(fds[1], ids, sizeof ids) == sizeof ids ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    std::uint32_t ids[2] = {};
    ASSERT_EQ(read(fds[0], ids, sizeof ids), static_cast<ssize_t>(sizeof ids));
    waitpid(child, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(ids[0], static_cast<std::uint32_t>(child));
    EXPECT_EQ(ids[1], static_cast<std::uint32_t>(getpid()));
}

INSTANTIATE_TEST_SUITE_P(
    Makers, InfoBlocksInChild,
    ::testing::Values(Maker{"fork", [] { return fork(); }},
                      Maker{"_Fork (no fork handlers)", [] { return _Fork(); }},
                      Maker{"raw clone",
                            [] {
                                // With SIGCHLD as the only flag nothing is shared with the parent,
                                // and waitpid works as after fork. The null stack lets the child
                                // continue on its copy of the caller's. Going past the C library
                                // also means that no fork handler runs, so ids refreshed only by
                                // such a handler would be stale.
                                return static_cast<pid_t>(
                                    ::syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, 0));
                            }}),
    CaseName());

}  // namespace
