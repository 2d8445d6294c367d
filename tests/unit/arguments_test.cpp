// Arguments and results of the utility library: number conversion and
// argument counts per build, and the result convention.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "arguments.h"
#include "case_name.h"
#include "fake_os2.h"
#include "invoke.h"

extern "C" RexxFunctionHandler RXSETFH, RXKILLPROCESS, RXWILDCARD, RXQUERYFILESYSTEM;
#if defined(WREN_PROFILE_32)
extern "C" RexxFunctionHandler RXADDFH;
#endif

namespace {

struct ConvertCase {
    const char *label;
    const char *text;
    std::int64_t value16;  // as the 16-bit build converts it
    std::int64_t value32;
};

class Convert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, BlanksThenASignThenDigits) {
    const ConvertCase &c = GetParam();
    EXPECT_EQ(wren::ConvertNumber(c.text), wren::kIs16 ? c.value16 : c.value32)
        << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Convert,
    ::testing::Values(ConvertCase{"digits then letters", "12abc", 12, 12},
                      ConvertCase{"empty", "", 0, 0},
                      ConvertCase{"letters", "abc", 0, 0},
                      ConvertCase{"blanks and tabs", " \t 42", 42, 42},
                      ConvertCase{"other white space", "\r\n\v\f42", 0, 42},
                      ConvertCase{"minus", "-7", -7, -7},
                      ConvertCase{"two signs", "+-7", 0, 0},
                      ConvertCase{"blank after the sign", "- 7", 0, 0},
                      ConvertCase{"largest 32 bits", "4294967295", 4294967295LL, 4294967295LL},
                      ConvertCase{"past 64 bits saturates", "18446744073709551621", 1LL << 32,
                                  1LL << 32}),
    CaseName());

TEST(BuildWidth, KeepsTheBuildsBits) {
    EXPECT_EQ(wren::ToBuildWidth(65538), wren::kIs16 ? 2u : 65538u);
    EXPECT_EQ(wren::ToBuildWidth(-1), wren::kIs16 ? 0xFFFFu : 0xFFFFFFFFu);
    EXPECT_EQ(wren::To32Bits(std::int64_t{1} << 32), 0xFFFFFFFFu);
    EXPECT_EQ(wren::To32Bits(-(std::int64_t{1} << 32)), 0x80000000u);
}

// ooRexx passes the count in a full word. A count the build cannot hold
// is a wrong number of arguments, never narrowed onto the right one
// (65,537 read in 16 bits is 1): the bad-call answer, no service called.
struct CountCase {
    const char *name;
    RexxFunctionHandler *entry;
    std::vector<Arg> good;  // a call the function carries out
    const char *wrongCount;
};

TEST(ArgumentCount, ACountTheBuildCannotHoldIsAWrongCount) {
    const CountCase cases[] = {
        {"RXSETFH", RXSETFH, {"3000"}, "87"},
        {"RXKILLPROCESS", RXKILLPROCESS, {"4242"}, "13"},
        {"RXWILDCARD", RXWILDCARD, {"readme.txt", "*.bak"}, ""},
        {"RXQUERYFILESYSTEM", RXQUERYFILESYSTEM, {"C:"}, ""},
#if defined(WREN_PROFILE_32)
        {"RXADDFH", RXADDFH, {"5"}, "0"},
#endif
    };
    for (const CountCase &c : cases) {
        fake::Reset();
        fake::S().relMaxTotal = 2000;  // RXADDFH's total
        EXPECT_NE(Invoke(c.entry, c.good).text, c.wrongCount) << c.name;
        EXPECT_FALSE(fake::S().calls.empty()) << c.name;
        // 65,536 more, empty: read in 16 bits, the count of the good call.
        std::vector<Arg> many = c.good;
        many.resize(c.good.size() + 65536, std::string());
        fake::Reset();
        EntryResult r = Invoke(c.entry, many);
        EXPECT_EQ(r.ret, 0u) << c.name;
        EXPECT_EQ(r.text, c.wrongCount) << c.name << " with " << many.size() << " arguments";
        EXPECT_TRUE(fake::S().calls.empty()) << c.name;
    }
}

// Where the interpreter's count is 64 bits wide, one past 32 bits would
// narrow onto the good count in wren32. No array here holds that many:
// the count alone refuses the call, before any argument is read.
TEST(ArgumentCount, ACountPast32BitsIsAWrongCount) {
    if (sizeof(ULONG) <= 4)
        GTEST_SKIP() << "the interpreter's count has 32 bits here";
    RXSTRING av[2] = {{4, const_cast<char *>("4242")}, {5, const_cast<char *>("*.bak")}};
    const struct {
        const char *name;
        RexxFunctionHandler *entry;
        ULONG good;
        const char *wrongCount;
    } cases[] = {{"RXSETFH", RXSETFH, 1, "87"},
                 {"RXKILLPROCESS", RXKILLPROCESS, 1, "13"},
                 {"RXWILDCARD", RXWILDCARD, 2, ""},
                 {"RXQUERYFILESYSTEM", RXQUERYFILESYSTEM, 1, ""}};
    for (const auto &c : cases) {
        fake::Reset();
        char buffer[256] = "unset";
        RXSTRING result{sizeof buffer, buffer};
        const auto count = static_cast<ULONG>((std::uint64_t{1} << 32) + c.good);
        EXPECT_EQ(c.entry("FN", count, av, "SESSION", &result), 0u) << c.name;
        EXPECT_EQ(std::string(result.strptr, result.strlength), c.wrongCount) << c.name;
        EXPECT_TRUE(fake::S().calls.empty()) << c.name;
    }
}

TEST(Result, LengthCountsUpToTheFirstZeroByte) {
    char buffer[256];
    RXSTRING s{sizeof buffer, buffer};
    SetResultText(&s, std::string_view("ab\0cd", 5));
    EXPECT_EQ(s.strlength, 2u);
    EXPECT_STREQ(buffer, "ab");
    RXSTRING again{sizeof buffer, buffer};
    SetResultText(&again, {});
    EXPECT_EQ(again.strlength, 0u);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(Result, SmallOrMissingBufferIsReplacedNotOverrun) {
    char small[4] = {'x', 'x', 'x', 'x'};
    RXSTRING s{sizeof small, small};
    SetResultUnsigned(&s, 4294967295u);
    ASSERT_NE(s.strptr, small);
    EXPECT_STREQ(s.strptr, "4294967295");
    EXPECT_EQ(s.strlength, 10u);
    EXPECT_EQ(small[0], 'x');
    RexxFreeMemory(s.strptr);

    for (std::int32_t v : {0, 7, -7, INT32_MAX, INT32_MIN}) {
        char buffer[256];
        RXSTRING r{sizeof buffer, buffer};
        SetResultSigned(&r, v);
        EXPECT_EQ(std::string(r.strptr, r.strlength), std::to_string(v));
    }
    for (std::uint32_t v : {0u, 9u, 10u, UINT32_MAX}) {
        char buffer[256];
        RXSTRING r{sizeof buffer, buffer};
        SetResultUnsigned(&r, v);
        EXPECT_EQ(std::string(r.strptr, r.strlength), std::to_string(v));
    }

    RXSTRING none{0, nullptr};
    SetResultSigned(&none, -5);
    ASSERT_NE(none.strptr, nullptr);
    EXPECT_STREQ(none.strptr, "-5");
    RexxFreeMemory(none.strptr);
}

TEST(Result, NoInterpreterMemoryReadsAsEmpty) {
    fake::S().noResultMemory = true;
    char small[4] = {'x', 'x', 'x', 'x'};
    RXSTRING s{sizeof small, small};
    SetResultText(&s, "text");
    EXPECT_EQ(s.strlength, 0u);
    EXPECT_EQ(s.strptr, small);
    EXPECT_EQ(small[0], 'x') << "the small buffer is not written";
}

}  // namespace
