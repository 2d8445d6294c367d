// RXVAR's translation of the 16-bit pool convention onto Regina's.
#include <cstring>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "pool_recorder.h"
#include "rexx_iface.h"

namespace {

class Rxvar : public ::testing::Test {
protected:
    void SetUp() override { recorder::Reset({{"COUNTER", "12345"}}); }
};

TEST_F(Rxvar, FetchNextMovesCapacitiesInAndLengthsOut) {
    // The same answer from a pool that reports the lengths it copied and
    // from one that reports the whole lengths.
    for (bool overReports : {false, true}) {
        recorder::Reset({{"COUNTER", "12345"}});
        recorder::overReports = overReports;
        char name[32], value[3];
        SHVBLOCK b{};
        b.shvcode = RXSHV_NEXTV;
        MAKERXSTRING(b.shvname, name, sizeof name);
        MAKERXSTRING(b.shvvalue, value, sizeof value);
        RXVAR(&b);
        SCOPED_TRACE(overReports ? "over-reporting pool" : "exact pool");
        EXPECT_EQ(recorder::lastRequest.shvnamelen, sizeof name);
        EXPECT_EQ(recorder::lastRequest.shvvaluelen, sizeof value);
        EXPECT_EQ(b.shvnamelen, 7u);
        EXPECT_EQ(std::string(name, b.shvnamelen), "COUNTER");
        EXPECT_EQ(b.shvvaluelen, 3u) << "never more than the buffer holds";
        EXPECT_EQ(b.shvret, RXSHV_TRUNC);
    }
}

TEST_F(Rxvar, AnUnavailablePoolAnswersNothing) {
    // No macro running: the request is not answered, so the lengths the
    // caller cleared stay cleared instead of reading as full buffers.
    recorder::unavailable = true;
    char name[32], value[64];
    SHVBLOCK b{};
    b.shvcode = RXSHV_NEXTV;
    MAKERXSTRING(b.shvname, name, sizeof name);
    MAKERXSTRING(b.shvvalue, value, sizeof value);
    EXPECT_EQ(RXVAR(&b), RXSHV_NOAVL);
    EXPECT_EQ(b.shvnamelen, 0u);
    EXPECT_EQ(b.shvvaluelen, 0u);
}

TEST_F(Rxvar, SetPassesThrough) {
    char name[] = "ENTRY.1", value[] = "title";
    SHVBLOCK b{};
    b.shvcode = RXSHV_SYSET;
    MAKERXSTRING(b.shvname, name, 7);
    MAKERXSTRING(b.shvvalue, value, 5);
    b.shvvaluelen = 5;
    EXPECT_EQ(RXVAR(&b), 0);
    EXPECT_EQ(recorder::lastRequest.shvcode, RXSHV_SYSET);
    EXPECT_EQ(recorder::lastRequest.shvnext, nullptr);
    ASSERT_EQ(recorder::sets.size(), 1u);
    EXPECT_EQ(recorder::sets[0].first, "ENTRY.1");
    EXPECT_EQ(recorder::sets[0].second, "title");
}

// A chain goes to Regina in a few calls, not one a block, and is answered
// block by block, in order, each in the 16-bit convention; with no pool,
// none is answered.
TEST_F(Rxvar, AChainIsAnsweredInOrderInFewCalls) {
    for (const bool unavailable : {false, true}) {
        recorder::Reset({{"COUNTER", "12345"}});
        recorder::unavailable = unavailable;
        char first[] = "A", last[] = "B", value[] = "1";
        char name[32], fetched[3];
        constexpr int kSets = 100;  // more than one batch of copies
        SHVBLOCK b[kSets + 1]{};
        for (int i = 0; i <= kSets; ++i) {
            b[i].shvcode = RXSHV_SYSET;
            MAKERXSTRING(b[i].shvname, i < kSets / 2 ? first : last, 1);
            MAKERXSTRING(b[i].shvvalue, value, 1);
            b[i].shvvaluelen = 1;
            if (i > 0)
                b[i - 1].shvnext = &b[i];
        }
        b[kSets / 2].shvcode = RXSHV_NEXTV;
        MAKERXSTRING(b[kSets / 2].shvname, name, sizeof name);
        MAKERXSTRING(b[kSets / 2].shvvalue, fetched, sizeof fetched);
        const std::int16_t rc = RXVAR(&b[0]);
        SCOPED_TRACE(unavailable ? "no pool" : "a pool");
        EXPECT_LT(recorder::calls, kSets / 10);
        if (unavailable) {
            EXPECT_EQ(rc, RXSHV_NOAVL);
            EXPECT_EQ(b[kSets / 2].shvnamelen, 0u);
            continue;
        }
        EXPECT_EQ(rc, RXSHV_TRUNC);
        ASSERT_EQ(recorder::sets.size(), std::size_t{kSets});
        EXPECT_EQ(recorder::sets.front().first, "A");
        EXPECT_EQ(recorder::sets.back().first, "B");
        EXPECT_EQ(recorder::sets[kSets / 2 - 1].first, "A");
        EXPECT_EQ(recorder::sets[kSets / 2].first, "B");
        EXPECT_EQ(std::string(name, b[kSets / 2].shvnamelen), "COUNTER");
        EXPECT_EQ(b[kSets / 2].shvvaluelen, 3u);
        EXPECT_EQ(b[kSets / 2].shvret, RXSHV_TRUNC);
        EXPECT_EQ(b[kSets / 2].shvnext, &b[kSets / 2 + 1]) << "the caller's chain is kept";
    }
}

}  // namespace
