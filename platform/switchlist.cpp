// WinQuerySwitchList: the session manager's list of programs, made from the
// live user-space processes in /proc, in ascending pid order; a title is
// the command line with its arguments joined by one space, shown as
// `ps -o args=` shows it in a UTF-8 locale (title.h), and never empty:
// arguments that are all empty strings are "?", as there (procentry.h).
//
// The OS/2 protocol asks twice: for the count (no block), then for the
// entries. The count query reads neither the directory nor any
// per-process file: it answers a hint that sizes the caller's first
// block (see os2_services.h), or, where that hint cannot be had, the pid
// directories counted. The fill query first proves that /proc is the
// caller's pid namespace's (ourproc.h: else its numbers would name other
// processes to the kill), then reads the directory while it fills the
// block, stops once the block is full, and reads each process's entry
// (procentry.h), where one that cannot be read fails the whole query.
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "decimal.h"
#include "descriptor.h"
#include "os2_services.h"
#include "ourproc.h"
#include "procentry.h"
#include "procfs.h"
#include "suite_services.h"
#include "swblock.h"
#include "syscalls.h"

namespace {

constexpr std::uint32_t kNoLimit = UINT32_MAX;

// A pid's directory: a number without leading zeros, of 32 bits.
bool ParsePid(const char *name, std::uint32_t &pid) {
    std::uint64_t value = 0;
    if (name[0] == '0' || !ParseWholeDecimal(name, value, UINT32_MAX))
        return false;
    pid = static_cast<std::uint32_t>(value);
    return true;
}

// The threads of the whole system, from /proc/loadavg ("0.64 2.28 2.34
// 1/221 20698": running/total), had without reading the directory; 0
// when it cannot be read. Every process has a thread, so on a host it is
// at least the number of processes; a container's /proc/loadavg may be
// rewritten and say anything.
std::uint32_t ThreadsInTheSystem() {
    char text[128];
    if (plat::ReadSmallFile("/proc/loadavg", text, sizeof text) <= 0)
        return 0;
    const char *slash = std::strchr(text, '/');
    if (slash == nullptr)
        return 0;
    std::uint64_t threads = 0;
    if (ParseDecimal(slash + 1, threads) == 0)
        return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(threads, kNoLimit));
}

// No more processes can be than pids: kernel.pid_max (one past the
// largest pid) bounds the hint, or, where it cannot be read, the kernel's
// own ceiling for it (PID_MAX_LIMIT on 64-bit kernels).
constexpr std::uint32_t kPidMaxDefault = 32768;  // PID_MAX_DEFAULT
constexpr std::uint32_t kPidMaxLimit = 4194304;
std::uint32_t PidMax() {
    char text[32];
    std::uint64_t value = 0;
    if (plat::ReadSmallFile("/proc/sys/kernel/pid_max", text, sizeof text) <= 0 ||
        ParseDecimal(text, value) == 0 || value == 0)
        return kPidMaxLimit;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kPidMaxLimit));
}

// The count query's hint, bounded by what the host can have: a
// container's /proc/loadavg may say 4294967295, which would size the
// largest block the 32-bit form can state, 4 GB. Up to the default
// pid_max it needs no bound (a block of at most 3.2 MB); past it, the
// host's own pid_max is read.
std::uint32_t BoundedHint(std::uint32_t threads) {
    if (threads <= kPidMaxDefault)
        return threads;
    return std::min(threads, PidMax());
}

// /proc, open for reading its directory and the files below it.
plat::Descriptor OpenProc() {
    return plat::Descriptor(plat::RetryAfterSignal(
        [] { return plat::Sys().open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
}

std::uint32_t CountQuery(std::uint32_t maxPid) {
    // Only whether /proc opens: the hint reads nothing of it.
    if (!OpenProc().ok())
        return 0;
    if (const std::uint32_t threads = ThreadsInTheSystem(); threads > 0)
        return BoundedHint(threads);
    return SysCountProcesses(maxPid);
}

template <typename Entry>
int CompareByPid(const void *a, const void *b) {
    const std::uint32_t px = SwEntryFrom<Entry>(a).swctl.idProcess;
    const std::uint32_t py = SwEntryFrom<Entry>(b).swctl.idProcess;
    return px < py ? -1 : px > py ? 1 : 0;
}

// Fills the block while it reads the directory. False, with the count
// field not written, when /proc is not ours or cannot be read (also
// part-way, also one process's entry) or memory ran out.
template <typename Block, typename Entry>
bool FillSwitchList(Block *block, std::size_t room, std::uint32_t maxPid, std::size_t &placed) {
    if (!plat::ProcIsOurs())
        return false;
    plat::OpenProcDir proc{OpenProc()};
    if (!proc.fd.ok())
        return false;
    plat::DirectoryReader dir(proc.fd.get());
    placed = 0;
    bool ascending = true;
    std::uint32_t last = 0;
    bool failed = false;
    while (placed < room) {
        // A list cut short by a directory read that failed is no list.
        const char *name = dir.Next();
        if (name == nullptr) {
            failed = dir.failed();
            break;
        }
        std::uint32_t pid = 0;
        if (!ParsePid(name, pid) || pid > maxPid)
            continue;
        Entry entry{};
        const plat::Title title =
            plat::ReadTitle(proc, pid, name, entry.swctl.szSwtitle, sizeof entry.swctl.szSwtitle);
        if (title == plat::Title::Failed) {
            failed = true;
            break;
        }
        if (title == plat::Title::LeftOut)
            continue;
        entry.swctl.idProcess = static_cast<decltype(entry.swctl.idProcess)>(pid);
        entry.swctl.uchVisibility = SWL_VISIBLE;
        entry.swctl.fbJump = SWL_JUMPABLE;
        entry.hswitch = static_cast<std::uint32_t>(placed + 1);
        PutSwEntry(block, placed, entry);
        ascending = ascending && pid > last;
        last = pid;
        ++placed;
    }
    if (failed)
        return false;
    // /proc lists pids in ascending order; sorted only where it did not,
    // and the handles, each entry's place in the list, given anew.
    if (ascending)
        return true;
    std::qsort(SwEntryBytes(block, 0), placed, sizeof(Entry), CompareByPid<Entry>);
    for (std::size_t i = 0; i < placed; ++i) {
        Entry entry = SwEntryAt(block, i);
        entry.hswitch = static_cast<std::uint32_t>(i + 1);
        PutSwEntry(block, i, entry);
    }
    return true;
}

template <typename Block, typename Entry>
std::uint32_t QuerySwitchList(Block *block, std::size_t cbBuf, std::uint32_t maxPid) {
    if (block == nullptr)
        return CountQuery(maxPid);
    // A block too small for its own count field gets nothing written.
    if (!SwCountFits<Block>(cbBuf))
        return 0;
    std::size_t placed = 0;
    if (!FillSwitchList<Block, Entry>(block, SwEntriesThatFit<Block>(cbBuf), maxPid, placed))
        return 0;
    SetSwCount(block, static_cast<SwCountOf<Block>>(placed));
    return static_cast<std::uint32_t>(placed);
}

}  // namespace

std::uint32_t WinQuerySwitchList(HAB, SWBLOCK *block, std::uint32_t cbBuf) {
    return QuerySwitchList<SWBLOCK, SWENTRY>(block, cbBuf, kNoLimit);
}

// Only processes whose pid fits 16 bits can stand in the 16-bit list.
std::uint16_t Win16QuerySwitchList(HAB, SWBLOCK16 *block, std::uint16_t cbBuf) {
    std::uint32_t n = QuerySwitchList<SWBLOCK16, SWENTRY16>(block, cbBuf, UINT16_MAX);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(n, UINT16_MAX));
}

std::uint32_t SysCountProcesses(std::uint32_t maxPid) {
    const plat::Descriptor proc = OpenProc();
    if (!proc.ok())
        return 0;
    plat::DirectoryReader dir(proc.get());
    std::uint32_t count = 0;
    while (const char *name = dir.Next()) {
        std::uint32_t pid = 0;
        if (ParsePid(name, pid) && pid <= maxPid && count < kNoLimit)
            ++count;
    }
    return count;
}

std::int64_t SysCountListable(std::uint32_t above, std::uint32_t upTo) {
    plat::OpenProcDir proc{OpenProc()};
    if (!proc.fd.ok())
        return -1;
    plat::DirectoryReader dir(proc.fd.get());
    std::int64_t count = 0;
    bool failed = false;
    while (const char *name = dir.Next()) {
        std::uint32_t pid = 0;
        if (!ParsePid(name, pid) || pid <= above || pid > upTo)
            continue;
        char title[sizeof SWCNTRL::szSwtitle];
        const plat::Title listed = plat::ReadTitle(proc, pid, name, title, sizeof title);
        if (listed == plat::Title::Failed) {
            failed = true;
            break;
        }
        count += listed == plat::Title::Shown;
    }
    failed = failed || dir.failed();
    return failed ? -1 : count;
}
