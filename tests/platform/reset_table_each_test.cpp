// Every test leaves the system-call table as it found it: the real calls
// are put back after each test, however it ended (an ASSERT that returns
// early from a test body skips whatever follows it there). Linked into
// the test programs that replace calls in the table.
#include <gtest/gtest.h>

#include "syscalls.h"

namespace {

class ResetTable : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override { plat::ResetSys(); }
};

const bool gRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetTable);
    return true;
}();

}  // namespace
