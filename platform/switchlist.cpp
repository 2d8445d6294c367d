// WinQuerySwitchList: the session manager's list of programs, made from the
// live user-space processes in /proc, in ascending pid order; a title is
// the command line with its arguments joined by one space, shown as
// `ps -o args=` shows it in a UTF-8 locale (never empty: arguments that
// are all empty strings are "?", as there).
//
// The OS/2 protocol asks twice: for the count (no block), then for the
// entries. The count query reads neither the directory nor any
// per-process file: it answers a hint that sizes the caller's first
// block (see os2_services.h), or, where that hint cannot be had, the pid
// directories counted. The fill query first proves that /proc is the
// caller's pid namespace's (else its numbers would name other processes
// to the kill), then reads the directory while it fills the block, stops
// once the block is full, and reads each command line once, with one
// read. A process that has gone (ENOENT, ESRCH) is left out, and one that
// a /proc mounted to hide processes hides (EPERM); any other failure to
// read its entry fails the whole query, since a list that silently lacks
// processes is no list. What has no command line is
// looked up in /proc/PID/stat: kernel threads, zombies and processes
// exiting are left out, and a process that emptied its own argument
// range, or whose main thread ended while others run on, is listed as ps
// shows it, "[comm]" ("[comm] <defunct>").
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string_view>

#include "decimal.h"
#include "descriptor.h"
#include "list.h"
#include "os2_services.h"
#include "procfs.h"
#include "suite_services.h"
#include "swblock.h"
#include "syscalls.h"
#include "text.h"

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

// ---- Titles ---------------------------------------------------------------
//
// Any user can put anything into a command line. Written as it stands, a
// line end or an escape sequence would forge lines in sparrow's output or
// drive the terminal of whoever reads it, and a direction override would
// reorder the text. So a title is shown as ps shows it: each character
// that is not printable, and each byte that is not UTF-8, becomes '?'.
// The classification is the C library's, in its UTF-8 locale, whatever
// locale the interpreter runs in.

// Made at its first use and kept for the life of the process; a locale
// that could not be made is asked for again next time.
std::atomic<locale_t> gUtf8{static_cast<locale_t>(0)};

locale_t Utf8Locale() {
    locale_t utf8 = gUtf8.load(std::memory_order_acquire);
    if (utf8 != static_cast<locale_t>(0))
        return utf8;
    utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0))
        return utf8;
    locale_t none = static_cast<locale_t>(0);
    if (!gUtf8.compare_exchange_strong(none, utf8, std::memory_order_acq_rel)) {
        freelocale(utf8);  // another thread made it first
        return none;
    }
    return utf8;
}

// Unicode's format characters (category Cf): invisible, and some of them
// reorder the text around them. The C library calls them printable; they
// are shown as '?' all the same. The table is Unicode 15.0.0's (its
// UnicodeData.txt).
bool IsFormatCharacter(wchar_t c) {
    static constexpr struct {
        wchar_t first, last;
    } kFormat[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto &range : kFormat)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// How many bytes of text make its first character, and whether that
// character is shown as itself; an invalid byte is a character of one byte
// that is not. Called with the UTF-8 locale in force.
struct Character {
    std::size_t bytes;
    bool shown;
};
Character FirstCharacter(std::string_view text, bool haveUtf8) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
        return {1, first >= 0x20 && first < 0x7F};
    if (!haveUtf8)
        return {1, false};
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t n = std::mbrtowc(&wide, text.data(), text.size(), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0)
        return {1, false};
    return {n, std::iswprint(static_cast<wint_t>(wide)) != 0 && !IsFormatCharacter(wide)};
}

// Plain ASCII, most command lines, needs no locale (nor its loading):
// every byte is a character of one byte, shown or '?'.
long RenderAsciiTitle(std::string_view line, char *title, std::size_t room) {
    const std::size_t length = std::min(line.size(), room);
    for (std::size_t i = 0; i < length; ++i)
        title[i] = line[i] >= 0x20 && line[i] < 0x7F ? line[i] : '?';
    return static_cast<long>(length);
}

// Renders the joined command line into title, at most `room` bytes and
// never part of a character; returns the length, or -1 when memory for
// the UTF-8 locale ran out. Where the locale is missing altogether (a
// bare chroot), every byte above ASCII is shown as '?'.
long RenderTitle(std::string_view line, char *title, std::size_t room) {
    if (std::all_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return RenderAsciiTitle(line, title, room);
    const locale_t utf8 = Utf8Locale();
    if (utf8 == static_cast<locale_t>(0) && errno == ENOMEM)
        return -1;
    const bool haveUtf8 = utf8 != static_cast<locale_t>(0);
    const locale_t previous = haveUtf8 ? uselocale(utf8) : static_cast<locale_t>(0);
    std::size_t length = 0;
    while (!line.empty()) {
        const Character c = FirstCharacter(line, haveUtf8);
        const std::size_t width = c.shown ? c.bytes : 1;
        if (length + width > room)
            break;
        if (c.shown)
            std::memcpy(title + length, line.data(), c.bytes);
        else
            title[length] = '?';
        length += width;
        line.remove_prefix(c.bytes);
    }
    if (haveUtf8)
        uselocale(previous);
    return static_cast<long>(length);
}

enum class Title { Shown, LeftOut, Failed };

// "PID" and a leaf ("/cmdline", "/stat"), opened relative to the open
// /proc: the kernel's walk of the path starts there, not at the root.
// The only paths of /proc made from a pid: the others are fixed texts.
constexpr std::size_t kProcPathSize = kDecimalSize + sizeof "/cmdline";
plat::Descriptor OpenProcFile(const plat::Descriptor &proc, const char *pidText,
                              std::string_view leaf) {
    char path[kProcPathSize];
    PutTerminated(path + PutTerminated(path, pidText), leaf);
    return plat::Descriptor(plat::RetryAfterSignal(
        [&] { return plat::Sys().openat(proc.get(), path, O_RDONLY | O_CLOEXEC); }));
}

// The cmdline read of a process that exits meanwhile may fail with ESRCH.
bool HasGone(int error) { return error == ENOENT || error == ESRCH; }

// Whether /proc is mounted to hide processes: the mount table shows a
// hidepid= option only where it is not off (noaccess, invisible or
// ptraceable; 1, 2 or 4 before Linux 5.8). The /proc meant is the one the
// list reads, told by its mount id, or, on a kernel that gives none, the
// last mount at /proc (the one on top).
bool ProcHidesProcesses() {
    struct statx answer {};
    const bool haveId =
        plat::RetryAfterSignal([&] { return plat::Sys().statx("/proc", STATX_MNT_ID, &answer); }) ==
            0 &&
        (answer.stx_mask & STATX_MNT_ID) != 0;
    plat::LineReader table("/proc/self/mountinfo");
    bool hides = false;
    char *line = nullptr;
    std::size_t length = 0;
    while (table.Next(line, length)) {
        plat::MountLine mount;
        if (!plat::ParseMountLine(line, length, mount))
            continue;
        if (haveId ? mount.id != answer.stx_mnt_id : mount.mountPoint != "/proc")
            continue;
        hides = false;
        // (Not substr: its range check may throw, which needs the C++
        // runtime.)
        constexpr std::string_view kHidepid = "hidepid=";
        ForEachListItem(mount.superOptions, [&](std::string_view option) {
            const bool named = option.size() > kHidepid.size() &&
                               std::string_view(option.data(), kHidepid.size()) == kHidepid;
            hides = hides || (named && option != "hidepid=off" && option != "hidepid=0");
        });
        if (haveId)
            break;
    }
    return hides && !table.failed();
}

// The open /proc of one query. A /proc mounted with hidepid=1 (systemd's
// ProtectProc=noaccess) lists every pid but refuses the files of other
// users' processes with EPERM: the kernel hides them from this user, and
// ps leaves them out as well. Only there is an EPERM a process hidden,
// and never for the caller's own entry, which no /proc hides from it: a
// filter or a security module that answers EPERM fails the list, as
// EACCES does. Whether /proc hides is asked at the first EPERM, once.
struct OpenProcDir {
    plat::Descriptor fd;
    enum { kUnknown, kHides, kShowsAll } hiding = kUnknown;

    bool Hides() {
        if (hiding == kUnknown)
            hiding = ProcHidesProcesses() ? kHides : kShowsAll;
        return hiding == kHides;
    }
    // Whether a process whose file would not open is left out of the list
    // (else the list fails).
    bool LeftOutAtOpen(std::uint32_t pid, int error) {
        if (HasGone(error))
            return true;
        return error == EPERM && pid != static_cast<std::uint32_t>(::getpid()) && Hides();
    }
};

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
    plat::Descriptor fd = OpenProcFile(proc.fd, pidText, "/stat");
    if (!fd.ok())
        return proc.LeftOutAtOpen(pid, errno) ? Title::LeftOut : Title::Failed;
    const ssize_t n = plat::ReadOnce(fd.get(), stat, sizeof stat - 1);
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
        const ssize_t n = plat::ReadOnce(fd, chunk, sizeof chunk);
        if (n < 0)
            return Rest::Unreadable;
        if (n == 0)
            return Rest::OnlyNuls;
        if (std::any_of(chunk, chunk + n, [](char c) { return c != '\0'; }))
            return Rest::Text;
    }
}

// The title of a process, at most titleField - 1 bytes and zero-terminated;
// pidText is the name of its directory.
Title ReadTitle(OpenProcDir &proc, std::uint32_t pid, const char *pidText, char *title,
                std::size_t titleField) {
    plat::Descriptor fd = OpenProcFile(proc.fd, pidText, "/cmdline");
    if (!fd.ok())
        return proc.LeftOutAtOpen(pid, errno) ? Title::LeftOut : Title::Failed;
    // A character shown as '?' may take four bytes of the command line for
    // one of the title, so four times the field is read: enough to fill it.
    // The kernel hands out the command line, up to that, in one read.
    char buffer[4 * sizeof(SWCNTRL::szSwtitle)];
    const std::size_t wanted = std::min(sizeof buffer, 4 * titleField);
    ssize_t n = plat::ReadOnce(fd.get(), buffer, wanted);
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

// /proc is ours when it belongs to the caller's pid namespace. In a pid
// namespace whose /proc is still its parent's (unshare -p without a new
// /proc), every number there names a process of the other namespace.
// Its "self" tells: NSpid lists the caller's pid in each namespace from
// the one /proc belongs to down to the caller's own, so one number, this
// pid, means ours. A pid may be the same number in both namespaces, so
// "Pid" alone would not do, and a status without NSpid (kernels before
// 4.1) proves nothing. The field may lie past any fixed head of the file
// (a long Groups line before it), so the file is read until it is found.
bool ProcIsOurs() {
    plat::LineReader status("/proc/self/status");
    constexpr char kField[] = "NSpid:";
    char *line = nullptr;
    std::size_t length = 0;
    while (status.Next(line, length)) {
        if (std::strncmp(line, kField, sizeof kField - 1) != 0)
            continue;
        const char *end = line + sizeof kField - 1;
        while (*end == ' ' || *end == '\t')
            ++end;
        std::uint64_t first = 0;
        const std::size_t digits = ParseDecimal(end, first);
        if (digits == 0 || first != static_cast<std::uint64_t>(::getpid()))
            return false;
        // Nothing but blanks up to the line's end: no namespace below.
        end += digits;
        while (*end == ' ' || *end == '\t')
            ++end;
        return *end == '\0';
    }
    return false;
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
    if (!ProcIsOurs())
        return false;
    OpenProcDir proc{OpenProc()};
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
        const Title title =
            ReadTitle(proc, pid, name, entry.swctl.szSwtitle, sizeof entry.swctl.szSwtitle);
        if (title == Title::Failed) {
            failed = true;
            break;
        }
        if (title == Title::LeftOut)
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
    OpenProcDir proc{OpenProc()};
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
        const Title listed = ReadTitle(proc, pid, name, title, sizeof title);
        if (listed == Title::Failed) {
            failed = true;
            break;
        }
        count += listed == Title::Shown;
    }
    failed = failed || dir.failed();
    return failed ? -1 : count;
}
