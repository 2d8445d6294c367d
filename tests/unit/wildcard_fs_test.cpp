// RXWILDCARD and RXQUERYFILESYSTEM against the fake services.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "fake_os2.h"
#include "invoke.h"
#include "wren_profile.h"

extern "C" RexxFunctionHandler RXWILDCARD;
extern "C" RexxFunctionHandler RXQUERYFILESYSTEM;

namespace {

// The two builds call differently named services, and the tests compare these names with what the
// fake recorded.
constexpr const char *kEditName = wren::kIs16 ? "Dos16EditName" : "DosEditName";
constexpr const char *kFSAttach = wren::kIs16 ? "DosQFSAttach" : "DosQueryFSAttach";

TEST(Wildcard, HandsBothTextsToTheSystemAndReturnsItsAnswer) {
    // The fake ignores both inputs and writes a fixed answer, so the result can only have come
    // from the target buffer.
    fake::S().editName = [](const char *, const char *, char *target, std::uint32_t) {
        std::strcpy(target, "readme.bak");
        return APIRET32{0};
    };
    EntryResult r = Invoke(RXWILDCARD, {"readme.txt", "*.bak"});
    EXPECT_EQ(r.ret, 0u);
    EXPECT_EQ(r.text, "readme.bak");
    EXPECT_EQ(r.length, 10u);
    ASSERT_EQ(fake::S().calls.size(), 1u);
    const fake::Call &call = fake::S().calls[0];
    EXPECT_EQ(call.service, kEditName);
    EXPECT_EQ(call.args, (std::vector<std::int64_t>{1, 256}));
    EXPECT_EQ(call.texts, (std::vector<std::string>{"readme.txt", "*.bak"}));
}

TEST(Wildcard, OmittedAndLongArgumentsReachTheSystemAsText) {
    // An omitted argument and an empty one must look alike to the service: both arrive as "".
    Invoke(RXWILDCARD, {std::nullopt, ""});
    // Far longer than the 256 recorded with each call, so a copy of the argument cut to a small
    // fixed room would show.
    std::string longName(10000, 'n');
    Invoke(RXWILDCARD, {longName, "*"});
    ASSERT_EQ(fake::S().calls.size(), 2u);
    EXPECT_EQ(fake::S().calls[0].texts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(fake::S().calls[1].texts[0], longName);
}

TEST(Wildcard, FailuresGiveTheEmptyString) {
    // None, one and three arguments are refused before the service is called; only two are
    // accepted.
    for (const std::vector<Arg> &args :
         {std::vector<Arg>{}, std::vector<Arg>{"a"}, std::vector<Arg>{"a", "b", "c"}}) {
        fake::Reset();
        EntryResult r = Invoke(RXWILDCARD, args);
        EXPECT_EQ(r.ret, 0u);
        EXPECT_EQ(r.text, "");
        EXPECT_TRUE(r.terminated);
        EXPECT_TRUE(fake::S().calls.empty()) << args.size() << " arguments";
    }
    fake::Reset();
    // The service leaves text in the target and then fails, so an empty result proves that the
    // return code decides, not the buffer.
    fake::S().editName = [](const char *, const char *, char *target, std::uint32_t) {
        std::strcpy(target, "junk");
        return APIRET32{ERROR_BUFFER_OVERFLOW};
    };
    EXPECT_EQ(Invoke(RXWILDCARD, {"a", "b"}).text, "");
}

TEST(FileSystem, ReadsTheDriverNameFromTheBuildsLayout) {
    // Names of four, seven and one characters show that the length comes from the answer. The
    // reset on each pass keeps the count of calls at one.
    for (const char *fsd : {"ext4", "overlay", "x"}) {
        fake::Reset();
        fake::S().fsdName = fsd;
        EntryResult r = Invoke(RXQUERYFILESYSTEM, {"C:"});
        EXPECT_EQ(r.ret, 0u);
        EXPECT_EQ(r.text, fsd);
        ASSERT_EQ(fake::S().calls.size(), 1u);
        EXPECT_EQ(fake::S().calls[0].service, kFSAttach);
        EXPECT_EQ(fake::S().calls[0].texts[0], "C:");
        EXPECT_EQ(fake::S().calls[0].args[0], 1) << "query by name";
        EXPECT_EQ(fake::S().calls[0].args[1], 140) << "DataBufferLen";
    }
}

TEST(FileSystem, AnyTwoCharactersReachTheSystem) {
    // The explicit length keeps the zero byte as the second character. DriverOf checks the length
    // alone, so this drive is queried like any other.
    Invoke(RXQUERYFILESYSTEM, {std::string("Q\0", 2)});
    Invoke(RXQUERYFILESYSTEM, {"zz"});
    EXPECT_EQ(fake::CountCalls(kFSAttach), 2u);
}

TEST(FileSystem, BadCallsAndFailedQueriesGiveTheEmptyString) {
    // DriverOf wants exactly one argument of exactly two characters, so lengths 0, 1 and 3, an
    // omitted argument and a second drive all end before the query.
    for (const std::vector<Arg> &args :
         {std::vector<Arg>{}, std::vector<Arg>{"C"}, std::vector<Arg>{"C:\\"},
          std::vector<Arg>{""}, std::vector<Arg>{std::nullopt},
          std::vector<Arg>{"C:", "D:"}}) {
        fake::Reset();
        EntryResult r = Invoke(RXQUERYFILESYSTEM, args);
        EXPECT_EQ(r.ret, 0u);
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.length, 0u);
        EXPECT_TRUE(fake::S().calls.empty());
    }
    // "Q:" is well formed, so here the empty text comes from the failed query itself.
    fake::Reset();
    fake::S().rc = ERROR_INVALID_DRIVE;
    EXPECT_EQ(Invoke(RXQUERYFILESYSTEM, {"Q:"}).text, "");
}

}  // namespace
