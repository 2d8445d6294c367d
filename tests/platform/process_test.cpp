// DosKillProcess and DosGetInfoBlocks against real processes, with kill(2)
// replaced where a fault is needed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "os2_services.h"
#include "sys.h"

namespace {

int gKillCalls = 0;
int gKillErrno = 0;
int CountingKill(pid_t pid, int sig) {
    ++gKillCalls;
    if (gKillErrno != 0) {
        errno = gKillErrno;
        return -1;
    }
    return ::kill(pid, sig);
}

class Kill : public ::testing::Test {
protected:
    void SetUp() override {
        gKillCalls = 0;
        gKillErrno = 0;
        plat::Sys().kill = CountingKill;
    }
    void TearDown() override { plat::ResetSys(); }
    static pid_t StartChild() {
        pid_t pid = fork();
        if (pid == 0) {
            pause();
            _exit(0);
        }
        return pid;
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
}

TEST_F(Kill, AProcessThatIsGoneIsAnInvalidProcessId) {
    pid_t child = StartChild();
    ASSERT_GT(child, 0);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, static_cast<std::uint32_t>(child)),
              ERROR_INVALID_PROCID);
}

TEST_F(Kill, GroupsAndEveryProcessAreNeverSignalled) {
    // 0 is the caller's group; values past INT_MAX are negative pid_t:
    // -1 is every process, others a process group.
    for (std::uint32_t pid : {0u, 0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFEu})
        EXPECT_EQ(DosKillProcess(DKP_PROCESS, pid), ERROR_INVALID_PROCID) << pid;
    EXPECT_EQ(Dos16KillProcess(DKP_PROCESS, 0), ERROR_INVALID_PROCID);
    EXPECT_EQ(gKillCalls, 0);
}

TEST_F(Kill, RefusalsMapToOs2Numbers) {
    gKillErrno = EPERM;
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 1), ERROR_ACCESS_DENIED);
    gKillErrno = ESRCH;  // the process exited between lookup and signal
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 12345), ERROR_INVALID_PROCID);
    gKillErrno = 0;
    EXPECT_EQ(DosKillProcess(0, 12345), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(gKillCalls, 2);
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

TEST(InfoBlocks, AForkedChildSeesItsOwnId) {
    TIB *tib = nullptr;
    PIB *pib = nullptr;
    DosGetInfoBlocks(&tib, &pib);  // filled in the parent first
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        DosGetInfoBlocks(&tib, &pib);
        std::uint32_t ids[2] = {pib->pib_ulpid, static_cast<std::uint32_t>(getpid())};
        _exit(write(fds[1], ids, sizeof ids) == sizeof ids ? 0 : 1);
    }
    std::uint32_t ids[2] = {};
    ASSERT_EQ(read(fds[0], ids, sizeof ids), static_cast<ssize_t>(sizeof ids));
    waitpid(child, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0], static_cast<std::uint32_t>(child));
}

}  // namespace
