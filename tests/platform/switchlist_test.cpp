// WinQuerySwitchList from /proc, with processes this test starts.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "child_report.h"
#include "dirents.h"
#include "empty_args.h"
#include "emulation.h"
#include "os2_services.h"
#include "procentry.h"
#include "suite_services.h"
#include "swblock.h"
#include "switchlist_reader.h"
#include "syscalls.h"
#include "zombie.h"

namespace {

struct Child {
    pid_t pid;
    std::string title;
};

// Waits (up to 10 s) until a forked child has exec'd "sleep", so that
// /proc shows its new command line (under an emulator, after the
// emulator's).
void AwaitSleep(pid_t pid) {
    std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
    const std::string sleep("sleep", 6);
    for (int i = 0; i < 2000; ++i) {
        std::string shown;
        if (FILE *f = std::fopen(path.c_str(), "r")) {
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
                shown.append(chunk, n);
            std::fclose(f);
        }
        if (shown.rfind(sleep, 0) == 0 || shown.find('\0' + sleep) != std::string::npos)
            return;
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
    std::vector<Entry> entries;
    for (std::uint32_t i = 0; i < placed; ++i)
        entries.push_back(SwEntryAt(reinterpret_cast<const Block *>(block.data()), i));
    return entries;
}

std::uint32_t Query32(SWBLOCK *b, std::size_t cb) {
    return WinQuerySwitchList(0, b, static_cast<std::uint32_t>(cb));
}
std::uint32_t Query16(SWBLOCK16 *b, std::size_t cb) {
    return Win16QuerySwitchList(0, b, static_cast<std::uint16_t>(cb));
}

// With three sleepers of known titles, for the tests that look for them.
class SwitchList : public ::testing::Test {
protected:
    void SetUp() override {
        for (int k = 1; k <= 3; ++k)
            children_.push_back(StartSleeper(k));
    }
    void TearDown() override { Stop(children_); }
    std::vector<Child> children_;
};

template <typename Entry>
const Entry *Find(const std::vector<Entry> &entries, pid_t pid) {
    for (const Entry &e : entries)
        if (e.swctl.idProcess == static_cast<std::uint32_t>(pid))
            return &e;
    return nullptr;
}

// On a busy machine the 16-bit list's 780 entries are full of lower pids
// before a test's own process: then it is not looked for there.
constexpr char kNarrowListFull[] =
    "the 16-bit list is full here (780 entries of lower pids): this test's own processes "
    "were not looked for in it";
bool NoRoomFor(const std::vector<SWENTRY16> &narrow, pid_t pid) {
    return Find(narrow, pid) == nullptr &&
           narrow.size() == SwEntriesThatFit<SWBLOCK16>(SwBlockSize<SWBLOCK16>(UINT64_MAX));
}

TEST_F(SwitchList, ListsStartedProcessesInPidOrder) {
    const std::string &emulated = EmulatorInCommandLines();
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    for (const Child &c : children_) {
        const SWENTRY *e = Find(entries, c.pid);
        ASSERT_NE(e, nullptr) << c.title;
        if (emulated.empty()) {
            EXPECT_STREQ(e->swctl.szSwtitle, c.title.c_str());
        }
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.swctl.idProcess < b.swctl.idProcess;
    }));
    if (!emulated.empty())
        GTEST_SKIP() << emulated;
    // This test program too: its path and arguments (plain ASCII), joined
    // and cut to the field.
    const SWENTRY *self = Find(entries, getpid());
    ASSERT_NE(self, nullptr);
    std::string own;
    if (FILE *f = std::fopen("/proc/self/cmdline", "r")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            own += c == '\0' ? ' ' : static_cast<char>(c);
        std::fclose(f);
    }
    while (!own.empty() && own.back() == ' ')
        own.pop_back();
    EXPECT_EQ(std::string(self->swctl.szSwtitle), own.substr(0, 63));
}

TEST_F(SwitchList, SixteenBitFormHoldsSixteenBitPids) {
    auto entries = Query<SWBLOCK16, SWENTRY16>(Query16);
    bool crowded = false;
    for (const Child &c : children_) {
        const SWENTRY16 *e = Find(entries, c.pid);
        if (c.pid > 0xFFFF) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        if (NoRoomFor(entries, c.pid)) {
            crowded = true;
            continue;
        }
        ASSERT_NE(e, nullptr);
        if (EmulatorInCommandLines().empty()) {
            EXPECT_STREQ(e->swctl.szSwtitle, c.title.c_str());
        }
    }
    for (const SWENTRY16 &e : entries)
        EXPECT_LE(e.swctl.idProcess, 0xFFFFu);
    if (crowded)
        GTEST_SKIP() << kNarrowListFull;
    if (!EmulatorInCommandLines().empty())
        GTEST_SKIP() << EmulatorInCommandLines();
}

TEST(SwitchListQuery, FillNeverPassesTheBlock) {
    constexpr std::size_t kRoom = 2;
    std::vector<char> block(SwBlockSize<SWBLOCK>(kRoom - 1) + 32, 'Z');
    std::size_t size = SwBlockSize<SWBLOCK>(kRoom - 1);
    EXPECT_EQ(Query32(reinterpret_cast<SWBLOCK *>(block.data()), size), kRoom);
    for (std::size_t i = size; i < block.size(); ++i)
        ASSERT_EQ(block[i], 'Z') << i;
    // A block smaller than its own count field gets nothing written.
    std::fill(block.begin(), block.end(), 'Z');
    EXPECT_EQ(Query32(reinterpret_cast<SWBLOCK *>(block.data()), 3), 0u);
    EXPECT_EQ(Query16(reinterpret_cast<SWBLOCK16 *>(block.data()), 1), 0u);
    for (std::size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(block[i], 'Z') << i;
}

TEST(SwitchListQuery, ZombiesAreLeftOut) {
    pid_t zombie = StartZombie();
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    EXPECT_EQ(Find(entries, zombie), nullptr);
    waitpid(zombie, nullptr, 0);
}

TEST_F(SwitchList, InterruptedReadsOfCommandLinesAreRetried) {
    static int reads;
    reads = 0;
    plat::Sys().read = [](int fd, void *buffer, std::size_t n) -> ssize_t {
        if (reads++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::read(fd, buffer, n);
    };
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    for (const Child &c : children_) {
        const SWENTRY *e = Find(entries, c.pid);
        ASSERT_NE(e, nullptr) << c.title;
        if (EmulatorInCommandLines().empty()) {
            EXPECT_STREQ(e->swctl.szSwtitle, c.title.c_str());
        }
    }
    if (!EmulatorInCommandLines().empty())
        GTEST_SKIP() << EmulatorInCommandLines();
}

// What a list that stops short leaves out is counted as the list would
// hold it: the live processes in the range, not zombies; -1 where the
// list itself would fail.
TEST_F(SwitchList, CountsWhatAListWouldHoldInARange) {
    for (const Child &c : children_) {
        const auto pid = static_cast<std::uint32_t>(c.pid);
        EXPECT_EQ(SysCountListable(pid - 1, pid), 1) << c.title;
        EXPECT_EQ(SysCountListable(pid, pid), 0) << c.title;
    }
    const auto first = static_cast<std::uint32_t>(children_.front().pid);
    EXPECT_GE(SysCountListable(first - 1, UINT32_MAX), 3);
    EXPECT_EQ(SysCountListable(UINT32_MAX - 1, UINT32_MAX), 0);
    pid_t zombie = StartZombie();
    EXPECT_EQ(SysCountListable(static_cast<std::uint32_t>(zombie) - 1,
                               static_cast<std::uint32_t>(zombie)),
              0);
    waitpid(zombie, nullptr, 0);
    plat::Sys().openat = [](int, const char *, int) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(SysCountListable(first - 1, first), -1);
    plat::Sys().open = [](const char *, int) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(SysCountListable(0, UINT32_MAX), -1);
}

TEST(SwitchListQuery, UnreadableProcGivesZero) {
    plat::Sys().open = [](const char *path, int flags) {
        if (std::strcmp(path, "/proc") == 0) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags);
    };
    EXPECT_EQ(WinQuerySwitchList(0, nullptr, 0), 0u);
    EXPECT_EQ(Win16QuerySwitchList(0, nullptr, 0), 0u);
    std::vector<char> block(1024);
    EXPECT_EQ(WinQuerySwitchList(0, reinterpret_cast<SWBLOCK *>(block.data()), 1024), 0u);
}

pid_t gVanishing = 0;
TEST_F(SwitchList, AProcessThatVanishesMidScanIsSkipped) {
    gVanishing = children_[1].pid;
    plat::Sys().openat = [](int dir, const char *path, int flags) {
        std::string gone = std::to_string(gVanishing) + "/cmdline";
        if (gone == path) {
            errno = ENOENT;
            return -1;
        }
        return ::openat(dir, path, flags);
    };
    auto entries = Query<SWBLOCK, SWENTRY>(Query32);
    EXPECT_EQ(Find(entries, children_[1].pid), nullptr);
    EXPECT_NE(Find(entries, children_[0].pid), nullptr);
    EXPECT_NE(Find(entries, children_[2].pid), nullptr);
}

// A process of ours whose command line is exactly args, once it shows it.
pid_t StartIdle(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    std::string cmdline;
    for (const std::string &a : args) {
        argv.push_back(const_cast<char *>(a.c_str()));
        cmdline += a + '\0';
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(WREN_IDLE_PROCESS, argv.data());
        _exit(127);
    }
    std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
    for (int i = 0; i < 2000; ++i) {
        std::string shown;
        if (FILE *f = std::fopen(path.c_str(), "r")) {
            char chunk[4096];
            std::size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
                shown.append(chunk, n);
            std::fclose(f);
        }
        if (shown == cmdline)
            return pid;
        usleep(5000);
    }
    ADD_FAILURE() << "process " << pid << " never showed its command line";
    return pid;
}

// How ps shows a process's command line in a UTF-8 locale.
std::string PsArgs(pid_t pid) {
    std::string command = "LC_ALL=C.UTF-8 ps -ww -o args= -p " + std::to_string(pid);
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0)
            out.append(chunk, n);
        pclose(p);
    }
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Shown text cut to at most room bytes, never inside a UTF-8 character.
std::string CutToField(const std::string &shown, std::size_t room) {
    if (shown.size() <= room)
        return shown;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
        --cut;
    return shown.substr(0, cut);
}

template <typename Entry>
std::string TitleOf(const std::vector<Entry> &entries, pid_t pid) {
    const Entry *e = Find(entries, pid);
    return e == nullptr ? "(not listed)" : std::string(e->swctl.szSwtitle);
}

// Hostile command lines, each shown by the one rule of titles: a '?' for
// each character that is not printable and each byte that is not part
// of a character, never more, cut to each form's field. Every supported
// ps shows them so as well, except where a case says: C1 controls, which
// newer ones show as a '?' for each byte, and format characters, which
// they print.
TEST(SwitchListTitle, ShownAsPsShowsThem) {
    if (!EmulatorInCommandLines().empty())
        GTEST_SKIP() << EmulatorInCommandLines();
    const std::string a56(56, 'a'), a58(58, 'a'), a61(61, 'a');
    const std::vector<std::string> empty300(300, "");
    std::vector<std::string> aThen300 = empty300, then300z = empty300;
    aThen300.insert(aThen300.begin(), "a");
    then300z.push_back("z");
    std::string manyInvalid;
    for (int i = 0; i < 70; ++i)
        manyInvalid += "\xF4\x90\x80\x80";  // past U+10FFFF: one '?' each
    struct Case {
        const char *label;
        std::vector<std::string> args;
        std::string shown;  // the whole title, before the cut
        bool asEveryPs;
    } cases[] = {
        {"line end and escape", {"evil\n00001 init\x1b[2J", "arg"}, "evil 00001 init?[2J arg", true},
        {"tab and delete", {"tab\there\x7f"}, "tab?here?", true},
        {"C1 control sequence introducer", {"c1\xC2\x9B" "31mred"}, "c1?31mred", false},
        {"C1 next line", {"nel\xC2\x85line"}, "nel?line", false},
        {"first and last C1 controls, then no-break space",
         {"c1\xC2\x80\xC2\x9F\xC2\xA0"}, "c1??\xC2\xA0", false},
        {"raw byte 0x9B", {"raw\x9B[2J"}, "raw?[2J", true},
        {"sequence cut short", {"trunc\xE2\x82", "x"}, "trunc?? x", true},
        {"surrogate and overlong", {"sur\xED\xA0\x80o\xC0\xAF"}, "sur???o??", true},
        {"line separator", {"ls\xE2\x80\xA8x"}, "ls?x", true},
        {"printable UTF-8", {"caf\xC3\xA9 \xE4\xB8\xAD e\xCC\x81"},
         "caf\xC3\xA9 \xE4\xB8\xAD e\xCC\x81", true},
        {"right-to-left override", {"rlo\xE2\x80\xAE" "cba", "1"}, "rlo?cba 1", false},
        {"zero-width space and byte order mark", {"z\xE2\x80\x8B" "b\xEF\xBB\xBF"}, "z?b?", false},
        {"empty last arguments", {"idle", "1", "", ""}, "idle 1", true},
        // Arguments all empty (one empty argument is what the kernel
        // makes of an empty argv): ps shows "?", never an empty title.
        {"arguments all empty", {"", ""}, "?", true},
        {"one empty argument", {""}, "?", true},
        {"more empty arguments than one read takes", empty300, "?", true},
        {"a word, then more empty arguments than one read takes", aThen300, "a", true},
        {"more empty arguments than one read takes, then a word", then300z,
         std::string(300, ' ') + "z", true},
        {"two-byte character across the 32-bit cut", {"sleep " + a56 + "\xC3\xA9tail"},
         "sleep " + a56 + "\xC3\xA9tail", true},
        {"three-byte character across the 16-bit cut", {a58 + "\xE2\x82\xACx"}, a58 + "\xE2\x82\xACx", true},
        {"character ending at the cut", {a61 + "\xC3\xA9zz"}, a61 + "\xC3\xA9zz", true},
        {"four bytes of command line to each '?'", {manyInvalid}, std::string(70, '?'), true},
    };
    bool crowded = false;
    for (const Case &c : cases) {
        pid_t pid = StartIdle(c.args);
        if (c.asEveryPs) {
            EXPECT_EQ(PsArgs(pid), c.shown) << c.label;
        }
        auto wide = Query<SWBLOCK, SWENTRY>(Query32);
        EXPECT_EQ(TitleOf(wide, pid), CutToField(c.shown, 63)) << c.label;
        if (pid <= 0xFFFF) {
            auto narrow = Query<SWBLOCK16, SWENTRY16>(Query16);
            if (NoRoomFor(narrow, pid)) {
                crowded = true;
            } else {
                EXPECT_EQ(TitleOf(narrow, pid), CutToField(c.shown, 60)) << c.label;
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (crowded)
        GTEST_SKIP() << kNarrowListFull;
}

// A scripted /proc: the first listing (the count query) holds the
// long-lived pids; every later one has new processes with lower pids in
// front of them, as after a pid wrap-around. Each read of the directory
// hands out a few entries, so that a listing takes many reads.
struct ScriptedProc {
    std::vector<std::uint32_t> longLived{300, 400, 500};
    std::uint32_t newcomers = 40;
    std::size_t failAfter = SIZE_MAX;  // entries a listing hands out before EIO
    bool cutShort = false;             // a read's last entry runs past its end
    int listings = 0;
    std::vector<std::uint32_t> listing;
    std::size_t next = 0;
} gProc;
// The first opening of /proc is the count query's, which reads nothing.
int OpenScriptedProc() {
    gProc.listing.clear();
    if (gProc.listings++ > 0)
        for (std::uint32_t pid = 1; pid <= gProc.newcomers; ++pid)
            gProc.listing.push_back(pid);
    gProc.listing.insert(gProc.listing.end(), gProc.longLived.begin(), gProc.longLived.end());
    gProc.next = 0;
    return ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
ssize_t ReadScriptedProc(int, void *buffer, std::size_t size) {
    constexpr int kEntriesARead = 3;
    if (gProc.next == gProc.failAfter) {
        errno = EIO;
        return -1;
    }
    std::size_t used = 0;
    for (int i = 0; i < kEntriesARead && gProc.next < gProc.listing.size() &&
                    gProc.next != gProc.failAfter;
         ++i) {
        if (!AppendDirent(buffer, size, used, std::to_string(gProc.listing[gProc.next]).c_str()))
            break;
        ++gProc.next;
    }
    if (gProc.cutShort && used > 0)
        --used;
    return static_cast<ssize_t>(used);
}
// A descriptor that reads text, from a pipe.
int Serving(const std::string &text) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    if (write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return -1;
    close(ends[1]);
    return ends[0];
}

// The scripted processes' files: "prog PID" as every command line, but
// where a test gives a pid an empty one and a stat of its own.
std::uint32_t gNoCmdline = 0;
std::string gStat;
int OpenScripted(const char *path, int flags) {
    return std::strcmp(path, "/proc") == 0 ? OpenScriptedProc() : ::open(path, flags);
}
int OpenScriptedCmdline(int, const char *path, int) {
    unsigned pid = 0;
    char leaf[16] = {};
    if (std::sscanf(path, "%u/%15s", &pid, leaf) != 2)
        return -1;
    if (pid == gNoCmdline)
        return Serving(std::strcmp(leaf, "stat") == 0 ? gStat : "");
    if (std::strcmp(leaf, "cmdline") != 0)
        return -1;
    return Serving("prog " + std::to_string(pid) + '\0');
}

void ScriptTheProcDirectory() {
    plat::Sys().open = OpenScripted;
    plat::Sys().getdents64 = ReadScriptedProc;
    plat::Sys().openat = OpenScriptedCmdline;
}

template <typename Block>
bool ReadListedPids(std::vector<std::uint32_t> &pids) {
    ::SwitchList<Block> list;
    if (!ReadSwitchList(list))
        return false;
    for (std::size_t i = 0; i < list.count; ++i)
        pids.push_back(SwEntryAt(list.block, i).swctl.idProcess);
    SysFree(list.block);
    return true;
}

// The pids listed; none when the list was refused.
template <typename Block>
std::vector<std::uint32_t> ReadPids() {
    std::vector<std::uint32_t> pids;
    ReadListedPids<Block>(pids);
    return pids;
}

TEST(SwitchListReader, KeepsProcessesThatLiveThroughTheRead) {
    ScriptTheProcDirectory();
    for (auto read : {ReadPids<SWBLOCK>, ReadPids<SWBLOCK16>}) {
        gProc = ScriptedProc{};
        std::vector<std::uint32_t> pids = read();
        ASSERT_EQ(pids.size(), gProc.newcomers + gProc.longLived.size());
        for (std::uint32_t pid : gProc.longLived)
            EXPECT_NE(std::find(pids.begin(), pids.end(), pid), pids.end()) << pid;
    }
    // The 16-bit list stops at its 780 entries however the list grows.
    gProc = ScriptedProc{};
    gProc.newcomers = 2000;
    EXPECT_EQ(ReadPids<SWBLOCK16>().size(), 780u);
}

// Whatever order the directory lists them in, the entries come in
// ascending pid, each with its place in the list as its handle.
template <typename Block>
void ExpectInPidOrderWithHandles(std::uint32_t (*query)(Block *, std::size_t),
                                 const std::vector<std::uint32_t> &listed) {
    gProc = ScriptedProc{};
    gProc.longLived = listed;
    gProc.newcomers = 0;
    std::vector<char> block(SwBlockSize<Block>(listed.size()));
    auto *b = reinterpret_cast<Block *>(block.data());
    ASSERT_EQ(query(b, block.size()), listed.size());
    std::vector<std::uint32_t> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const auto entry = SwEntryAt(b, i);
        EXPECT_EQ(entry.swctl.idProcess, sorted[i]) << sizeof(Block) << ", entry " << i;
        EXPECT_EQ(entry.hswitch, i + 1) << sizeof(Block) << ", entry " << i;
    }
}

TEST(SwitchListReader, EntriesInPidOrderWhateverTheDirectorysOrder) {
    ScriptTheProcDirectory();
    for (const std::vector<std::uint32_t> &listed :
         {std::vector<std::uint32_t>{300, 400, 500}, {500, 300, 400}, {400, 500, 300}}) {
        ExpectInPidOrderWithHandles(Query32, listed);
        ExpectInPidOrderWithHandles(Query16, listed);
    }
}

TEST(SwitchListReader, ADirectoryThatFailsPartWayIsNoList) {
    // The end of a listing and a failed read look alike but for errno:
    // a list cut short by a failure is reported, not taken as whole.
    ScriptTheProcDirectory();
    for (auto read : {ReadPids<SWBLOCK>, ReadPids<SWBLOCK16>}) {
        gProc = ScriptedProc{};
        gProc.failAfter = 2;
        EXPECT_TRUE(read().empty());
        // Nor is a read whose last entry is cut short taken as far as it goes.
        gProc = ScriptedProc{};
        gProc.cutShort = true;
        EXPECT_TRUE(read().empty());
    }
}

// A process without a command line is told by its stat: kernel threads
// (by their flag), zombies and processes on their way out are left out;
// any other is listed as ps shows it, its comm (up to the last ')', made
// terminal-safe) in brackets.
TEST(SwitchListReader, AProcessWithoutACommandLineIsToldByItsStat) {
    ScriptTheProcDirectory();
    const struct {
        const char *stat;
        const char *title;  // nullptr: left out
    } cases[] = {
        {"400 (kthreadd) S 0 0 0 0 -1 2129984 0 0", nullptr},     // PF_KTHREAD
        {"400 (kworker/0:1-events) I 2 0 0 0 -1 69238880 0", nullptr},
        {"400 (hideme) S 1 400 400 0 -1 4194560 0 0", "[hideme]"},  // emptied by prctl
        {"400 (a) b) S 1 400 400 0 -1 4194560 0", "[a) b]"},
        {"400 (\x1b[2Jx) S 1 400 400 0 -1 4194560 0", "[?[2Jx]"},
        {"400 (gone) Z 1 400 400 0 -1 4227084 0", nullptr},
        {"400 (leaving) R 1 400 400 0 -1 4194564 0", nullptr},  // PF_EXITING
        // Fields up to num_threads: a zombie alone in its group is over;
        // one whose other threads run on (its main thread ended) lives.
        {"400 (gone) Z 1 400 400 0 -1 4227148 0 0 0 0 0 0 0 0 20 0 1 0", nullptr},
        {"400 (ghost) Z 1 400 400 0 -1 4227084 0 0 0 0 0 0 0 0 20 0 2 0", "[ghost] <defunct>"},
        {"400 (kworker/u8:0) I 2 0 0 0 -1 69238880 0 0 0 0 0 0 0 0 20 0 2 0", nullptr},
        // A comm longer than the kernel gives (64 bytes) is cut to that.
        {"400 (cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc) Z 1 400 400 0 -1 4227084 0 0 0 0 0 0 0 0 20 0 2 0", "[cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc"},
    };
    for (const auto &c : cases) {
        gProc = ScriptedProc{};
        gNoCmdline = 400;
        gStat = c.stat;
        ::SwitchList<SWBLOCK> list;
        ASSERT_TRUE(ReadSwitchList(list)) << c.stat;
        std::string title = "(left out)";
        for (std::size_t i = 0; i < list.count; ++i) {
            const SWENTRY e = SwEntryAt(list.block, i);
            if (e.swctl.idProcess == 400)
                title = e.swctl.szSwtitle;
        }
        SysFree(list.block);
        EXPECT_EQ(title, c.title != nullptr ? c.title : "(left out)") << c.stat;
    }
    // A stat that cannot be made sense of is no reason to leave one out.
    gProc = ScriptedProc{};
    gStat = "400 garbled";
    EXPECT_TRUE(ReadPids<SWBLOCK>().empty());
    gNoCmdline = 0;
}

// Each file of a process that fails for any reason but "it has gone"
// fails the whole list: a list silently short of processes is no list.
// Process 400 of the scripted /proc fails; 300 and 500 must be listed
// whenever the list is.
int gOpenErrno = 0, gReadErrno = 0;
std::set<int> gFailingReads;
TEST(SwitchListReader, OnlyAProcessThatHasGoneIsSkipped) {
    ScriptTheProcDirectory();
    plat::Sys().openat = [](int dir, const char *path, int flags) {
        const bool failing = std::strcmp(path, "400/cmdline") == 0;
        if (failing && gOpenErrno != 0) {
            errno = gOpenErrno;
            return -1;
        }
        const int fd = OpenScriptedCmdline(dir, path, flags);
        if (failing && gReadErrno != 0 && fd >= 0)
            gFailingReads.insert(fd);
        return fd;
    };
    plat::Sys().read = [](int fd, void *buffer, std::size_t n) -> ssize_t {
        if (gFailingReads.count(fd) != 0) {
            errno = gReadErrno;
            return -1;
        }
        return ::read(fd, buffer, n);
    };
    plat::Sys().close = [](int fd) {
        gFailingReads.erase(fd);
        return ::close(fd);
    };
    // (EPERM for every process, the caller's own among them, is no
    // process hidden: see AnEpermIsAHiddenProcessOnlyWhereProcHidesThem.)
    const struct {
        int openErrno, readErrno;
        bool listed;
    } cases[] = {
        {ENOENT, 0, true}, {0, ESRCH, true},   {EPERM, 0, false},  {EMFILE, 0, false},
        {ENFILE, 0, false},
        {EACCES, 0, false}, {ENOMEM, 0, false}, {0, EIO, false},   {0, ENOMEM, false},
    };
    for (const auto &c : cases) {
        gProc = ScriptedProc{};
        gProc.newcomers = 0;
        gOpenErrno = c.openErrno;
        gReadErrno = c.readErrno;
        std::vector<char> block(SwBlockSize<SWBLOCK>(8));
        SWBLOCK *b = reinterpret_cast<SWBLOCK *>(block.data());
        SetSwCount(b, 4242);
        const std::uint32_t placed = Query32(b, block.size());
        const std::string label = std::string("open ") + std::strerror(c.openErrno) + ", read " +
                                  std::strerror(c.readErrno);
        if (c.listed) {
            std::vector<std::uint32_t> pids;
            for (std::uint32_t i = 0; i < placed; ++i)
                pids.push_back(SwEntryAt(b, i).swctl.idProcess);
            EXPECT_EQ(pids, (std::vector<std::uint32_t>{300, 500})) << label;
            EXPECT_EQ(SwCount(b), placed) << label;
        } else {
            EXPECT_EQ(placed, 0u) << label;
            EXPECT_EQ(SwCount(b), 4242u) << label << ": the count was written";
        }
    }
    gOpenErrno = gReadErrno = 0;
}

// The count query's hint, the thread count of /proc/loadavg, which a
// container may rewrite to anything, is bounded by what the host can
// have: kernel.pid_max, or the kernel's ceiling for it (4194304) where
// that cannot be read. A hint up to the default pid_max is taken as it is.
std::string gLoadavg;
bool gPidMaxUnreadable = false;
TEST(SwitchListReader, AHintIsBoundedByWhatTheHostCanHave) {
    plat::Sys().open = [](const char *path, int flags) {
        if (std::strcmp(path, "/proc/loadavg") == 0)
            return Serving(gLoadavg);
        if (std::strcmp(path, "/proc/sys/kernel/pid_max") == 0 && gPidMaxUnreadable) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags);
    };
    unsigned long long pidMax = 0;
    FILE *f = std::fopen("/proc/sys/kernel/pid_max", "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%llu", &pidMax), 1);
    std::fclose(f);
    const struct {
        const char *threads;
        bool pidMaxUnreadable;
        unsigned long long hint;
    } cases[] = {
        {"4294967295", false, std::min(4294967295ULL, pidMax)},
        {"50000000", false, std::min(50000000ULL, pidMax)},
        {"40000", false, std::min(40000ULL, pidMax)},
        {"150", false, 150},
        {"32768", true, 32768},
        {"4294967295", true, 4194304},
    };
    for (const auto &c : cases) {
        gLoadavg = std::string("0.00 0.00 0.00 1/") + c.threads + " 4242\n";
        gPidMaxUnreadable = c.pidMaxUnreadable;
        const std::string label = std::string(c.threads) + (c.pidMaxUnreadable ? ", no pid_max" : "");
        EXPECT_EQ(WinQuerySwitchList(0, nullptr, 0), c.hint) << label;
        EXPECT_EQ(Win16QuerySwitchList(0, nullptr, 0), std::min(c.hint, 65535ULL)) << label;
    }
}

// An EPERM at a process's open leaves it out only where /proc is mounted
// to hide processes (hidepid), and never for the caller's own entry,
// which no /proc hides from it: elsewhere (a filter or a security module
// answers so) it fails the list, which would else come back silently
// short, without even the caller. Each case is a /proc of its own, in a
// private mount namespace; the opens of every other process's files are
// refused with EPERM, and the caller's too where the case says. Where
// statx gives the mount-id bit with no id (qemu-user leaves it 0), the
// mount at /proc tells. The first EPERM is asked of the entry directly
// too, before any list reaches the caller's own entry, as the 16-bit
// list never does where the caller's pid is past 16 bits.
bool gRefuseOwnEntry = false;
int StatxWithoutAnId(const char *path, unsigned int mask, struct statx *answer) {
    const int rc = ::statx(AT_FDCWD, path, 0, mask, answer);
    answer->stx_mnt_id = 0;
    return rc;
}
const char *gRefusedLeaf = nullptr;  // every file, or only this one
int RefuseOthersWithEperm(int dir, const char *path, int flags) {
    const std::string own = std::to_string(getpid()) + "/";
    const std::string_view leaf = gRefusedLeaf != nullptr ? gRefusedLeaf : "";
    const bool refusedFile = std::string_view(path).ends_with(leaf);
    if (refusedFile && (std::strncmp(path, own.c_str(), own.size()) != 0 || gRefuseOwnEntry)) {
        errno = EPERM;
        return -1;
    }
    return ::openat(dir, path, flags);
}

TEST(SwitchListReader, AnEpermIsAHiddenProcessOnlyWhereProcHidesThem) {
    const struct {
        const char *options;
        bool refuseOwn, noMountId;
        const char *refusedLeaf;
        const char *answer;
    } cases[] = {
        {"", false, false, nullptr, "list refused"},
        {"hidepid=1", false, false, nullptr, "list: itself alone"},
        {"hidepid=2", false, false, nullptr, "list: itself alone"},
        {"hidepid=1", true, false, nullptr, "list refused"},
        {"hidepid=1", true, false, "/cmdline", "list refused"},
        {"hidepid=1", false, true, nullptr, "list: itself alone"},
        {"", false, true, nullptr, "list refused"},
    };
    std::string notAsked;
    for (const auto &c : cases) {
        const std::string report = InChild([&](int out) {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("proc", "/proc", "proc", 0, c.options) != 0) {
                Report(out, std::string("skip: no private /proc here: ") + std::strerror(errno));
                return;
            }
            gRefuseOwnEntry = c.refuseOwn;
            gRefusedLeaf = c.refusedLeaf;
            plat::Sys().openat = RefuseOthersWithEperm;
            if (c.noMountId)
                plat::Sys().statx = StatxWithoutAnId;
            plat::OpenProcDir proc{plat::Descriptor(::open("/proc", O_RDONLY | O_DIRECTORY))};
            Report(out, proc.LeftOutAtOpen(1, EPERM) ? "pid 1 left out;" : "pid 1 fails it;");
            // The 16-bit list cannot hold this process where its pid is
            // past 16 bits: there only the 32-bit list is asked.
            const bool narrowHoldsIt = getpid() <= 0xFFFF;
            for (auto read : {ReadListedPids<SWBLOCK>, ReadListedPids<SWBLOCK16>}) {
                if (read == ReadListedPids<SWBLOCK16> && !narrowHoldsIt) {
                    Report(out, "16-bit list not asked: pid " + std::to_string(getpid()) + ";");
                    break;
                }
                std::vector<std::uint32_t> pids;
                if (!read(pids))
                    Report(out, "list refused;");
                else if (pids.empty())
                    Report(out, "list empty;");
                else if (pids == std::vector<std::uint32_t>{static_cast<std::uint32_t>(getpid())})
                    Report(out, "list: itself alone;");
                else
                    Report(out, "list of " + std::to_string(pids.size()) + ";");
            }
        });
        if (report.rfind("skip: ", 0) == 0)
            GTEST_SKIP() << report;
        const bool hidden = std::strcmp(c.answer, "list: itself alone") == 0;
        std::string expected = std::string(c.answer) + ";";
        if (const std::size_t narrow = report.find("16-bit list not asked: "); narrow != std::string::npos) {
            notAsked = report.substr(narrow, report.size() - narrow - 1);
            expected += report.substr(narrow);
        } else {
            expected += expected;
        }
        expected = (hidden ? "pid 1 left out;" : "pid 1 fails it;") + expected;
        EXPECT_EQ(report, expected) << "/proc with '" << c.options << "'"
                                    << (c.refuseOwn ? ", the caller's entry refused too" : "")
                                    << (c.noMountId ? ", statx without a mount id" : "")
                                    << (c.refusedLeaf != nullptr ? ", only each " : "")
                                    << (c.refusedLeaf != nullptr ? c.refusedLeaf : "");
    }
    if (!notAsked.empty())
        GTEST_SKIP() << notAsked << ", past the 16 bits that list can hold";
}

// A filter that answers EINTR to every open of a process's files, or to
// every read of them, meets no signal: the call is retried a bounded
// number of times and then fails the list, as any other error does,
// instead of spinning for good.
int gInterrupted = 0;
TEST(SwitchListReader, AnEndlesslyInterruptedCallFailsTheList) {
    plat::Sys().openat = [](int, const char *, int) {
        if (++gInterrupted > 1000000)
            std::abort();  // spun: no bound at all
        errno = EINTR;
        return -1;
    };
    for (auto read : {ReadPids<SWBLOCK>, ReadPids<SWBLOCK16>}) {
        gInterrupted = 0;
        EXPECT_TRUE(read().empty());
        EXPECT_EQ(gInterrupted, plat::kRetriesAfterSignal + 1) << "tries of the first open";
    }
    plat::ResetSys();
    plat::Sys().read = [](int, void *, std::size_t) -> ssize_t {
        if (++gInterrupted > 1000000)
            std::abort();  // spun: no bound at all
        errno = EINTR;
        return -1;
    };
    gInterrupted = 0;
    EXPECT_TRUE(ReadPids<SWBLOCK>().empty());
}

// Where /proc is ours is told by the NSpid line of its "self", wherever
// in the file it lies; a status without one proves nothing.
std::string gStatus;
TEST(SwitchListReader, ProcIsOursOnlyWhenItsSelfSaysSo) {
    plat::Sys().open = [](const char *path, int flags) {
        return std::strcmp(path, "/proc/self/status") == 0 ? Serving(gStatus)
                                                           : ::open(path, flags);
    };
    std::string groups = "Groups:";  // 201 supplementary groups
    for (int g = 0; g < 201; ++g)
        groups += " " + std::to_string(1000000000 + g);
    const std::string own = std::to_string(getpid());
    const std::string head = "Name:\tplatform_tests\nPid:\t" + own + "\n" + groups + "\n";
    const struct {
        const char *label;
        std::string status;
        bool listed;
    } cases[] = {
        {"NSpid ours past 2 KB", head + "NStgid:\t" + own + "\nNSpid:\t" + own + "\nNSpgid:\t1\n",
         true},
        {"NSpid ours, the last line", head + "NSpid:\t" + own, true},
        {"NSpid ours and blanks", head + "NSpid:\t" + own + " \t\n", true},
        {"another namespace's past 2 KB", head + "NSpid:\t" + own + "\t7\n", false},
        {"another namespace's, first in the file", "NSpid:\t" + own + "\t7\nPid:\t" + own + "\n",
         false},
        {"another number", head + "NSpid:\t1\n", false},
        {"no NSpid, Pid ours", head, false},
        {"a line that only begins so", head + "NSpidX:\t" + own + "\n", false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        gStatus = c.status;
        ::SwitchList<SWBLOCK> list;
        const bool listed = ReadSwitchList(list);
        if (listed)
            SysFree(list.block);
        EXPECT_EQ(listed, c.listed) << c.label;
    }
}

// A real process that emptied its argument range is listed as ps shows
// it; the kernel's own threads are not listed. Under an emulator the
// argument range the kernel shows is the emulator's, which the program
// cannot reach: only the kernel threads are checked there.
TEST(SwitchListTitle, AnEmptiedCommandLineIsShownAsPsShowsIt) {
    const char *names[] = {"hideme", "\x1b[2Jhide)me"};
    const std::string &emulated = EmulatorInCommandLines();
    for (const char *name : names) {
        if (!emulated.empty())
            break;
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_NAME, name, 0, 0, 0);
            const char ok = EmptyOwnArguments() ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1 || ok != 'y')
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char ok = 0;
        const bool told = read(ready[0], &ok, 1) == 1;
        close(ready[0]);
        std::string shown, listed;
        if (told && ok == 'y') {
            shown = PsArgs(pid);
            listed = TitleOf(Query<SWBLOCK, SWENTRY>(Query32), pid);
        }
        // Ended before any check, so that a failed one leaves no child
        // behind (it would hold the test's output open).
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(told && ok == 'y') << "the kernel refused PR_SET_MM_MAP";
        ASSERT_FALSE(shown.empty());
        ASSERT_EQ(shown.front(), '[') << shown;
        EXPECT_EQ(listed, CutToField(shown, 63)) << name;
    }
    // Kernel threads, where this /proc shows them (not in a pid namespace
    // of its own): kthreadd and its children.
    auto wide = Query<SWBLOCK, SWENTRY>(Query32);
    for (const SWENTRY &e : wide) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%u/stat", e.swctl.idProcess);
        char stat[512] = {};
        if (FILE *f = std::fopen(path, "r")) {
            std::fread(stat, 1, sizeof stat - 1, f);
            std::fclose(f);
        }
        const char *close = std::strrchr(stat, ')');
        unsigned long flags = 0;
        if (close != nullptr &&
            std::sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %lu", &flags) == 1) {
            EXPECT_EQ(flags & 0x00200000, 0u) << "kernel thread listed: " << stat;
        }
    }
    if (!emulated.empty())
        GTEST_SKIP() << "no emptied command line: " << emulated;
}

// A process whose main thread has ended while another runs on is a
// zombie leader with a live group: it is listed, as ps lists it, and
// not dropped as a zombie would be.
void *SleepForever(void *) {
    for (;;)
        pause();
}

TEST(SwitchListTitle, AProcessWhoseMainThreadEndedIsListed) {
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_NAME, "ghost", 0, 0, 0);
        pthread_t thread;
        if (pthread_create(&thread, nullptr, SleepForever, nullptr) != 0)
            _exit(1);
        // The main thread alone ends (pthread_exit would unwind into
        // the test framework).
        syscall(SYS_exit, 0);
    }
    ASSERT_GT(pid, 0);
    // Until the main thread has gone, the process has its command line.
    char state = 0;
    for (int tries = 0; tries < 500 && state != 'Z'; ++tries) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
        char stat[512] = {};
        if (FILE *f = std::fopen(path, "r")) {
            std::fread(stat, 1, sizeof stat - 1, f);
            std::fclose(f);
        }
        const char *close = std::strrchr(stat, ')');
        if (close != nullptr)
            std::sscanf(close + 1, " %c", &state);
        if (state != 'Z')
            usleep(10000);
    }
    ASSERT_EQ(state, 'Z') << "the main thread did not end";
    const std::string shown = PsArgs(pid);
    auto wide = Query<SWBLOCK, SWENTRY>(Query32);
    EXPECT_EQ(TitleOf(wide, pid), CutToField(shown, 63));
    EXPECT_NE(Find(wide, pid), nullptr) << "a live process left out: " << shown;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

TEST(SwitchListTitle, ArgumentsJoinedAndCutToTheField) {
    if (!EmulatorInCommandLines().empty())
        GTEST_SKIP() << EmulatorInCommandLines();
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
    bool crowded = false;
    if (pid <= 0xFFFF) {
        auto narrow = Query<SWBLOCK16, SWENTRY16>(Query16);
        const SWENTRY16 *n = Find(narrow, pid);
        crowded = NoRoomFor(narrow, pid);
        if (!crowded) {
            EXPECT_NE(n, nullptr);
            if (n != nullptr) {
                EXPECT_EQ(std::string(n->swctl.szSwtitle), full.substr(0, 60));
            }
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (crowded)
        GTEST_SKIP() << kNarrowListFull;
}

}  // namespace
