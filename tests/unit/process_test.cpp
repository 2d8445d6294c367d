// RXKILLPROCESS and WRENTEST against the fake services.
#include <gtest/gtest.h>
#include <stdio_ext.h>

#include <cstdio>

#include "captured.h"
#include "case_name.h"

#include "fake_os2.h"
#include "invoke.h"
#include "wren_profile.h"

// Checks two REXX entry points by calling them through Invoke and looking at the result text and
// at the calls the fake services recorded. The kill cases run from one table that holds an
// expected pid for the 16-bit and for the 32-bit profile, and the build picks the column and the
// service name. The fake's rc and pid are set before the call, because they decide what the entry
// point sees. WRENTEST is covered in the 32-bit profile only.
extern "C" RexxFunctionHandler RXKILLPROCESS;
#if defined(WREN_PROFILE_32)
extern "C" RexxFunctionHandler WRENTEST;
#endif

namespace {

constexpr const char *kKill = wren::kIs16 ? "Dos16KillProcess" : "DosKillProcess";
// Cannot be mistaken for an expected pid: the table's pids are 64-bit and run from 0 to
// 4294967295, so even the "-1" argument is expected as 4294967295.
constexpr std::int64_t kNoCall = -1;

struct KillCase {
    const char *label;
    std::vector<Arg> args;
    std::int64_t pid16;  // pid reaching the service, or kNoCall
    std::int64_t pid32;
    const char *rejected;  // result when no call is made
};

class Kill : public ::testing::TestWithParam<KillCase> {};

TEST_P(Kill, NamesOneProcessOrNone) {
    const KillCase &c = GetParam();
    EntryResult r = Invoke(RXKILLPROCESS, c.args);
    std::int64_t pid = wren::kIs16 ? c.pid16 : c.pid32;
    EXPECT_EQ(r.ret, 0u);
    if (pid == kNoCall) {
        EXPECT_TRUE(fake::S().calls.empty()) << c.label;
        EXPECT_EQ(r.text, c.rejected) << c.label;
        return;
    }
    // Stops the test unless exactly one call was recorded, since the lines below index calls[0].
    ASSERT_EQ(fake::S().calls.size(), 1u) << c.label;
    EXPECT_EQ(fake::S().calls[0].service, kKill);
    EXPECT_EQ(fake::S().calls[0].args[0], 1) << "action: this process only";
    EXPECT_EQ(fake::S().calls[0].args[1], pid) << c.label;
    EXPECT_EQ(r.text, "0");
}

// 65538 is 65536 + 2, so cutting it to 16 bits would name process 2; the 16-bit profile must
// answer 303 without a call. 4294967301 is 4294967296 + 5 and must become 4294967295 in the 32-bit
// profile, not wrap to 5. Text without digits still makes a call, for pid 0, while an empty,
// omitted or extra argument makes none.
INSTANTIATE_TEST_SUITE_P(
    Cases, Kill,
    ::testing::Values(
        KillCase{"plain", {"1234"}, 1234, 1234, ""},
        KillCase{"no digits asks for process 0", {"abc"}, 0, 0, ""},
        KillCase{"largest 16 bit", {"65535"}, 65535, 65535, ""},
        KillCase{"16 bits exceeded", {"65536"}, kNoCall, 65536, "303"},
        KillCase{"would narrow onto a small pid", {"65538"}, kNoCall, 65538, "303"},
        KillCase{"minus one", {"-1"}, kNoCall, 4294967295LL, "303"},
        KillCase{"32 bits exceeded saturates", {"4294967301"}, kNoCall, 4294967295LL, "303"},
        KillCase{"empty", {""}, kNoCall, kNoCall, "13"},
        KillCase{"omitted", {std::nullopt}, kNoCall, kNoCall, "13"},
        KillCase{"none", {}, kNoCall, kNoCall, "13"},
        KillCase{"two", {"1", "2"}, kNoCall, kNoCall, "13"}),
    CaseName());

TEST(KillResult, ReportsTheSystemsNumber) {
    fake::S().rc = ERROR_INVALID_PROCID;
    // 77 and 1 fit both profiles, so the number comes from the service's rc and not from the range
    // check that also answers 303.
    EXPECT_EQ(Invoke(RXKILLPROCESS, {"77"}).text, "303");
    fake::S().rc = ERROR_ACCESS_DENIED;
    EXPECT_EQ(Invoke(RXKILLPROCESS, {"1"}).text, "5");
}

#if defined(WREN_PROFILE_32)
TEST(WrenTest, ReportsTheCallersPidWhateverTheArguments) {
    fake::S().pid = 31337;
    EXPECT_EQ(Invoke(WRENTEST, {}).text, "31337");
    EntryResult r = Invoke(WRENTEST, {"a", std::nullopt, ""});
    EXPECT_EQ(r.ret, 0u);
    EXPECT_EQ(r.text, "31337");
}

TEST(WrenTest, AFailedQueryIsReportedAndWrittenAtOnce) {
    fake::S().rc = ERROR_INVALID_PARAMETER;
    Captured output(stdout);
    EntryResult r = Invoke(WRENTEST, {});
    // Looked at straight after the call and before the captured text is read: bytes still pending
    // in stdio's buffer would mean the message had not been written yet.
    EXPECT_EQ(__fpending(stdout), 0u) << "left for an unheld write by whoever flushes next";
    EXPECT_EQ(output.Text(), "DosGetInfoBlocks error: return code = 87");
    EXPECT_EQ(r.text, "0");
}

#endif

}  // namespace
