// REXXDUMP and parsearg on the real platform layer: the pool reached
// through RXVAR's translation, and every heap request failing in turn.
#include <cstdlib>

#include <gtest/gtest.h>

#include "invoke.h"
#include "parsearg.h"
#include "pool_recorder.h"
#include "rexx_sys.h"
#include "sys.h"

extern "C" RexxFunctionHandler REXXDUMP;

namespace {

int gMallocCalls = 0;
int gFailMallocAt = -1;

void FailMallocAt(int n) {
    gMallocCalls = 0;
    gFailMallocAt = n;
    plat::Sys().malloc = [](std::size_t size) -> void * {
        if (gMallocCalls++ == gFailMallocAt)
            return nullptr;
        return std::malloc(size);
    };
}

class HeapFaults : public ::testing::Test {
protected:
    void TearDown() override {
        plat::ResetSys();
        plat::ResetRexx();
    }
};

TEST_F(HeapFaults, DumpThroughTheRealTranslation) {
    recorder::Reset({{"A", "1"}, {"LONG", std::string(70000, 'v')}});
    testing::internal::CaptureStdout();
    EntryResult r = Invoke(REXXDUMP, {"-NOH"});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.text, "2");
    EXPECT_EQ(out, "A = \"1\"\nLONG = \"" + std::string(65512, 'v') + "\"\n");
}

TEST_F(HeapFaults, NoInterpreterMemoryForTheCountGivesTheEmptyString) {
    recorder::Reset({{"A", "1"}});
    plat::Rexx().allocateMemory = [](ULONG) -> PVOID { return nullptr; };
    testing::internal::CaptureStdout();
    EntryResult r = Invoke(REXXDUMP, {"-NOH"}, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "A = \"1\"\n") << "the dump itself is made";
    EXPECT_EQ(r.length, 0u);
    EXPECT_TRUE(r.guardIntact);
}

TEST_F(HeapFaults, EveryDumpAllocationFailingInTurn) {
    // The value buffer, then the copies of the pattern and the file name.
    for (int n = 0; n < 3; ++n) {
        recorder::Reset({{"A", "1"}});
        FailMallocAt(n);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EntryResult r = Invoke(REXXDUMP, {"A", "-F:/dev/null"});
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.ret, 0u);
        EXPECT_EQ(r.text, "0") << n;
        EXPECT_EQ(err, "***REXXDUMP: Memory allocation error, no value received\n") << n;
        EXPECT_EQ(out, "") << n;
        EXPECT_EQ(recorder::next, 0u) << "no walk after a failure";
    }
}

TEST_F(HeapFaults, EveryParserAllocationFailingInTurn) {
    setenv("FAULT_PARSEARG", "-b", 1);
    // The template copy, the environment copy, then one item a token.
    for (int n = 0; n < 6; ++n) {
        FailMallocAt(n);
        std::string a0 = "prog", a1 = "-aLx", a2 = "pos";
        char *argv[] = {a0.data(), a1.data(), a2.data()};
        std::int16_t argc = 3, fa = 9, fb = 9;
        char *L = nullptr, *p = nullptr;
        testing::internal::CaptureStdout();
        parsearg(&argc, argv, 0, "FAULT_PARSEARG", "-", "a b -Lv pos", &fa, &fb, &L, &p);
        std::string out = testing::internal::GetCapturedStdout();
        if (n < 6 && out.empty()) {
            ADD_FAILURE() << "allocation " << n << " failed without a message";
            continue;
        }
        EXPECT_EQ(out, "Error allocating memory in parsearg()\n") << n;
        EXPECT_EQ(argc, 3) << n;
        EXPECT_EQ(argv[1], a1.data()) << n;
    }
    unsetenv("FAULT_PARSEARG");
}

}  // namespace
