// RXSETFH and RXADDFH against the fake services: which values reach
// DosSetMaxFH / DosSetRelMaxFH, and that a rejected call reaches nothing.
#include <gtest/gtest.h>

#include "case_name.h"

#include "fake_os2.h"
#include "invoke.h"
#include "wren_profile.h"

// Sends argument lists through Invoke into the exported handle functions and then reads the fake's
// list of calls, so a test sees both the answer to the macro and the number that reached the
// service. A refused list must leave that list of calls empty. What the service answers is set in
// fake::S() before the call. RXADDFH is declared and tested in the 32-bit profile only.
extern "C" RexxFunctionHandler RXSETFH;
#if defined(WREN_PROFILE_32)
extern "C" RexxFunctionHandler RXADDFH;
#endif

namespace {

constexpr const char *kSetMaxFH = wren::kIs16 ? "Dos16SetMaxFH" : "DosSetMaxFH";
// No accepted call can be expected with this number: -1 reaches the set service as 65535 or
// 4294967295, and a negative increase is refused.
constexpr std::int64_t kNoCall = -1;

struct SetFHCase {
    const char *label;
    std::vector<Arg> args;
    std::int64_t requested16;  // value reaching the 16-bit service, or kNoCall
    std::int64_t requested32;
    const char *result;        // with the service answering 0
};

class SetFH : public ::testing::TestWithParam<SetFHCase> {};

TEST_P(SetFH, ReachesTheServiceOnlyWithAcceptedValues) {
    const SetFHCase &c = GetParam();
    EntryResult r = Invoke(RXSETFH, c.args);
    std::int64_t requested = wren::kIs16 ? c.requested16 : c.requested32;
    EXPECT_EQ(r.ret, 0u);
    EXPECT_TRUE(r.guardIntact && r.terminated);
    EXPECT_EQ(r.length, r.text.size());
    // A refused case is always compared with "87", and the return keeps calls[0] from being read
    // in an empty list.
    if (requested == kNoCall) {
        EXPECT_EQ(fake::S().calls.size(), 0u) << c.label;
        EXPECT_EQ(r.text, "87") << c.label;
        return;
    }
    ASSERT_EQ(fake::S().calls.size(), 1u) << c.label;
    EXPECT_EQ(fake::S().calls[0].service, kSetMaxFH);
    EXPECT_EQ(fake::S().calls[0].args[0], requested) << c.label;
    EXPECT_EQ(r.text, c.result) << c.label;
}

// The number is cut to the build's width before it is compared with 2. 65537 is 65536 + 1, so the
// 16-bit build sees 1 and refuses it, while 65538 becomes 2 and passes. 99999999999 is first held
// at 4294967295, whose low 16 bits are 65535. Length counts apart from value: 252 zeros and "40"
// make 254 characters and give 40, one zero more is refused. "5\0" and "0" are separate literals
// because "\00" would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetFH,
    ::testing::Values(
        SetFHCase{"forty", {"40"}, 40, 40, "0"},
        SetFHCase{"two is the least accepted", {"2"}, 2, 2, "0"},
        SetFHCase{"one", {"1"}, kNoCall, kNoCall, "87"},
        SetFHCase{"zero", {"0"}, kNoCall, kNoCall, "87"},
        SetFHCase{"no digits", {"abc"}, kNoCall, kNoCall, "87"},
        SetFHCase{"empty", {""}, kNoCall, kNoCall, "87"},
        SetFHCase{"omitted", {std::nullopt}, kNoCall, kNoCall, "87"},
        SetFHCase{"no argument", {}, kNoCall, kNoCall, "87"},
        SetFHCase{"two arguments", {"40", "40"}, kNoCall, kNoCall, "87"},
        SetFHCase{"leading blanks, trailing text", {"  12abc"}, 12, 12, "0"},
        SetFHCase{"leading tab", {"\t7"}, 7, 7, "0"},
        SetFHCase{"leading newline only skipped by wren32", {"\n7"}, kNoCall, 7, "0"},
        SetFHCase{"plus sign", {"+9"}, 9, 9, "0"},
        SetFHCase{"minus one", {"-1"}, 65535, 4294967295LL, "0"},
        SetFHCase{"low 16 bits: 65538 is 2", {"65538"}, 2, 65538, "0"},
        SetFHCase{"low 16 bits: 65537 is 1", {"65537"}, kNoCall, 65537, "0"},
        SetFHCase{"past 32 bits saturates", {"99999999999"}, 65535, 4294967295LL, "0"},
        SetFHCase{"NUL ends the number", {std::string("5\0" "0", 3)}, 5, 5, "0"},
        SetFHCase{"254 characters fit", {std::string(252, '0') + "40"}, 40, 40, "0"},
        SetFHCase{"255 characters do not", {std::string(253, '0') + "40"}, kNoCall, kNoCall, "87"},
        SetFHCase{"10000 characters", {std::string(10000, '9')}, kNoCall, kNoCall, "87"}),
    CaseName());

TEST(SetFHResult, ReportsTheSystemsNumber) {
    // The service is still reached in the 16-bit build: 100000 - 65536 is 34464, above the least
    // accepted value. The 8 is the service's error number passed on as text.
    fake::S().rc = ERROR_NOT_ENOUGH_MEMORY;
    EXPECT_EQ(Invoke(RXSETFH, {"100000"}).text, "8");
}

#if defined(WREN_PROFILE_32)

struct AddFHCase {
    const char *label;
    std::vector<Arg> args;
    std::int64_t increase;  // reaching DosSetRelMaxFH, or kNoCall
};

class AddFH : public ::testing::TestWithParam<AddFHCase> {};

TEST_P(AddFH, ReportsTheTotalOrZero) {
    const AddFHCase &c = GetParam();
    // No case asks for 1029, so that text can only come from the total the service reports.
    fake::S().relMaxTotal = 1029;
    EntryResult r = Invoke(RXADDFH, c.args);
    EXPECT_EQ(r.ret, 0u);
    // Refusal reads "0" here, not "87" as with RXSETFH, since the result is a total and not an
    // error number.
    if (c.increase == kNoCall) {
        EXPECT_EQ(r.text, "0") << c.label;
        EXPECT_TRUE(fake::S().calls.empty()) << c.label;
        return;
    }
    ASSERT_EQ(fake::CountCalls("DosSetRelMaxFH"), 1u) << c.label;
    EXPECT_EQ(fake::S().calls[0].args[0], c.increase);
    EXPECT_EQ(r.text, "1029") << c.label;
}

// Zero is a valid increase and does reach the service. 3000000000 does not fit 31 bits: as a
// signed 32-bit number it is -1294967296, and it is refused like -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddFH,
    ::testing::Values(AddFHCase{"zero reads the total", {"0"}, 0},
                      AddFHCase{"five", {"5"}, 5},
                      AddFHCase{"blanks", {"  5"}, 5},
                      AddFHCase{"negative", {"-3"}, kNoCall},
                      AddFHCase{"past 31 bits is negative", {"3000000000"}, kNoCall},
                      AddFHCase{"empty", {""}, kNoCall},
                      AddFHCase{"omitted", {std::nullopt}, kNoCall},
                      AddFHCase{"none", {}, kNoCall},
                      AddFHCase{"two", {"1", "2"}, kNoCall}),
    CaseName());

TEST(AddFHResult, FailedServiceReportsZeroNotAStaleTotal) {
    // A total and an error are set together, so 777 in the answer would mean the error was not
    // looked at.
    fake::S().relMaxTotal = 777;
    fake::S().rc = ERROR_INVALID_PARAMETER;
    EXPECT_EQ(Invoke(RXADDFH, {"5"}).text, "0");
}

#endif

}  // namespace
