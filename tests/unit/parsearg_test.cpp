// parsearg: destinations, the compacted argv and *argc, with the runner's
// template and with a template of flags and a valued switch.
#include <gtest/gtest.h>

#include "captured.h"

#include "case_name.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "fake_os2.h"
#include "parsearg.h"

namespace {

// Marks a destination parsearg has not written. Str shows it as "untouched" and a null pointer as
// "<null>", so a case can tell a destination set to null from one left alone.
char kUntouched[] = "untouched";
constexpr std::int16_t kUntouchedFlag = 77;

// An argv the parser may rewrite, kept alive for the test.
struct Argv {
    explicit Argv(std::vector<std::string> args) : storage(std::move(args)) {
        // The pointers lead into the strings of storage, so they are taken only once storage is
        // complete. Growing it later, or copying an Argv, would leave pointers that no longer
        // belong to it.
        for (std::string &s : storage)
            pointers.push_back(s.data());
        argc = static_cast<std::int16_t>(pointers.size());
    }
    // Reads argc as the parser left it, so only the compacted front of the array is compared, not
    // leftovers behind it.
    std::vector<std::string> After() const {
        std::vector<std::string> out;
        for (int i = 0; i < argc; ++i)
            out.emplace_back(pointers[i] != nullptr ? pointers[i] : "<null>");
        return out;
    }
    std::vector<std::string> storage;
    std::vector<char *> pointers;
    std::int16_t argc;
};

// One switch item, L, and twelve positional ones. The first positional item receives argument 0,
// so macro gets the first word after it.
const char kRunnerTemplate[] = "-Ldlls  me  macro  p1  p2  p3  p4  p5  p6  p7  p8  p9  p10";

struct Runner {
    char *dlls = kUntouched, *me = kUntouched, *macro = kUntouched;
    char *p[10];
    Runner() {
        for (char *&x : p)
            x = kUntouched;
    }
    // The destinations stand in the order of the template's thirteen items. The 1 after the array
    // makes letters case-sensitive (-lfoo does not reach L), where Flags passes 0 and -lv does.
    void Parse(Argv &a) {
        parsearg(&a.argc, a.pointers.data(), 1, nullptr, "-/", kRunnerTemplate, &dlls, &me,
                 &macro, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7], &p[8], &p[9]);
    }
};

std::string Str(const char *s) { return s == nullptr ? "<null>" : s; }

struct RunnerCase {
    const char *label;
    std::vector<std::string> args;
    std::string dlls, me, macro, p1, p2;
    std::vector<std::string> argvAfter;
};

class RunnerTemplate : public ::testing::TestWithParam<RunnerCase> {};

TEST_P(RunnerTemplate, FillsDestinationsAndCompactsArgv) {
    const RunnerCase &c = GetParam();
    Argv a(c.args);
    Runner r;
    r.Parse(a);
    EXPECT_EQ(Str(r.dlls), c.dlls) << c.label;
    EXPECT_EQ(Str(r.me), c.me) << c.label;
    EXPECT_EQ(Str(r.macro), c.macro) << c.label;
    EXPECT_EQ(Str(r.p[0]), c.p1) << c.label;
    EXPECT_EQ(Str(r.p[1]), c.p2) << c.label;
    EXPECT_EQ(a.After(), c.argvAfter) << c.label;
}

const std::string N = "<null>";
// In the second case argv goes in as prog, m, -La,b, w. The switch is taken out and the gap
// closed, so argc falls from 4 to 3, dlls holds "a,b", and the words around the switch become me,
// macro and p1. Items without an argument end as null. A token can vanish without setting
// anything, as -lfoo, a lone - and /? do, but an empty argument keeps its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerTemplate,
    ::testing::Values(
        RunnerCase{"only argument 0", {"prog"}, N, "prog", N, N, N, {"prog"}},
        RunnerCase{"switch in the middle", {"prog", "m", "-La,b", "w"}, "a,b", "prog", "m", "w", N,
                   {"prog", "m", "w"}},
        RunnerCase{"switch first, slash form", {"prog", "/Lx", "m", "w"}, "x", "prog", "m", "w", N,
                   {"prog", "m", "w"}},
        RunnerCase{"lower-case l vanishes", {"prog", "-lfoo", "m"}, N, "prog", "m", N, N,
                   {"prog", "m"}},
        RunnerCase{"L with nothing after it is empty, not null", {"prog", "m", "-L"}, "", "prog",
                   "m", N, N, {"prog", "m"}},
        RunnerCase{"the last L holds", {"prog", "-Lone", "m", "/Ltwo"}, "two", "prog", "m", N, N,
                   {"prog", "m"}},
        RunnerCase{"empty argument is positional", {"prog", "", "x"}, N, "prog", "", "x", N,
                   {"prog", "", "x"}},
        RunnerCase{"switch character alone is dropped", {"prog", "-", "m", "/"}, N, "prog", "m", N,
                   N, {"prog", "m"}},
        RunnerCase{"letter without item vanishes", {"prog", "m", "/?"}, N, "prog", "m", N, N,
                   {"prog", "m"}},
        RunnerCase{"argument 0 is never a switch", {"/usr/bin/pilot16", "m"}, N,
                   "/usr/bin/pilot16", "m", N, N, {"/usr/bin/pilot16", "m"}},
        RunnerCase{"blanks inside an argument stay", {"prog", "m", "b c"}, N, "prog", "m", "b c", N,
                   {"prog", "m", "b c"}}),
    CaseName());

TEST(RunnerTemplateExtra, MoreArgumentsThanItemsStayInArgv) {
    std::vector<std::string> args{"prog", "m"};
    // Fourteen arguments meet twelve positional items: prog, m and a1 to a10 fill them, while a11
    // and a12 have no destination but must stay in argv.
    for (int i = 1; i <= 12; ++i)
        args.push_back(std::string("a").append(std::to_string(i)));
    Argv a(args);
    Runner r;
    r.Parse(a);
    EXPECT_EQ(a.argc, 14);
    EXPECT_EQ(Str(r.p[9]), "a10");
    EXPECT_EQ(a.After().back(), "a12");
    EXPECT_EQ(Str(r.dlls), N);
}

TEST(RunnerTemplateExtra, PointsIntoTheArgumentNotACopy) {
    Argv a({"prog", "-Llib1", "m"});
    // Saved before the call, because compaction moves "m" into pointers[1].
    char *list = a.pointers[1];
    Runner r;
    r.Parse(a);
    // Compares addresses, so an equal copy would fail. The offset 2 steps over the dash and the L;
    // the destination is valid only as long as the argument string.
    EXPECT_EQ(r.dlls, list + 2);
}

// The caller's operand rule: what it vouches for stays an argument, in
// order; every other switch token is read as a switch; environment words
// never become arguments.
TEST(OperandRule, KeepsWhatTheCallerVouchesForAndNothingElse) {
    setenv("PARSEARG_TEST", "/op -Lenv", 1);
    // Of six arguments four remain: -Llib is consumed, and /x, which the rule refuses, is dropped
    // as a switch without an item. Both /op stay, each with its own destination. The variable's
    // /op adds no third one, and its -Lenv gives way to -Llib.
    Argv a({"prog", "/op", "-Llib", "/x", "/op", "w"});
    char *dlls = kUntouched, *me = kUntouched, *m = kUntouched, *p1 = kUntouched, *p2 = kUntouched;
    parsearg_operands([](const char *arg) { return std::string(arg) == "/op"; }, &a.argc,
                      a.pointers.data(), 1, "PARSEARG_TEST", "-/", "-Ldlls me macro p1 p2", &dlls, &me,
                      &m, &p1, &p2);
    unsetenv("PARSEARG_TEST");
    EXPECT_EQ(a.After(), (std::vector<std::string>{"prog", "/op", "/op", "w"}));
    EXPECT_EQ(Str(m), "/op");
    EXPECT_EQ(Str(p1), "/op");
    EXPECT_EQ(Str(p2), "w");
    EXPECT_EQ(Str(dlls), "lib");
}

// Template with flags a and b and a valued switch L, letters without case.
struct Flags {
    std::int16_t a = kUntouchedFlag, b = kUntouchedFlag;
    // The template's one positional item receives argument 0, so x ends as "prog" even where
    // another word, such as pos, stays in argv.
    char *L = kUntouched, *x = kUntouched;
    void Parse(Argv &args, const char *env = nullptr, const char *tmpl = "a b -Lval pos") {
        parsearg(&args.argc, args.pointers.data(), 0, env, "-/", tmpl, &a, &b, &L, &x);
    }
};

// Each case: the command line (and, where given, the environment
// variable's words) and what the flags, L, the positional item and argv
// come to; "<null>" for a null destination.
struct FlagCase {
    const char *label;
    std::vector<std::string> args;
    const char *env;  // PARSEARG_TEST's words, or none
    std::int16_t a, b;
    std::string L, x;
    std::vector<std::string> argvAfter;
};

class FlagTemplate : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagTemplate, SetsFlagsAndSwitches) {
    const FlagCase &c = GetParam();
    if (c.env != nullptr)
        setenv("PARSEARG_TEST", c.env, 1);
    else
        unsetenv("PARSEARG_TEST");
    Argv args(c.args);
    Flags f;
    f.Parse(args, "PARSEARG_TEST");
    // Removed before the checks, so a value of L that came from the variable, as "env" in one
    // case, has to outlive it.
    unsetenv("PARSEARG_TEST");
    EXPECT_EQ(f.a, c.a);
    EXPECT_EQ(f.b, c.b);
    EXPECT_EQ(Str(f.L), c.L);
    EXPECT_EQ(Str(f.x), c.x);
    EXPECT_EQ(args.After(), c.argvAfter);
}

// -abLtext sets a, then b, and L takes the rest of the token. In -aqb the unknown q stops the
// reading, so b stays 0 although its letter follows. Flags not named become 0 and L null, so the
// starting values do not survive a successful parse.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagTemplate,
    ::testing::Values(
        FlagCase{"letters in one token", {"prog", "-abLtext"}, nullptr, 1, 1, "text", "prog",
                 {"prog"}},
        FlagCase{"an unknown letter ends the token", {"prog", "-aqb"}, nullptr, 1, 0, N, "prog",
                 {"prog"}},
        FlagCase{"case is ignored for letters only", {"prog", "/AB", "-lv"}, nullptr, 1, 1, "v",
                 "prog", {"prog"}},
        FlagCase{"environment words come first and supply switches only", {"prog", "pos"},
                 "  -b junk -Lenv  ", 0, 1, "env", "prog", {"prog", "pos"}},
        FlagCase{"the command line comes after the environment", {"prog", "-Lcmd"}, "-Lenv", 0, 0,
                 "cmd", "prog", {"prog"}},
        FlagCase{"an unset variable supplies nothing", {"prog"}, nullptr, 0, 0, N, "prog",
                 {"prog"}}),
    CaseName());

TEST(FlagTemplate, ASecondItemWithAUsedLetterIsNeverSet) {
    std::int16_t first = 5, second = 5;
    char *x = kUntouched;
    // The first a item takes the letter. The second is still created, which turns its 5 into 0,
    // but -a does not reach it.
    Argv args({"prog", "-a"});
    parsearg(&args.argc, args.pointers.data(), 0, nullptr, "-", "a a xx", &first, &second, &x);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(FlagTemplate, OnlySpacesSplitTheTemplate) {
    // Runs of spaces, also at both ends, make no empty items, so two destinations suffice. If the
    // tab separated too, there would be three items and no third destination.
    char *one = kUntouched, *two = kUntouched;
    Argv args({"prog", "arg"});
    // "p\t1" is one positional token; a tab does not separate.
    parsearg(&args.argc, args.pointers.data(), 0, nullptr, "-", "  p\t1   qq  ", &one, &two);
    EXPECT_EQ(Str(one), "prog");
    EXPECT_EQ(Str(two), "arg");
}

TEST(Guard, NothingIsTouchedWithoutTemplateOrArguments) {
    Argv none({"prog"});
    none.argc = 0;
    Flags f;
    f.Parse(none);
    EXPECT_EQ(f.a, kUntouchedFlag);
    EXPECT_EQ(f.L, kUntouched);
    Argv args({"prog"});
    // Here argc is 1; first the template, then the array is null, and either must stop the call by
    // itself.
    parsearg(&args.argc, args.pointers.data(), 0, nullptr, "-", nullptr, &f.a);
    parsearg(&args.argc, nullptr, 0, nullptr, "-", "a", &f.a);
    EXPECT_EQ(f.a, kUntouchedFlag);
    // Not even the copy of the template may be allocated before these conditions are tested.
    EXPECT_TRUE(fake::S().allocSizes.empty());
}

TEST(AllocationFailure, LeavesArgvAndUncreatedDestinationsAlone) {
    // Every allocation failing in turn: 0 is the template copy, 1 to 4 the
    // items of a, b, -Lval and pos; each item created sets its destination.
    for (int failAt = 0; failAt <= 4; ++failAt) {
        fake::Reset();
        fake::S().failAllocAfter = failAt;
        Argv args({"prog", "-abLtext", "pos"});
        Flags f;
        Captured output(stdout);
        f.Parse(args);
        EXPECT_EQ(output.Text(), "Error allocating memory in parsearg()\n");
        EXPECT_EQ(args.argc, 3) << failAt;
        EXPECT_EQ(args.After(), (std::vector<std::string>{"prog", "-abLtext", "pos"}));
        // With failAt 3 the template copy and the items of a and b succeed and that of -Lval
        // fails: a and b are 0, L keeps its start value. They are not 1, although -abLtext names
        // them, because a failure ends the call before the arguments take effect.
        EXPECT_EQ(f.a, failAt >= 2 ? 0 : kUntouchedFlag) << failAt;
        EXPECT_EQ(f.b, failAt >= 3 ? 0 : kUntouchedFlag) << failAt;
        EXPECT_EQ(f.L, failAt >= 4 ? nullptr : kUntouched) << failAt;
        EXPECT_EQ(f.x, kUntouched) << failAt;
    }
    fake::Reset();
    fake::S().failAllocAfter = 1;  // the environment copy
    // With a variable to read, its copy is allocated ahead of the items, so a stays untouched.
    setenv("PARSEARG_TEST", "-a", 1);
    Argv args({"prog"});
    Flags f;
    Captured output(stdout);
    f.Parse(args, "PARSEARG_TEST");
    EXPECT_EQ(output.Text(), "Error allocating memory in parsearg()\n");
    EXPECT_EQ(f.a, kUntouchedFlag);
    unsetenv("PARSEARG_TEST");
}

}  // namespace
