// DosWrite on write(2): interrupted and short writes go on, refusals map
// to OS/2 numbers, and the count says what was written.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "os2_services.h"
#include "sys.h"

namespace {

class Write : public ::testing::Test {
protected:
    void TearDown() override { plat::ResetSys(); }
};

TEST_F(Write, InterruptedAndShortWritesGoOn) {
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

TEST_F(Write, RefusalsMapToOs2NumbersWithWhatWasWritten) {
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

}  // namespace
