#include "procentry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "decimal.h"
#include "list.h"
#include "os2_services.h"
#include "procfs.h"
#include "syscalls.h"
#include "text.h"
#include "title.h"

namespace plat {
namespace {

// "PID" and a leaf ("/cmdline", "/stat"), opened relative to the open
// /proc: the kernel's walk of the path starts there, not at the root.
// The only paths of /proc made from a pid: the others are fixed texts.
constexpr std::size_t kProcPathSize = kDecimalSize + sizeof "/cmdline";
Descriptor OpenProcFile(const Descriptor &proc, const char *pidText, std::string_view leaf) {
    char path[kProcPathSize];
    PutTerminated(path + PutTerminated(path, pidText), leaf);
    return Descriptor(RetryAfterSignal(
        [&] { return Sys().openat(proc.get(), path, O_RDONLY | O_CLOEXEC); }));
}

// The cmdline read of a process that exits meanwhile may fail with ESRCH.
bool HasGone(int error) { return error == ENOENT || error == ESRCH; }

// Whether a mount's options hide processes: the mount table shows a
// hidepid= option only where it is not off (noaccess, invisible or
// ptraceable; 1, 2 or 4 before Linux 5.8).
bool HidepidIn(std::string_view superOptions) {
    // (Not substr: its range check may throw, which needs the C++
    // runtime.)
    constexpr std::string_view kHidepid = "hidepid=";
    bool hides = false;
    ForEachListItem(superOptions, [&](std::string_view option) {
        const bool named = option.size() > kHidepid.size() &&
                           std::string_view(option.data(), kHidepid.size()) == kHidepid;
        hides = hides || (named && option != "hidepid=off" && option != "hidepid=0");
    });
    return hides;
}

// Whether /proc is mounted to hide processes. The /proc meant is the one
// the list reads, told by its mount id; on a kernel that gives none, or
// where the table lists no mount of that id (qemu-user's statx sets the
// mount-id bit and leaves the id 0), by the last mount at /proc (the one
// on top).
bool ProcHidesProcesses() {
    struct statx answer {};
    const bool haveId =
        RetryAfterSignal([&] { return Sys().statx("/proc", STATX_MNT_ID, &answer); }) == 0 &&
        (answer.stx_mask & STATX_MNT_ID) != 0;
    LineReader table("/proc/self/mountinfo");
    bool atProc = false;
    char *line = nullptr;
    std::size_t length = 0;
    while (table.Next(line, length)) {
        MountLine mount;
        if (!ParseMountLine(line, length, mount))
            continue;
        if (haveId && mount.id == answer.stx_mnt_id)
            return HidepidIn(mount.superOptions);
        if (mount.mountPoint == "/proc")
            atProc = HidepidIn(mount.superOptions);
    }
    return atProc && !table.failed();
}

// The caller's own entry opens wherever /proc only hides other users'
// processes: where it does not, the EPERMs come from a filter or a
// security module, whatever the mount says. Asked outright, since a list
// may never reach that entry (the 16-bit one passes over a pid past 16
// bits), and for both files a list opens: a filter may refuse one alone.
bool OwnEntryOpens(const Descriptor &proc) {
    char pidText[kDecimalSize];
    WriteDecimal(pidText, ::getpid());
    return OpenProcFile(proc, pidText, "/cmdline").ok() && OpenProcFile(proc, pidText, "/stat").ok();
}

}  // namespace

bool OpenProcDir::Hides() {
    if (hiding == kUnknown)
        hiding = OwnEntryOpens(fd) && ProcHidesProcesses() ? kHides : kShowsAll;
    return hiding == kHides;
}

bool OpenProcDir::LeftOutAtOpen(std::uint32_t pid, int error) {
    if (HasGone(error))
        return true;
    return error == EPERM && pid != static_cast<std::uint32_t>(::getpid()) && Hides();
}

namespace {

// Task flags of /proc/PID/stat (include/linux/sched.h).
constexpr std::uint64_t kExiting = 0x00000004;  // PF_EXITING
constexpr std::uint64_t kKernelThread = 0x00200000;  // PF_KTHREAD

// The title of a process without a command line, from /proc/PID/stat
// ("PID (COMM) STATE PPID PGRP SESSION TTY TPGID FLAGS ..."): the comm in
// brackets, as ps shows it; kernel threads (told by their flag: any
// process can empty its own argument range), zombies and processes on
// their way out (their memory, and with it the command line, is gone)
// are left out, unless other threads of the process run on. The comm may
// hold ')' and blanks: it ends at the last ')'.
Title ReadCommTitle(OpenProcDir &proc, std::uint32_t pid, const char *pidText, char *title,
                    std::size_t titleField) {
    // The comm is at most 64 bytes: its last ')' and the flags lie in the
    // head of the file, which the kernel hands out in one read (kernel
    // threads come this way, one in two processes on a host: a read for
    // the end of the file would cost each of them a system call more).
    char stat[512];
    Descriptor fd = OpenProcFile(proc.fd, pidText, "/stat");
    if (!fd.ok())
        return proc.LeftOutAtOpen(pid, errno) ? Title::LeftOut : Title::Failed;
    const ssize_t n = ReadOnce(fd.get(), stat, sizeof stat - 1);
    fd.Close();
    if (n < 0)
        return HasGone(errno) ? Title::LeftOut : Title::Failed;
    stat[n] = '\0';
    const char *open = std::strchr(stat, '(');
    const char *close = std::strrchr(stat, ')');
    if (open == nullptr || close == nullptr || close < open)
        return Title::Failed;
    // The fields behind the comm, a blank before each: STATE is the first,
    // FLAGS the seventh, NUM_THREADS the eighteenth.
    constexpr std::size_t kState = 1, kFlags = 7, kThreads = 18;
    std::string_view rest(close + 1, static_cast<std::size_t>(stat + n - close - 1));
    std::string_view fields[kThreads + 1];
    for (auto &field : fields)
        field = TakeItem(rest, ' ');
    std::uint64_t flags = 0, threads = 0;
    if (fields[kState].empty() || ParseDecimal(fields[kFlags], flags) == 0)
        return Title::Failed;
    const char state = fields[kState][0];
    if ((flags & kKernelThread) != 0)
        return Title::LeftOut;
    // A main thread that has ended (pthread_exit) is a zombie while the
    // other threads of its process run on: the process lives, and ps
    // lists it. Only a group with no thread left but the zombie is over.
    const bool groupLives = ParseDecimal(fields[kThreads], threads) > 0 && threads > 1;
    const bool ended = state == 'Z' || state == 'X' || (flags & kExiting) != 0;
    if (ended && !groupLives)
        return Title::LeftOut;
    constexpr std::size_t kCommMax = 64;
    constexpr std::string_view kDefunct = " <defunct>";
    char line[2 + kCommMax + kDefunct.size()];
    const auto comm = std::min<std::size_t>(static_cast<std::size_t>(close - open - 1), kCommMax);
    line[0] = '[';
    std::memcpy(line + 1, open + 1, comm);
    line[comm + 1] = ']';
    std::size_t length = comm + 2;
    // As ps shows a zombie main thread: "[comm] <defunct>".
    if (state == 'Z') {
        std::memcpy(line + length, kDefunct.data(), kDefunct.size());
        length += kDefunct.size();
    }
    const long shown = RenderTitle(std::string_view(line, length), title, titleField - 1);
    if (shown < 0)
        return Title::Failed;
    title[shown] = '\0';
    return Title::Shown;
}

// What follows a read of a command line that ended in NULs: nothing else
// up to its end, other text, or a read that failed (errno tells).
enum class Rest { OnlyNuls, Text, Unreadable };
Rest RestOfTheLine(int fd) {
    char chunk[512];
    for (;;) {
        const ssize_t n = ReadOnce(fd, chunk, sizeof chunk);
        if (n < 0)
            return Rest::Unreadable;
        if (n == 0)
            return Rest::OnlyNuls;
        if (std::any_of(chunk, chunk + n, [](char c) { return c != '\0'; }))
            return Rest::Text;
    }
}

}  // namespace

Title ReadTitle(OpenProcDir &proc, std::uint32_t pid, const char *pidText, char *title,
                std::size_t titleField) {
    Descriptor fd = OpenProcFile(proc.fd, pidText, "/cmdline");
    if (!fd.ok())
        return proc.LeftOutAtOpen(pid, errno) ? Title::LeftOut : Title::Failed;
    // A character shown as '?' may take four bytes of the command line for
    // one of the title, so four times the field is read: enough to fill it.
    // The kernel hands out the command line, up to that, in one read.
    char buffer[4 * sizeof(SWCNTRL::szSwtitle)];
    const std::size_t wanted = std::min(sizeof buffer, 4 * titleField);
    ssize_t n = ReadOnce(fd.get(), buffer, wanted);
    int error = errno;
    // Each argument ends with a NUL. As ps does, the NULs that end the
    // line go, and the others, and line ends, become the joining blanks.
    // A read that filled the buffer ends the line only where nothing but
    // NULs follows it, which only a read on tells.
    bool trailing = n >= 0 && static_cast<std::size_t>(n) < wanted;
    if (n > 0 && !trailing && buffer[n - 1] == '\0') {
        const Rest rest = RestOfTheLine(fd.get());
        trailing = rest == Rest::OnlyNuls;
        if (rest == Rest::Unreadable) {
            n = -1;
            error = errno;
        }
    }
    // Closed before the stat is opened: one descriptor of /proc at a time.
    fd.Close();
    if (n < 0)
        return HasGone(error) ? Title::LeftOut : Title::Failed;
    if (n == 0)
        return ReadCommTitle(proc, pid, pidText, title, titleField);
    auto length = static_cast<std::size_t>(n);
    if (trailing)
        while (length > 0 && buffer[length - 1] == '\0')
            --length;
    // Arguments that are all empty (execv of {"", ""}, or an empty argv,
    // which the kernel gives one empty argument) leave no text: every
    // supported ps (procps 4.0.2 and 4.0.4) shows such a line as "?", so
    // the title is never empty.
    if (length == 0) {
        PutTerminated(title, "?");
        return Title::Shown;
    }
    // Every byte ORed together tells plain ASCII in the same pass.
    unsigned bytes = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (buffer[i] == '\0' || buffer[i] == '\n')
            buffer[i] = ' ';
        bytes |= static_cast<unsigned char>(buffer[i]);
    }
    const std::string_view line(buffer, length);
    const long shown = bytes < 0x80 ? RenderAsciiTitle(line, title, titleField - 1)
                                    : RenderTitle(line, title, titleField - 1);
    if (shown < 0)
        return Title::Failed;
    title[shown] = '\0';
    return Title::Shown;
}

}  // namespace plat
