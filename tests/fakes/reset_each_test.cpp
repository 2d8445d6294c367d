// Every test starts with the fakes as new: their state is reset before
// each test, so that none depends on what an earlier one scripted. Linked
// into the test programs that use the fakes.
#include <gtest/gtest.h>

#include "fake_os2.h"

namespace {

class ResetFakes : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { fake::Reset(); }
};

const bool gRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetFakes);
    return true;
}();

}  // namespace
