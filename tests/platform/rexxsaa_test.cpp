// REXXSAA on RexxStart, with the start replaced by a witness.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "rexx_iface.h"

namespace {

using StartCall = APIRET (*)(LONG, PRXSTRING, PCSZ, PRXSTRING, PCSZ, LONG, PRXSYSEXIT, PSHORT,
                             PRXSTRING);
StartCall gStart = nullptr;  // the witness; none: no interpreter

}  // namespace

// The interpreter's start as the platform finds it in the process: this
// program's, exported, which hands the call to the test's witness.
extern "C" __attribute__((visibility("default"))) APIRET APIENTRY
RexxStart(LONG argc, PRXSTRING argv, PCSZ name, PRXSTRING instore, PCSZ envname, LONG calltype,
          PRXSYSEXIT exits, PSHORT retcode, PRXSTRING result) {
    if (gStart == nullptr)
        return static_cast<APIRET>(kRexxStartFailure);
    return gStart(argc, argv, name, instore, envname, calltype, exits, retcode, result);
}

namespace {

std::string gStarted;
APIRET FakeStart(LONG, PRXSTRING, PCSZ name, PRXSTRING, PCSZ, LONG, PRXSYSEXIT, PSHORT,
                 PRXSTRING) {
    gStarted = name;
    return static_cast<APIRET>(-3);  // what Regina says for a program it cannot find
}

// A start that runs whatever it is handed.
APIRET RunningStart(LONG, PRXSTRING, PCSZ name, PRXSTRING, PCSZ, LONG, PRXSYSEXIT, PSHORT,
                    PRXSTRING) {
    gStarted = name;
    return 0;
}

// Each test in a scratch directory of its own, the current one while it
// runs; a test removes what it made there.
class Rexxsaa : public ::testing::Test {
protected:
    void SetUp() override {
        gStarted.clear();
        ASSERT_NE(mkdtemp(dir_), nullptr);
        char *cwd = get_current_dir_name();
        ASSERT_NE(cwd, nullptr);
        old_ = cwd;
        std::free(cwd);
        ASSERT_EQ(chdir(dir_), 0);
    }
    void TearDown() override {
        gStart = nullptr;
        if (!old_.empty()) {
            EXPECT_EQ(chdir(old_.c_str()), 0);
        }
        rmdir(dir_);
    }
    char dir_[sizeof "/tmp/rexxsaaXXXXXX"] = "/tmp/rexxsaaXXXXXX";
    std::string old_;
};

std::int16_t Start(const char *macro, PRXSTRING instore = nullptr) {
    std::int16_t rc = 0;
    RXSTRING result{0, nullptr};
    return REXXSAA(1, nullptr, macro, instore, nullptr, 0, nullptr, &rc, &result);
}

TEST_F(Rexxsaa, RunsABareNameFromTheCurrentDirectory) {
    gStart = FakeStart;
    std::fclose(std::fopen("here.rexx", "w"));
    EXPECT_EQ(Start("here.rexx"), -3);
    EXPECT_EQ(gStarted, "./here.rexx");
    EXPECT_EQ(Start("gone.rexx"), -3);
    EXPECT_EQ(gStarted, "gone.rexx") << "left to Regina's own search";
    unlink("here.rexx");
}

// Regina would run a directory named by a path as an empty macro and
// answer 0: it is not handed one, and the start fails as for a macro not
// found. A macro in storage names no file.
TEST_F(Rexxsaa, ADirectoryIsNoMacro) {
    gStart = RunningStart;
    EXPECT_EQ(Start(dir_), -3);
    EXPECT_EQ(Start("/tmp"), -3);
    EXPECT_EQ(gStarted, "") << "the interpreter was handed a directory";
    char source[] = "say 1";
    RXSTRING instore[2] = {{sizeof source - 1, source}, {0, nullptr}};
    EXPECT_EQ(Start("/tmp", instore), 0);
    EXPECT_EQ(gStarted, "/tmp");
}

// A bare name is the interpreter's to look for: Regina finds a macro of
// that name on its search path (REGINA_MACROS, PATH), which a directory
// of the name here must not hide. A path to it is still no macro.
TEST_F(Rexxsaa, ABareNameOfADirectoryIsLeftToTheSearch) {
    gStart = RunningStart;
    ASSERT_EQ(mkdir("tool", 0700), 0);
    EXPECT_EQ(Start("tool"), 0);
    EXPECT_EQ(gStarted, "tool") << "left to the interpreter's search";
    gStarted.clear();
    EXPECT_EQ(Start("./tool"), -3);
    EXPECT_EQ(gStarted, "") << "the interpreter was handed a directory";
    rmdir("tool");
}

// This program has Regina's SAA entries and no object interface: a macro
// started without an environment gets the shell's; a name given is kept.
std::string gEnvironment;
APIRET EnvironmentWitness(LONG, PRXSTRING, PCSZ, PRXSTRING, PCSZ envname, LONG, PRXSYSEXIT,
                          PSHORT, PRXSTRING) {
    gEnvironment = envname != nullptr ? envname : "(none)";
    return 0;
}

TEST_F(Rexxsaa, CommandsGoToTheShellUnlessAnEnvironmentIsNamed) {
    gStart = EnvironmentWitness;
    std::int16_t rc = 0;
    RXSTRING result{0, nullptr};
    EXPECT_EQ(REXXSAA(1, nullptr, "/m.rexx", nullptr, nullptr, 0, nullptr, &rc, &result), 0);
    EXPECT_EQ(gEnvironment, "SYSTEM");
    EXPECT_EQ(REXXSAA(1, nullptr, "/m.rexx", nullptr, "EDITOR", 0, nullptr, &rc, &result), 0);
    EXPECT_EQ(gEnvironment, "EDITOR");
}

// RexxStart's value, whatever its width, as its low 16 bits, signed:
// values whose wider forms differ from them tell a value passed through
// whole, or cut at another width.
APIRET gValue = 0;
TEST_F(Rexxsaa, ValueIsSixteenBitSigned) {
    gStart = [](LONG, PRXSTRING, PCSZ, PRXSTRING, PCSZ, LONG, PRXSYSEXIT, PSHORT,
                PRXSTRING) -> APIRET { return gValue; };
    const struct {
        APIRET value;
        std::int16_t shown;
    } cases[] = {
        {static_cast<APIRET>(-6), -6}, {0x1FFFA, -6},  {0x10005, 5},
        {0x8000, -32768},              {0x7FFF, 32767}, {0xFFFF0001u, 1},
    };
    for (const auto &c : cases) {
        gValue = c.value;
        std::int16_t rc = 0;
        RXSTRING result{0, nullptr};
        EXPECT_EQ(REXXSAA(1, nullptr, "/x.rexx", nullptr, nullptr, 0, nullptr, &rc, &result),
                  c.shown)
            << "RexxStart's value " << c.value;
    }
}

}  // namespace
