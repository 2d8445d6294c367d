// RXTASKLIST against the fake switch list and pool: the set requests, in
// order, and the answers to empty, shrinking, huge and failed lists.
#include <initializer_list>

#include <gtest/gtest.h>

#include "captured.h"

#include "fake_os2.h"
#include "invoke.h"
#include "suite_services.h"
#include "switchlist_reader.h"
#include "wren_profile.h"

extern "C" RexxFunctionHandler RXTASKLIST;

namespace {

constexpr const char *kQuery = wren::kIs16 ? "Win16QuerySwitchList" : "WinQuerySwitchList";

std::vector<fake::SwitchEntry> MakeList(std::size_t n, std::uint32_t firstPid = 100) {
    std::vector<fake::SwitchEntry> list;
    for (std::size_t i = 0; i < n; ++i)
        list.push_back({firstPid + static_cast<std::uint32_t>(i), "prog " + std::to_string(i + 1)});
    return list;
}

std::vector<fake::PoolSet> ExpectedSets(const std::vector<fake::SwitchEntry> &list) {
    std::string n = std::to_string(list.size());
    std::vector<fake::PoolSet> sets{{"ENTRY.0", n}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        sets.push_back({"ENTRY." + std::to_string(i + 1), list[i].title});
        sets.push_back({"PID." + std::to_string(i + 1), std::to_string(list[i].pid)});
    }
    sets.push_back({"ENTRY.0", n});
    sets.push_back({"PID.0", n});
    return sets;
}

void ExpectSets(const std::vector<fake::PoolSet> &expected) {
    const auto &actual = fake::S().poolSets;
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << "request " << i;
        EXPECT_EQ(actual[i].value, expected[i].value) << "request " << i;
    }
}

TEST(TaskList, SetsTwoNPlusThreeVariablesInOrder) {
    auto list = MakeList(3);
    list[1] = {42, ""};  // identifier 42 is plain "42"; an empty title is empty
    fake::S().switchLists = {list};
    EntryResult r = Invoke(RXTASKLIST, {"ignored", std::nullopt, ""});
    EXPECT_EQ(r.ret, 0u);
    EXPECT_EQ(r.text, "3");
    ExpectSets(ExpectedSets(list));

    // The two queries: the count without a block, then the fill with room
    // for one entry more than the count.
    ASSERT_EQ(fake::CountCalls(kQuery), 2u);
    EXPECT_EQ(fake::S().calls[0].args, (std::vector<std::int64_t>{0, 0, 0}));
    std::int64_t size = wren::kIs16 ? 3 * 84 + 86 : 3 * 100 + 104;
    EXPECT_EQ(fake::S().calls[1].args, (std::vector<std::int64_t>{0, 1, size}));
}

TEST(TaskList, ArgumentsMakeNoDifference) {
    fake::S().switchLists = {MakeList(2)};
    EntryResult none = Invoke(RXTASKLIST, {});
    auto setsNone = fake::S().poolSets;
    fake::Reset();
    fake::S().switchLists = {MakeList(2)};
    EntryResult three = Invoke(RXTASKLIST, {"a", "b", "c"});
    EXPECT_EQ(none.text, three.text);
    ExpectSets(setsNone);
}

TEST(TaskList, TheSecondCountDecides) {
    // Seven at the first query, five at the second: ENTRY.0, PID.0 and the
    // result say 5, and entries 6 and 7 are not touched (stems are not
    // cleared).
    fake::S().switchLists = {MakeList(7), MakeList(5)};
    EntryResult r = Invoke(RXTASKLIST, {});
    EXPECT_EQ(r.text, "5");
    ExpectSets(ExpectedSets(MakeList(5)));
}

TEST(TaskList, AListThatGrowsBetweenTheQueriesIsReadAgain) {
    // Two at the count, ten at the fill: the block (room for three) comes
    // back full, so the list is counted exactly and filled again, whole.
    fake::S().switchLists = {MakeList(2), MakeList(10, 1)};
    EntryResult r = Invoke(RXTASKLIST, {});
    EXPECT_EQ(r.text, "10");
    ExpectSets(ExpectedSets(MakeList(10, 1)));
    EXPECT_EQ(fake::CountCalls(kQuery), 3u);
    EXPECT_EQ(fake::CountCalls("SysCountProcesses"), 1u);
}

TEST(TaskList, EmptySecondQuerySetsOnlyTheCounts) {
    fake::S().switchLists = {MakeList(4), {}};
    EXPECT_EQ(Invoke(RXTASKLIST, {}).text, "0");
    ExpectSets({{"ENTRY.0", "0"}, {"ENTRY.0", "0"}, {"PID.0", "0"}});
}

TEST(TaskList, FailedFirstQuerySetsNothing) {
    Captured errors(stderr);
    EntryResult r = Invoke(RXTASKLIST, {});
    EXPECT_EQ(errors.Text(), "Error in getting switchlist\n");
    EXPECT_EQ(r.ret, 0u);
    EXPECT_EQ(r.text, "0");
    EXPECT_TRUE(fake::S().poolSets.empty());
    EXPECT_EQ(fake::CountCalls(kQuery), 1u);
}

// With no pool, or one that refuses the first set, there is nothing to
// report a count of: as for a failed query. A set refused later is
// passed over, and the count stands.
TEST(TaskList, APoolThatRefusesTheFirstSetIsAFailedQuery) {
    for (const bool unavailable : {true, false}) {
        fake::Reset();
        fake::S().switchLists = {MakeList(3)};
        fake::S().poolUnavailable = unavailable;
        fake::S().poolAnswersBefore = 0;
        Captured errors(stderr);
        EntryResult r = Invoke(RXTASKLIST, {});
        EXPECT_EQ(errors.Text(), "Error in getting switchlist\n") << unavailable;
        EXPECT_EQ(r.text, "0") << unavailable;
        EXPECT_EQ(fake::S().poolRequests, 1) << unavailable;
    }
}

TEST(TaskList, ASetRefusedLaterIsPassedOver) {
    const auto list = MakeList(3);
    fake::S().switchLists = {list};
    fake::S().poolAnswersBefore = 2;  // ENTRY.0 and ENTRY.1
    Captured errors(stderr);
    EntryResult r = Invoke(RXTASKLIST, {});
    EXPECT_EQ(errors.Text(), "");
    EXPECT_EQ(r.text, "3");
    ExpectSets({{"ENTRY.0", "3"}, {"ENTRY.1", list[0].title}});
    EXPECT_EQ(fake::S().poolRequests, 9);
}

TEST(TaskList, ASetRefusedAmongOthersIsPassedOver) {
    // Wherever it falls among the others sent with it, and in whichever
    // call to the pool, every other variable is set and the count stands.
    const auto list = MakeList(150);
    for (const char *refused : {"ENTRY.2", "PID.100", "ENTRY.150", "PID.0"}) {
        fake::Reset();
        fake::S().switchLists = {list};
        fake::S().poolRefuses = refused;
        Captured errors(stderr);
        EntryResult r = Invoke(RXTASKLIST, {});
        EXPECT_EQ(errors.Text(), "") << refused;
        EXPECT_EQ(r.text, "150") << refused;
        auto expected = ExpectedSets(list);
        std::erase_if(expected, [&](const fake::PoolSet &set) { return set.name == refused; });
        ExpectSets(expected);
        EXPECT_EQ(fake::S().poolRequests, 2 * 150 + 3) << refused;
    }
}

TEST(TaskList, UnavailableBlockSetsNothing) {
    fake::S().switchLists = {MakeList(3)};
    fake::S().failAllocAfter = 0;
    Captured errors(stderr);
    EntryResult r = Invoke(RXTASKLIST, {});
    EXPECT_EQ(errors.Text(), "Error in getting switchlist\n");
    EXPECT_EQ(r.text, "0");
    EXPECT_TRUE(fake::S().poolSets.empty());
}

// A hint is only a hint: a block it sizes that cannot be had (a hint of
// 4294967295, 4 GB in the 32-bit form, in a limited address space) is
// sized from the pid directories, and the list is read whole.
TEST(TaskList, ABlockTheHintSizesThatCannotBeHadIsSizedFromThePidDirectories) {
    const auto list = MakeList(3);
    fake::S().switchLists = {list};
    fake::S().countHint = wren::kIs16 ? 65535u : 4294967295u;
    fake::S().refuseAllocAt = 0;
    Captured errors(stderr);
    EntryResult r = Invoke(RXTASKLIST, {});
    EXPECT_EQ(errors.Text(), "");
    EXPECT_EQ(r.text, "3");
    ExpectSets(ExpectedSets(list));
    EXPECT_EQ(fake::CountCalls("SysCountProcesses"), 1u);
    const auto &sizes = fake::S().allocSizes;
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], SwBlockSize<wren::SwBlock>(fake::S().countHint));
    EXPECT_LT(sizes[1], SwBlockSize<wren::SwBlock>(100)) << "sized from the 3 processes";
}

TEST(TaskList, TitlesFillTheirField) {
    std::string longTitle(100, 't');
    fake::S().switchLists = {{{7, longTitle}}};
    Invoke(RXTASKLIST, {});
    ASSERT_GE(fake::S().poolSets.size(), 2u);
    EXPECT_EQ(fake::S().poolSets[1].value, std::string(wren::kIs16 ? 60 : 63, 't'));
}

TEST(TaskList, MoreThanAThousandEntries) {
    // 16-bit: a block is at most 65535 bytes, which holds 780 entries;
    // the 32-bit build lists them all. No name or number is cut.
    auto list = MakeList(1200, 1);
    fake::S().switchLists = {list};
    EntryResult r = Invoke(RXTASKLIST, {});
    std::size_t listed = wren::kIs16 ? 780 : 1200;
    EXPECT_EQ(r.text, std::to_string(listed));
    if (wren::kIs16) {
        EXPECT_EQ(fake::S().calls[1].args[2], 65535);
    }
    list.resize(listed);
    ExpectSets(ExpectedSets(list));
}

TEST(TaskList, SixteenBitListHoldsOnlySixteenBitPids) {
    fake::S().switchLists = {{{70000, "big"}, {65535, "edge"}}};
    EntryResult r = Invoke(RXTASKLIST, {});
    if (wren::kIs16) {
        EXPECT_EQ(r.text, "1");
        EXPECT_EQ(fake::S().poolSets[2].value, "65535");
    } else {
        EXPECT_EQ(r.text, "2");
        EXPECT_EQ(fake::S().poolSets[2].value, "70000");
    }
}

}  // namespace
