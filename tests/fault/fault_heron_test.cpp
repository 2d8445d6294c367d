// REXXDUMP and parsearg on the real platform layer: the pool reached
// through RXVAR's translation, and every heap request failing in turn.
#include <cstdlib>

#include <gtest/gtest.h>

#include "fail_malloc.h"
#include "invoke.h"
#include "pool_recorder.h"
#include "rexx_sys.h"
#include "sys.h"

extern "C" RexxFunctionHandler REXXDUMP;

namespace {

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

}  // namespace
