// DosQFSAttach / DosQueryFSAttach on the real mount table: the drive map,
// the two answer layouts, and the failures.
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "child_report.h"
#include "os2_services.h"
#include "syscalls.h"

namespace {

// The file-system type findmnt reports for a path; in a chroot, whose
// mount table lacks the mount its root lies on, as process 1's table says.
std::string FindmntType(const char *path) {
    std::string command = std::string("{ findmnt -n -o FSTYPE --target ") + path +
                          " | grep . || findmnt --task 1 -n -o FSTYPE --target " + path + "; }";
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr)
        return {};
    // Mounts stacked on one point are listed in order; the last one shows.
    char line[128] = {}, next[128];
    while (std::fgets(next, sizeof next, p) != nullptr)
        std::memcpy(line, next, sizeof line);
    pclose(p);
    std::string type(line);
    while (!type.empty() && (type.back() == '\n' || type.back() == ' '))
        type.pop_back();
    return type;
}

class FSAttach : public ::testing::Test {
public:
    void TearDown() override { unsetenv("OS2_DRIVES"); }
    static std::string Query32(const char *drive, APIRET32 *rc = nullptr) {
        char buffer[140] = {};
        std::uint32_t cb = sizeof buffer;
        APIRET32 r = DosQueryFSAttach(drive, 0, 1, buffer, &cb);
        if (rc != nullptr)
            *rc = r;
        if (r != NO_ERROR)
            return "<" + std::to_string(r) + ">";
        FSQBUFFER2 head;
        std::memcpy(&head, buffer, 8);
        EXPECT_EQ(head.cbName, std::strlen(drive));
        EXPECT_STREQ(buffer + 8, drive);
        EXPECT_EQ(cb, 8u + head.cbName + 1 + head.cbFSDName + 1 + head.cbFSAData);
        return std::string(buffer + 8 + head.cbName + 1, head.cbFSDName);
    }
    static std::string Query16(const char *drive) {
        char buffer[140] = {};
        std::uint16_t cb = sizeof buffer;
        APIRET16 r = DosQFSAttach(drive, 0, 1, buffer, &cb, 0);
        if (r != NO_ERROR)
            return "<" + std::to_string(r) + ">";
        EXPECT_STREQ(buffer + 4, drive);
        return std::string(buffer + offsetof(FSQBUFFER, szFSDName));
    }
};

TEST_F(FSAttach, DriveCIsTheRootFileSystem) {
    std::string root = FindmntType("/");
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(Query32("C:"), root);
    EXPECT_EQ(Query32("c:"), root);
    EXPECT_EQ(Query16("C:"), root);
}

TEST_F(FSAttach, LettersFromTheEnvironment) {
    if (FindmntType("/dev/shm") != "tmpfs")
        GTEST_SKIP() << "/dev/shm is not a tmpfs here";
    setenv("OS2_DRIVES", "x:=/nowhere,D:=/dev/shm,E:=/dev/shm/../..", 1);
    EXPECT_EQ(Query32("D:"), "tmpfs");
    EXPECT_EQ(Query16("d:"), "tmpfs");
    EXPECT_EQ(Query32("E:"), FindmntType("/"));
    EXPECT_EQ(Query32("X:"), "<15>") << "a directory that does not exist";
    EXPECT_EQ(Query32("F:"), "<15>") << "an unmapped letter";
    setenv("OS2_DRIVES", "C:=/dev/shm", 1);
    EXPECT_EQ(Query32("C:"), "tmpfs") << "C: may move";
}

TEST_F(FSAttach, NamesThatAreNoDrive) {
    for (const char *name : {"", "C", "C:\\", "1:", "CC", ":C"})
        EXPECT_EQ(Query32(name), "<15>") << '"' << name << '"';
}

TEST_F(FSAttach, AnswerLargerThanTheBufferIsAnOverflow) {
    char buffer[64];
    std::memset(buffer, 'Z', sizeof buffer);
    std::uint32_t cb = 10;
    EXPECT_EQ(DosQueryFSAttach("C:", 0, 1, buffer, &cb), ERROR_BUFFER_OVERFLOW);
    std::uint16_t cb16 = 10;
    EXPECT_EQ(DosQFSAttach("C:", 0, 1, buffer, &cb16, 0), ERROR_BUFFER_OVERFLOW);
    for (char c : buffer)
        EXPECT_EQ(c, 'Z');
}

TEST_F(FSAttach, OtherLevelsAndArguments) {
    char buffer[140];
    std::uint32_t cb = sizeof buffer;
    EXPECT_EQ(DosQueryFSAttach("C:", 0, 2, buffer, &cb), ERROR_INVALID_LEVEL);
    EXPECT_EQ(DosQueryFSAttach("C:", 0, 1, nullptr, &cb), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryFSAttach("C:", 0, 1, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(FSAttach, MountTableMissing) {
    // Without any mount table the type comes from the file system's magic
    // number; where that cannot be had either, there is no answer.
    plat::Sys().open = [](const char *, int) {
        errno = ENOENT;
        return -1;
    };
    const std::string root = FindmntType("/");
    if (root == "ext4" || root == "tmpfs" || root == "overlay" || root == "btrfs" || root == "xfs") {
        EXPECT_EQ(Query32("C:"), root);
    }
    plat::Sys().statfs = [](const char *, struct statfs *) {
        errno = EACCES;
        return -1;
    };
    EXPECT_EQ(Query32("C:"), "<15>");
}

// A scripted /proc/self/mountinfo (no other file opens), paths that
// resolve to themselves, and every path a directory on device 0:7 with
// the given mount id, or none (a kernel before 5.8) for 0.
const char *gTable;
std::size_t gOffset;
std::uint64_t gMountId;
// qemu-user reports STATX_MNT_ID and leaves the id 0.
bool gMountIdWithoutValue;

void ScriptMounts(const char *table, std::uint64_t mountId) {
    gTable = table;
    gMountId = mountId;
    gMountIdWithoutValue = false;
    plat::Sys().open = [](const char *path, int) {
        gOffset = 0;
        return std::strcmp(path, "/proc/self/mountinfo") == 0 ? 99 : -1;
    };
    plat::Sys().read = [](int, void *buf, std::size_t n) -> ssize_t {
        const std::size_t left = std::strlen(gTable) - gOffset;
        const std::size_t take = n < left ? n : left;
        std::memcpy(buf, gTable + gOffset, take);
        gOffset += take;
        return static_cast<ssize_t>(take);
    };
    plat::Sys().close = [](int) { return 0; };
    plat::Sys().realpath = [](const char *path, char *out) { return std::strcpy(out, path); };
    plat::Sys().statx = [](const char *, unsigned int, struct statx *answer) {
        *answer = {};
        answer->stx_mask = STATX_TYPE | (gMountId != 0 || gMountIdWithoutValue ? STATX_MNT_ID : 0);
        answer->stx_mode = S_IFDIR | 0755;
        answer->stx_mnt_id = gMountId;
        answer->stx_dev_major = 0;
        answer->stx_dev_minor = 7;
        return 0;
    };
}

TEST_F(FSAttach, EscapedMountPointsAreMatched) {
    // A mount table whose last mount point holds a blank (\040), and a
    // device no mount has: the mount points decide.
    static const char kTable[] =
        "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "30 22 0:5 / /mnt/my\\040disk rw shared:1 - vfat /dev/sdb1 rw\n"
        "31 22 0:6 / /mnt/my rw - xfs /dev/sdc1 rw\n";
    ScriptMounts(kTable, 0);
    setenv("OS2_DRIVES", "D:=/mnt/my disk/sub,E:=/mnt/my,F:=/mnt/mydisk", 1);
    EXPECT_EQ(Query32("D:"), "vfat");
    EXPECT_EQ(Query32("E:"), "xfs");
    EXPECT_EQ(Query32("F:"), "ext4") << "a prefix that is not a whole component";
    // With a mount id, the id decides, wherever the path seems to lie.
    ScriptMounts(kTable, 30);
    EXPECT_EQ(Query32("F:"), "vfat");
}

// A number too large for 64 bits is no number: a line that holds one
// names no mount, not the mount whose number it wraps around to.
TEST_F(FSAttach, ANumberPastSixtyFourBitsNamesNoMount) {
    // 2^64 + 30, and the device 0:(2^64 + 7).
    ScriptMounts("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                 "18446744073709551646 22 0:5 / /mnt/a rw - vfat a rw\n"
                 "30 22 0:6 / /mnt/b rw - xfs b rw\n",
                 30);
    setenv("OS2_DRIVES", "D:=/mnt/a", 1);
    EXPECT_EQ(Query32("D:"), "xfs") << "by mount id";
    ScriptMounts("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                 "40 22 0:18446744073709551623 / /mnt/a rw - vfat a rw\n",
                 0);
    EXPECT_EQ(Query32("D:"), "ext4") << "by device";
}

TEST_F(FSAttach, OnATieTheLastMountListedShows) {
    // Without mount ids: two mounts of the path's device (0:7) on one
    // point, and two of other devices on another.
    ScriptMounts("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                 "40 22 0:7 / /mnt/a rw - xfs a rw\n"
                 "41 22 0:7 / /mnt/a rw - btrfs a rw\n"
                 "42 22 0:8 / /mnt/b rw - vfat b rw\n"
                 "43 22 0:9 / /mnt/b rw - f2fs c rw\n",
                 0);
    setenv("OS2_DRIVES", "D:=/mnt/a/sub,E:=/mnt/b", 1);
    EXPECT_EQ(Query32("D:"), "btrfs") << "by device";
    EXPECT_EQ(Query32("E:"), "f2fs") << "by mount point alone";
}

TEST_F(FSAttach, AMountIdNoTableListsLeavesTheDecisionToTheMountPoints) {
    ScriptMounts("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                 "30 22 0:7 / /mnt/disk rw - vfat /dev/sdb1 rw\n",
                 0);
    gMountIdWithoutValue = true;
    setenv("OS2_DRIVES", "D:=/mnt/disk/sub", 1);
    EXPECT_EQ(Query32("D:"), "vfat");
    EXPECT_EQ(Query16("D:"), "vfat");
}

TEST_F(FSAttach, AnythingButADirectoryIsNoDrive) {
    setenv("OS2_DRIVES", "D:=/etc/passwd,E:=/dev/null,F:=/dev", 1);
    EXPECT_EQ(Query32("D:"), "<15>");
    EXPECT_EQ(Query16("D:"), "<15>");
    EXPECT_EQ(Query32("E:"), "<15>");
    EXPECT_EQ(Query16("E:"), "<15>");
    EXPECT_EQ(Query32("F:"), FindmntType("/dev")) << "a directory is one";
}

TEST_F(FSAttach, InterruptedReadsOfTheMountTableAreRetried) {
    static int interruptions;
    interruptions = 0;
    plat::Sys().read = [](int fd, void *buf, std::size_t n) -> ssize_t {
        if (interruptions++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::read(fd, buf, n < 64 ? n : 64);  // short reads too
    };
    EXPECT_EQ(Query32("C:"), FindmntType("/"));
    EXPECT_GT(interruptions, 2);
}

// What DosQueryFSAttach answers in a child, in a mount namespace of its
// own, after `arrange` has mounted there; "" when namespaces are refused.
std::string InPrivateMounts(const std::function<bool(const std::string &dir)> &arrange) {
    char tmpl[] = "/tmp/fsattachXXXXXX";
    if (mkdtemp(tmpl) == nullptr)
        return "mkdtemp failed";
    const std::string dir = tmpl;
    const std::string answer = InChild([&](int out) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return;
        if (!arrange(dir))
            Report(out, "arranging the mounts failed");
        else
            Report(out, FSAttach::Query32("D:") + "/" + FSAttach::Query16("D:"));
    });
    rmdir((dir + "/x").c_str());
    rmdir(dir.c_str());
    return answer;
}

TEST_F(FSAttach, TheMountAFileWouldLandOnUnderStackedAndCoveringMounts) {
    // A tmpfs at x, a ramfs at x/y, then another tmpfs over x, and x/y
    // made in it: x/y is now a directory of the covering tmpfs, though the
    // ramfs is still listed at that point.
    auto covered = [](const std::string &dir) {
        const std::string x = dir + "/x", y = x + "/y";
        setenv("OS2_DRIVES", ("D:=" + y).c_str(), 1);
        return mkdir(x.c_str(), 0700) == 0 && mount("a", x.c_str(), "tmpfs", 0, nullptr) == 0 &&
               mkdir(y.c_str(), 0700) == 0 && mount("b", y.c_str(), "ramfs", 0, nullptr) == 0 &&
               mount("c", x.c_str(), "tmpfs", 0, nullptr) == 0 && mkdir(y.c_str(), 0700) == 0;
    };
    // Two mounts stacked on one point: the later one shows.
    auto stacked = [](const std::string &dir) {
        const std::string x = dir + "/x";
        setenv("OS2_DRIVES", ("D:=" + x).c_str(), 1);
        return mkdir(x.c_str(), 0700) == 0 && mount("a", x.c_str(), "ramfs", 0, nullptr) == 0 &&
               mount("b", x.c_str(), "tmpfs", 0, nullptr) == 0;
    };
    for (bool mountIds : {true, false}) {
        if (!mountIds)
            plat::Sys().statx = [](const char *path, unsigned int mask, struct statx *answer) {
                int rc = ::statx(AT_FDCWD, path, 0, mask, answer);
                answer->stx_mask &= ~STATX_MNT_ID;  // as a kernel before 5.8
                return rc;
            };
        std::string answer = InPrivateMounts(covered);
        if (answer.empty())
            GTEST_SKIP() << "no private mount namespace here (unshare refused)";
        EXPECT_EQ(answer, "tmpfs/tmpfs") << (mountIds ? "by mount id" : "by device");
        EXPECT_EQ(InPrivateMounts(stacked), "tmpfs/tmpfs") << (mountIds ? "by mount id" : "by device");
    }
}

// Inside a chroot into a plain directory, with /proc mounted there, the
// chroot's mount table lists nothing that holds its root: the root still
// gets the answer its directory gets outside, from pid 1's table or from
// the magic number. Each case shuts the other route, so that only its own
// can answer.
struct ChrootRoute {
    const char *label;
    bool initsTable;  // pid 1's mount table readable; else statfs is
};

class FSAttachInChroot : public ::testing::TestWithParam<ChrootRoute> {
protected:
    void TearDown() override { unsetenv("OS2_DRIVES"); }
};

int Refused() {
    errno = EACCES;
    return -1;
}

// Writes the answer and ends the child.
void ReportAndEnd(int end, const std::string &answer) {
    _exit(write(end, answer.data(), answer.size()) >= 0 ? 0 : 1);
}

// Runs in a forked child and reports C:'s answer, or "skip". Mount ids
// are new in a new mount namespace, so the pid 1 whose table is read must
// share it, as init shares a chroot's on a real system: a pid namespace
// of our own gives one, which stays outside the chroot while its child
// goes in.
void ReportFromChroot(const char *dir, const std::string &proc, bool initsTable, int end) {
    if (unshare(CLONE_NEWNS | CLONE_NEWPID) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        ReportAndEnd(end, "skip");
    const pid_t init = fork();
    if (init != 0) {
        waitpid(init, nullptr, 0);
        _exit(0);
    }
    // pid 1 from here on: the /proc mounted now is its namespace's.
    if (mount("proc", proc.c_str(), "proc", 0, nullptr) != 0)
        ReportAndEnd(end, "skip");
    const pid_t inside = fork();
    if (inside != 0) {
        waitpid(inside, nullptr, 0);
        _exit(0);
    }
    if (chroot(dir) != 0 || chdir("/") != 0)
        ReportAndEnd(end, "skip");
    if (initsTable)
        plat::Sys().statfs = [](const char *, struct statfs *) { return Refused(); };
    else
        plat::Sys().open = [](const char *path, int flags) {
            return std::strcmp(path, "/proc/1/mountinfo") == 0 ? Refused() : ::open(path, flags);
        };
    ReportAndEnd(end, FSAttach::Query32("C:") + "/" + FSAttach::Query16("C:"));
}

TEST_P(FSAttachInChroot, TheRootGetsTheAnswerOfItsDirectoryOutside) {
    char dir[] = "/tmp/fsattach-chroot-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string proc = std::string(dir) + "/proc";
    ASSERT_EQ(mkdir(proc.c_str(), 0700), 0);
    setenv("OS2_DRIVES", (std::string("D:=") + dir).c_str(), 1);
    const std::string outside = FSAttach::Query32("D:");
    // Pid 1's table is found by the directory's mount id: qemu-user's
    // statx sets the bit and leaves the id 0, and older kernels give none.
    struct statx facts {};
    if (GetParam().initsTable &&
        (::statx(AT_FDCWD, dir, 0, STATX_MNT_ID, &facts) != 0 ||
         (facts.stx_mask & STATX_MNT_ID) == 0 || facts.stx_mnt_id == 0)) {
        rmdir(proc.c_str());
        rmdir(dir);
        GTEST_SKIP() << "statx gives no mount id here (qemu-user leaves it 0): pid 1's "
                        "mount table cannot be searched by it";
    }
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        ReportFromChroot(dir, proc, GetParam().initsTable, ends[1]);
    }
    const std::string inside = ReadChildReport(ends, child);
    rmdir(proc.c_str());
    rmdir(dir);
    if (inside == "skip")
        GTEST_SKIP() << "no private mount and pid namespaces or chroot here";
    EXPECT_EQ(inside, outside + "/" + outside);
}

INSTANTIATE_TEST_SUITE_P(Routes, FSAttachInChroot,
                         ::testing::Values(ChrootRoute{"by pid 1's mount table", true},
                                           ChrootRoute{"by the magic number", false}),
                         CaseName());

}  // namespace
