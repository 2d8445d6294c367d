// DosSetMaxFH and DosSetRelMaxFH on the real RLIMIT_NOFILE, with faults
// injected through the system-call table.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "os2_services.h"
#include "syscalls.h"

namespace {

class HandleLimit : public ::testing::Test {
protected:
    void SetUp() override { getrlimit(RLIMIT_NOFILE, &saved_); }
    void TearDown() override { setrlimit(RLIMIT_NOFILE, &saved_); }
    static rlim_t Soft() {
        struct rlimit l {};
        getrlimit(RLIMIT_NOFILE, &l);
        return l.rlim_cur;
    }
    struct rlimit saved_ {};
};

// The highest descriptor open in this process (the test inherits some).
int HighestFd() {
    int highest = 2;
    for (int fd = 0; fd < 65536; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            highest = fd;
    return highest;
}

int gFailErrno = 0;
int FailingSetrlimit(int, const struct rlimit *) {
    errno = gFailErrno;
    return -1;
}

TEST_F(HandleLimit, SetsTheSoftLimit) {
    // Lower first, to a value above every descriptor the test has open.
    std::uint32_t wanted = static_cast<std::uint32_t>(HighestFd()) + 64;
    ASSERT_LE(wanted, saved_.rlim_max);
    EXPECT_EQ(DosSetMaxFH(wanted), NO_ERROR);
    EXPECT_EQ(Soft(), wanted);
    EXPECT_EQ(Dos16SetMaxFH(static_cast<std::uint16_t>(wanted + 1)), NO_ERROR);
    EXPECT_EQ(Soft(), wanted + 1);
}

TEST_F(HandleLimit, NeverStrandsAnOpenDescriptor) {
    int high = fcntl(0, F_DUPFD, HighestFd() + 100);
    ASSERT_GT(high, 100);
    rlim_t before = Soft();
    EXPECT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(high)), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Soft(), before);
    EXPECT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(high) + 1), NO_ERROR);

    // Without /proc the descriptor is still found.
    plat::Sys().open = [](const char *path, int flags) {
        if (std::strcmp(path, "/proc/self/fd") == 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags);
    };
    EXPECT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(high)), ERROR_INVALID_PARAMETER);
    close(high);

    // The probe itself goes through the table: a descriptor it reports
    // open is kept from being stranded like a real one.
    static int gReported;
    gReported = HighestFd() + 50;
    plat::Sys().fcntl = [](int fd, int) { return fd == gReported ? 0 : -1; };
    EXPECT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(gReported)), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(gReported) + 1), NO_ERROR);
}

// A read of /proc/self/fd that fails part-way has listed only some of the
// descriptors: the probe is asked instead, and finds the highest.
int gListingReads = 0;
TEST_F(HandleLimit, AListingThatFailsPartWayIsNotTaken) {
    const int high = fcntl(0, F_DUPFD, HighestFd() + 100);
    ASSERT_GT(high, 100);
    gListingReads = 0;
    plat::Sys().getdents64 = [](int fd, void *buffer, std::size_t size) -> ssize_t {
        if (gListingReads++ > 0) {
            errno = EIO;
            return -1;
        }
        // A first read of a few entries ("." and ".."), then the failure.
        return ::getdents64(fd, buffer, std::min<std::size_t>(size, 64));
    };
    EXPECT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(high)), ERROR_INVALID_PARAMETER);
    EXPECT_GE(gListingReads, 2) << "the listing was not read past its first block";
    close(high);
}

TEST_F(HandleLimit, MoreThanTheProcessMayHave) {
    // fs.nr_open bounds every process, privileged or not. From 2^31 up
    // a count is negative as a 32-bit long (i386).
    EXPECT_EQ(DosSetMaxFH(0x80000000u), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(DosSetMaxFH(0xFFFFFFFFu), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(Soft(), saved_.rlim_cur);
}

TEST_F(HandleLimit, RefusedSetrlimitMapsToOs2Numbers) {
    plat::Sys().setrlimit = FailingSetrlimit;
    gFailErrno = EPERM;
    EXPECT_EQ(DosSetMaxFH(300), ERROR_NOT_ENOUGH_MEMORY);
    gFailErrno = EINVAL;
    EXPECT_EQ(DosSetMaxFH(300), ERROR_INVALID_PARAMETER);
    plat::Sys().getrlimit = [](int, struct rlimit *) { return -1; };
    EXPECT_EQ(DosSetMaxFH(300), ERROR_INVALID_PARAMETER);
}

TEST_F(HandleLimit, RelativeRaiseReportsTheNewTotal) {
    std::int32_t zero = 0;
    std::uint32_t total = 1;
    EXPECT_EQ(DosSetRelMaxFH(&zero, &total), NO_ERROR);
    EXPECT_EQ(total, Soft());
    EXPECT_EQ(Soft(), saved_.rlim_cur);

    ASSERT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(saved_.rlim_max) - 10), NO_ERROR);
    std::int32_t five = 5;
    EXPECT_EQ(DosSetRelMaxFH(&five, &total), NO_ERROR);
    EXPECT_EQ(total, saved_.rlim_max - 5);
    EXPECT_EQ(Soft(), total);
}

TEST_F(HandleLimit, ZeroChangesNothingEvenBelowAnOpenDescriptor) {
    // A soft limit below an open descriptor (lowered past it by someone
    // else): 0 reports the limit and leaves it.
    const auto soft = static_cast<rlim_t>(HighestFd()) + 10;
    int high = fcntl(0, F_DUPFD, static_cast<int>(soft) + 100);
    ASSERT_GT(high, static_cast<int>(soft));
    struct rlimit low = saved_;
    low.rlim_cur = soft;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::int32_t zero = 0;
    std::uint32_t total = 0;
    EXPECT_EQ(DosSetRelMaxFH(&zero, &total), NO_ERROR);
    EXPECT_EQ(total, soft);
    EXPECT_EQ(Soft(), soft);
    close(high);
    std::int32_t five = 5;
    EXPECT_EQ(DosSetRelMaxFH(&five, &total), NO_ERROR);
    EXPECT_EQ(total, soft + 5);
}

TEST_F(HandleLimit, RelativeChangesFromManyThreadsAllCount) {
    constexpr int kThreads = 8, kEach = 1000;
    ASSERT_EQ(DosSetMaxFH(static_cast<std::uint32_t>(HighestFd()) + 16), NO_ERROR);
    const rlim_t before = Soft();
    if (before + kThreads * kEach > saved_.rlim_max)
        GTEST_SKIP() << "the hard handle limit leaves no room for " << kThreads * kEach;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kEach; ++i) {
                std::int32_t one = 1;
                std::uint32_t total = 0;
                DosSetRelMaxFH(&one, &total);
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(Soft(), before + kThreads * kEach);
}

TEST_F(HandleLimit, RelativeRaiseStopsAtTheHardLimitWhenNotPrivileged) {
    // Raising the hard limit is refused (an unprivileged process): the soft
    // limit stops at the hard one and that is the total.
    plat::Sys().setrlimit = [](int r, const struct rlimit *l) {
        struct rlimit hard {};
        getrlimit(RLIMIT_NOFILE, &hard);
        if (l->rlim_max > hard.rlim_max) {
            errno = EPERM;
            return -1;
        }
        return setrlimit(r, l);
    };
    std::int32_t many = 1 << 20;
    std::uint32_t total = 0;
    EXPECT_EQ(DosSetRelMaxFH(&many, &total), NO_ERROR);
    EXPECT_EQ(total, saved_.rlim_max);
    EXPECT_EQ(Soft(), saved_.rlim_max);
}

TEST_F(HandleLimit, RelativeFailureStillSetsTheTotal) {
    plat::Sys().setrlimit = FailingSetrlimit;
    gFailErrno = EINVAL;
    std::int32_t one = 1;
    std::uint32_t total = 0;
    EXPECT_EQ(DosSetRelMaxFH(&one, &total), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(total, saved_.rlim_cur);
    plat::Sys().getrlimit = [](int, struct rlimit *) { return -1; };
    total = 99;
    EXPECT_NE(DosSetRelMaxFH(&one, &total), NO_ERROR);
    EXPECT_EQ(total, 0u);
}

}  // namespace
