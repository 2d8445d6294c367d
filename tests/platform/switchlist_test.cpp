// WinQuerySwitchList from /proc, with processes this test starts.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "os2_services.h"
#include "sys.h"

namespace {

struct Child {
    pid_t pid;
    std::string title;
};

// Waits (up to 10 s) until a forked child has exec'd "sleep", so that
// /proc shows its new command line.
void AwaitSleep(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
    for (int i = 0; i < 2000; ++i) {
        FILE *f = std::fopen(path.c_str(), "r");
        char buf[64] = {};
        if (f != nullptr) {
            std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            std::fclose(f);
            if (n > 0 && std::strcmp(buf, "sleep") == 0)
                return;
        }
        usleep(5000);
    }
    ADD_FAILURE() << "process " << pid << " never exec'd sleep";
}

// A sleeping child whose command line is "sleep <seconds>"; the odd
// seconds make the title unique to this run.
Child StartSleeper(int k) {
    std::string seconds = "1000." + std::to_string(k) + std::to_string(getpid());
    pid_t pid = fork();
    if (pid == 0) {
        execlp("sleep", "sleep", seconds.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    AwaitSleep(pid);
    return {pid, "sleep " + seconds};
}

void Stop(const std::vector<Child> &children) {
    for (const Child &c : children) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
}

template <typename Block, typename Entry>
std::vector<Entry> Query(std::uint32_t (*query)(Block *, std::size_t)) {
    std::uint32_t count = query(nullptr, 0);
    EXPECT_GT(count, 0u);
    std::size_t size = SwBlockSize<Block>(count);
    std::vector<char> block(size);
    std::uint32_t placed = query(reinterpret_cast<Block *>(block.data()), size);
    EXPECT_LE(placed, SwEntriesThatFit<Block>(size));
    std::vector<Entry> entries(placed);
    std::memcpy(entries.data(), block.data() + offsetof(Block, aswentry), placed * sizeof(Entry));
    return entries;
}

std::uint32_t Query32(SWBLOCK *b, std::size_t cb) {
    return WinQuerySwitchList(0, b, static_cast<std::uint32_t>(cb));
}
std::uint32_t Query16(SWBLOCK16 *b, std::size_t cb) {
    return Win16QuerySwitchList(0, b, static_cast<std::uint16_t>(cb));
}

class SwitchList : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= 3; ++k)
            children_.push_back(StartSleeper(k));
    }
    void TearDown() override {
        plat::ResetSys();
        Stop(children_);
    }
    std::vector<Child> children_;
};

template <typename Entry>
const Entry *Find(const std::vector<Entry> &entries, pid_t pid) {
    for (const Entry &e : entries)
        if (e.swctl.idProcess == static_cast<std::uint32_t>(pid))
            return &e;
    return nullptr;
}

TEST_F(SwitchList, ListsStartedProcessesInPidOrder) {
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    for (const Child &c : children_) {
        const SWENTRY *e = Find(entries, c.pid);
        ASSERT_NE(e, nullptr) << c.title;
        EXPECT_STREQ(e->swctl.szSwtitle, c.title.c_str());
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.swctl.idProcess < b.swctl.idProcess;
    }));
    const SWENTRY *self = Find(entries, getpid());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(std::strlen(self->swctl.szSwtitle), std::min<std::size_t>(63, std::strlen(self->swctl.szSwtitle)));
}

TEST_F(SwitchList, SixteenBitFormHoldsSixteenBitPids) {
    auto entries = Query<SWBLOCK16, SWENTRY16>(Query16);
    for (const Child &c : children_) {
        const SWENTRY16 *e = Find(entries, c.pid);
        if (c.pid > 0xFFFF) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->swctl.szSwtitle, c.title.c_str());
    }
}

TEST_F(SwitchList, FillNeverPassesTheBlock) {
    constexpr std::size_t kRoom = 2;
    std::vector<char> block(SwBlockSize<SWBLOCK>(kRoom - 1) + 32, 'Z');
    std::size_t size = SwBlockSize<SWBLOCK>(kRoom - 1);
    EXPECT_EQ(Query32(reinterpret_cast<SWBLOCK *>(block.data()), size), kRoom);
    for (std::size_t i = size; i < block.size(); ++i)
        ASSERT_EQ(block[i], 'Z') << i;
    EXPECT_EQ(Query32(reinterpret_cast<SWBLOCK *>(block.data()), 3), 0u);
}

TEST_F(SwitchList, ZombiesAreLeftOut) {
    pid_t zombie = fork();
    if (zombie == 0)
        _exit(0);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT);
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    EXPECT_EQ(Find(entries, zombie), nullptr);
    waitpid(zombie, nullptr, 0);
}

TEST_F(SwitchList, UnreadableProcGivesZero) {
    plat::Sys().opendir = [](const char *) -> DIR * {
        errno = EACCES;
        return nullptr;
    };
    EXPECT_EQ(WinQuerySwitchList(0, nullptr, 0), 0u);
    EXPECT_EQ(Win16QuerySwitchList(0, nullptr, 0), 0u);
    std::vector<char> block(1024);
    EXPECT_EQ(WinQuerySwitchList(0, reinterpret_cast<SWBLOCK *>(block.data()), 1024), 0u);
}

pid_t gVanishing = 0;
TEST_F(SwitchList, AProcessThatVanishesMidScanIsSkipped) {
    gVanishing = children_[1].pid;
    plat::Sys().open = [](const char *path, int flags) {
        std::string gone = "/proc/" + std::to_string(gVanishing) + "/cmdline";
        if (gone == path) {
            errno = ENOENT;
            return -1;
        }
        return ::open(path, flags);
    };
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    EXPECT_EQ(Find(entries, children_[1].pid), nullptr);
    EXPECT_NE(Find(entries, children_[0].pid), nullptr);
    EXPECT_NE(Find(entries, children_[2].pid), nullptr);
}

// A command line as /proc would give it, handed out for one pid through a
// pipe that holds it.
pid_t gCrafted = 0;
std::string gCraftedLine;
int OpenCrafted(const char *path, int flags) {
    if ("/proc/" + std::to_string(gCrafted) + "/cmdline" != path)
        return ::open(path, flags);
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    ssize_t written = write(ends[1], gCraftedLine.data(), gCraftedLine.size());
    close(ends[1]);
    if (written != static_cast<ssize_t>(gCraftedLine.size())) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

TEST_F(SwitchList, TitlesAreOneLineOfWholeCharacters) {
    const std::string a56(56, 'a'), a58(58, 'a'), a61(61, 'a');
    struct Case {
        std::string cmdline, title32, title16;
    } cases[] = {
        {std::string("evil\n00001 init\x1b[2J\0arg\0", 24), "evil?00001 init?[2J arg",
         "evil?00001 init?[2J arg"},
        {std::string("tab\there\x7f\0", 10), "tab?here?", "tab?here?"},
        // A two-byte character across the 32-bit cut is left out whole.
        {"sleep " + a56 + "\xC3\xA9tail", "sleep " + a56, ("sleep " + a56).substr(0, 60)},
        // A three-byte character across the 16-bit cut.
        {a58 + "\xE2\x82\xACx", a58 + "\xE2\x82\xACx", a58},
        // A character that ends right at the cut stays.
        {a61 + "\xC3\xA9zz", a61 + "\xC3\xA9", a61.substr(0, 60)},
    };
    gCrafted = children_[0].pid;
    plat::Sys().open = OpenCrafted;
    for (const Case &c : cases) {
        gCraftedLine = c.cmdline;
        auto wide = Query<SWBLOCK, SWENTRY>(Query32);
        const SWENTRY *e = Find(wide, gCrafted);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::string(e->swctl.szSwtitle), c.title32);
        if (gCrafted > 0xFFFF)
            continue;
        auto narrow = Query<SWBLOCK16, SWENTRY16>(Query16);
        const SWENTRY16 *n = Find(narrow, gCrafted);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(std::string(n->swctl.szSwtitle), c.title16);
    }
}

TEST(SwitchListTitle, ArgumentsJoinedAndCutToTheField) {
    // sleep adds up its arguments: a long command line of one process.
    std::vector<std::string> args{"sleep", "100"};
    for (int i = 0; i < 40; ++i)
        args.push_back("0");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execvp("sleep", argv.data());
        _exit(127);
    }
    AwaitSleep(pid);
    auto wide = Query<SWBLOCK, SWENTRY>(Query32);
    const SWENTRY *e = Find(wide, pid);
    ASSERT_NE(e, nullptr);
    std::string full = "sleep 100";
    for (int i = 0; i < 40; ++i)
        full += " 0";
    EXPECT_EQ(std::string(e->swctl.szSwtitle), full.substr(0, 63));
    if (pid <= 0xFFFF) {
        auto narrow = Query<SWBLOCK16, SWENTRY16>(Query16);
        const SWENTRY16 *n = Find(narrow, pid);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(std::string(n->swctl.szSwtitle), full.substr(0, 60));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace
