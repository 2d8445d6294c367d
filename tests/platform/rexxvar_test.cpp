// RXVAR's translation of the 16-bit pool convention onto Regina's.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "rexx_sys.h"

namespace {

SHVBLOCK gSeen;  // what Regina was asked

APIRET ReginaNext(PSHVBLOCK b) {
    gSeen = *b;
    // Regina's convention: capacities in shvnamelen/shvvaluelen, lengths
    // back in the strlength fields (cut to the capacity, with TRUNC).
    static const std::string name = "COUNTER", value = "12345";
    std::size_t n = std::min<std::size_t>(name.size(), b->shvnamelen);
    std::size_t v = std::min<std::size_t>(value.size(), b->shvvaluelen);
    std::memcpy(b->shvname.strptr, name.data(), n);
    std::memcpy(b->shvvalue.strptr, value.data(), v);
    b->shvname.strlength = n;
    b->shvvalue.strlength = v;
    b->shvret = v < value.size() ? RXSHV_TRUNC : 0;
    return b->shvret;
}

class Rxvar : public ::testing::Test {
protected:
    void SetUp() override { plat::Rexx().variablePool = ReginaNext; }
    void TearDown() override { plat::ResetRexx(); }
};

TEST_F(Rxvar, FetchNextMovesCapacitiesInAndLengthsOut) {
    char name[32], value[3];
    SHVBLOCK b{};
    b.shvcode = RXSHV_NEXTV;
    MAKERXSTRING(b.shvname, name, sizeof name);
    MAKERXSTRING(b.shvvalue, value, sizeof value);
    RXVAR(&b);
    EXPECT_EQ(gSeen.shvnamelen, sizeof name);
    EXPECT_EQ(gSeen.shvvaluelen, sizeof value);
    EXPECT_EQ(b.shvnamelen, 7u);
    EXPECT_EQ(std::string(name, b.shvnamelen), "COUNTER");
    EXPECT_EQ(b.shvvaluelen, 3u) << "never more than the buffer holds";
    EXPECT_EQ(b.shvret, RXSHV_TRUNC);
}

TEST_F(Rxvar, SetPassesThrough) {
    char name[] = "ENTRY.1", value[] = "title";
    SHVBLOCK b{};
    b.shvcode = RXSHV_SYSET;
    MAKERXSTRING(b.shvname, name, 7);
    MAKERXSTRING(b.shvvalue, value, 5);
    b.shvvaluelen = 5;
    plat::Rexx().variablePool = [](PSHVBLOCK blk) -> APIRET {
        gSeen = *blk;
        return 0;
    };
    EXPECT_EQ(RXVAR(&b), 0);
    EXPECT_EQ(gSeen.shvcode, RXSHV_SYSET);
    EXPECT_EQ(gSeen.shvname.strlength, 7u);
    EXPECT_EQ(gSeen.shvvalue.strlength, 5u);
    EXPECT_EQ(gSeen.shvnext, nullptr);
}

}  // namespace
