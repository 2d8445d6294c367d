// WinQuerySwitchList: the session manager's list of programs, made from the
// live user-space processes in /proc, in ascending pid order; a title is
// the command line with its arguments joined by one space, shown as
// `ps -o args=` shows it in a UTF-8 locale.
//
// The OS/2 protocol asks twice: for the count (no block), then for the
// entries. The count query reads neither the directory nor any
// per-process file: it answers an upper bound that only sizes the
// caller's block. The fill query reads the directory once and each command
// line once, with one read, and leaves out what has none: kernel threads
// and zombies have an empty command line, and so does a process that exits
// mid-scan.
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string_view>
#include <vector>

#include "files.h"
#include "os2_services.h"
#include "sys.h"

namespace {

constexpr std::uint32_t kNoLimit = UINT32_MAX;

bool ParsePid(const char *name, std::uint32_t &pid) {
    if (name[0] < '1' || name[0] > '9')
        return false;
    std::uint64_t value = 0;
    for (const char *p = name; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > UINT32_MAX)
            return false;
    }
    pid = static_cast<std::uint32_t>(value);
    return true;
}

// The pids in /proc up to maxPid, ascending; false when /proc cannot be read.
bool ListPids(std::uint32_t maxPid, std::vector<std::uint32_t> *pids, std::size_t &count) {
    DIR *dir = plat::Sys().opendir("/proc");
    if (dir == nullptr)
        return false;
    count = 0;
    while (struct dirent *entry = plat::Sys().readdir(dir)) {
        std::uint32_t pid = 0;
        if (!ParsePid(entry->d_name, pid) || pid > maxPid)
            continue;
        ++count;
        if (pids != nullptr)
            pids->push_back(pid);
    }
    plat::Sys().closedir(dir);
    // /proc lists pids in ascending order; sorted only where it did not.
    if (pids != nullptr && !std::is_sorted(pids->begin(), pids->end()))
        std::sort(pids->begin(), pids->end());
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

locale_t Utf8Locale() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return utf8;
}

// Unicode's format characters (category Cf): invisible, and some of them
// reorder the text around them. The C library calls them printable; they
// are shown as '?' all the same.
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

// Renders the joined command line into title, at most `room` bytes and
// never part of a character; returns the length.
std::size_t RenderTitle(std::string_view line, char *title, std::size_t room) {
    // Plain ASCII, most command lines, needs no locale (nor its loading).
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const locale_t utf8 = ascii ? static_cast<locale_t>(0) : Utf8Locale();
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
    return length;
}

// The title of a process, at most titleField - 1 bytes and zero-terminated;
// false when it has no command line (kernel thread, zombie, or gone).
bool ReadTitle(std::uint32_t pid, char *title, std::size_t titleField) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%u/cmdline", pid);
    int fd = plat::Sys().open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A character shown as '?' may take four bytes of the command line for
    // one of the title, so four times the field is read: enough to fill it.
    // The kernel hands out the command line, up to that, in one read.
    char buffer[4 * sizeof(SWCNTRL::szSwtitle)];
    const std::size_t wanted = std::min(sizeof buffer, 4 * titleField);
    ssize_t n = plat::ReadOnce(fd, buffer, wanted);
    plat::Sys().close(fd);
    if (n <= 0)
        return false;
    auto length = static_cast<std::size_t>(n);
    // Each argument ends with a NUL. As ps does, the NULs that end the
    // line go, and the others, and line ends, become the joining blanks.
    if (length < wanted)
        while (length > 0 && buffer[length - 1] == '\0')
            --length;
    for (std::size_t i = 0; i < length; ++i)
        if (buffer[i] == '\0' || buffer[i] == '\n')
            buffer[i] = ' ';
    std::size_t shown = RenderTitle(std::string_view(buffer, length), title, titleField - 1);
    title[shown] = '\0';
    return true;
}

// The threads of the whole system, from /proc/loadavg ("0.64 2.28 2.34
// 1/221 20698": running/total): every process has one at least, so it is
// an upper bound of the processes, had without reading the directory.
std::optional<std::size_t> ThreadsInTheSystem() {
    int fd = plat::Sys().open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[128];
    ssize_t n = plat::ReadOnce(fd, text, sizeof text - 1);
    plat::Sys().close(fd);
    if (n <= 0)
        return std::nullopt;
    text[n] = '\0';
    const char *slash = std::strchr(text, '/');
    if (slash == nullptr)
        return std::nullopt;
    char *end = nullptr;
    unsigned long long threads = std::strtoull(slash + 1, &end, 10);
    if (end == slash + 1 || threads == 0)
        return std::nullopt;
    return static_cast<std::size_t>(std::min<unsigned long long>(threads, kNoLimit));
}

// The count query only sizes the caller's block, so it reads no directory:
// an upper bound does (a block that comes back full is sized again). It
// still answers 0 when /proc cannot be read, which callers report.
std::uint32_t CountQuery(std::uint32_t maxPid) {
    DIR *dir = plat::Sys().opendir("/proc");
    if (dir == nullptr)
        return 0;
    plat::Sys().closedir(dir);
    if (std::optional<std::size_t> threads = ThreadsInTheSystem())
        return static_cast<std::uint32_t>(*threads);
    std::size_t count = 0;
    if (!ListPids(maxPid, nullptr, count))
        return 0;
    return static_cast<std::uint32_t>(std::min<std::size_t>(count, kNoLimit));
}

template <typename Block, typename Entry>
std::uint32_t QuerySwitchList(Block *block, std::size_t cbBuf, std::uint32_t maxPid) {
    if (block == nullptr)
        return CountQuery(maxPid);
    // A block too small for its own count field gets nothing written.
    constexpr std::size_t head = offsetof(Block, aswentry);
    if (cbBuf < head)
        return 0;
    const std::size_t room = (cbBuf - head) / sizeof(Entry);
    std::vector<std::uint32_t> pids;
    std::size_t count = 0;
    if (!ListPids(maxPid, &pids, count))
        return 0;
    auto *entries = reinterpret_cast<char *>(block) + head;
    std::size_t placed = 0;
    for (std::uint32_t pid : pids) {
        if (placed == room)
            break;
        Entry entry{};
        if (!ReadTitle(pid, entry.swctl.szSwtitle, sizeof entry.swctl.szSwtitle))
            continue;
        entry.hswitch = static_cast<std::uint32_t>(placed + 1);
        entry.swctl.idProcess = static_cast<decltype(entry.swctl.idProcess)>(pid);
        entry.swctl.uchVisibility = SWL_VISIBLE;
        entry.swctl.fbJump = SWL_JUMPABLE;
        std::memcpy(entries + placed * sizeof(Entry), &entry, sizeof entry);
        ++placed;
    }
    decltype(block->cswentry) stored = static_cast<decltype(block->cswentry)>(placed);
    std::memcpy(reinterpret_cast<char *>(block) + offsetof(Block, cswentry), &stored,
                sizeof stored);
    return static_cast<std::uint32_t>(placed);
}

}  // namespace

std::uint32_t WinQuerySwitchList(HAB hab, SWBLOCK *block, std::uint32_t cbBuf) {
    (void)hab;
    return QuerySwitchList<SWBLOCK, SWENTRY>(block, cbBuf, kNoLimit);
}

// Only processes whose pid fits 16 bits can stand in the 16-bit list.
std::uint16_t Win16QuerySwitchList(HAB hab, SWBLOCK16 *block, std::uint16_t cbBuf) {
    (void)hab;
    std::uint32_t n = QuerySwitchList<SWBLOCK16, SWENTRY16>(block, cbBuf, UINT16_MAX);
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(n, UINT16_MAX));
}
