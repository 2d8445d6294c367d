// WinQuerySwitchList: the session manager's list of programs, made from the
// live user-space processes in /proc, in ascending pid order; a title is
// the command line with its arguments joined by one space, control
// characters shown as '?'.
//
// The OS/2 protocol asks twice: for the count (no block), then for the
// entries. The count query reads no per-process file; it counts the pid
// directories, an upper bound that only sizes the caller's block. The fill
// query reads each command line once, with one read into a reused buffer,
// and leaves out what has none: kernel threads and zombies have an empty
// command line, and so does a process that exits mid-scan.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    if (pids != nullptr)
        std::sort(pids->begin(), pids->end());
    return true;
}

// Any user can put a line end or a terminal escape into a command line;
// written as they stand, they would forge lines in sparrow's output or drive
// the terminal of whoever reads it. Like ps, show control characters as '?'.
char TitleByte(char c) {
    if (c == '\0')
        return ' ';
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F ? '?' : c;
}

// Where to cut text to at most `cut` bytes without ending inside a UTF-8
// character, which Linux command lines usually are: the character that
// would lose its last bytes is left out whole.
std::size_t CutAtCharacter(const char *text, std::size_t cut) {
    std::size_t lead = cut;
    while (lead > 0 && cut - lead < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return cut;
    --lead;
    auto first = static_cast<unsigned char>(text[lead]);
    if ((first & 0xC0) != 0xC0)
        return cut;
    std::size_t size = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return cut - lead < size ? lead : cut;
}

// The title of a process, cut to titleField - 1 characters; false when it
// has no command line (kernel thread, zombie, or gone).
bool ReadTitle(std::uint32_t pid, char *title, std::size_t titleField) {
    char path[32];
    std::snprintf(path, sizeof path, "/proc/%u/cmdline", pid);
    int fd = plat::Sys().open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One byte more than the field holds tells a cut title from a whole one.
    char buffer[80];
    static_assert(sizeof buffer > sizeof(SWCNTRL::szSwtitle));
    ssize_t n = plat::Sys().read(fd, buffer, titleField);
    plat::Sys().close(fd);
    if (n <= 0)
        return false;
    auto length = static_cast<std::size_t>(n);
    // Each argument ends with a NUL: the last one ends the line, the others
    // become the joining blanks.
    if (length < titleField && buffer[length - 1] == '\0')
        --length;
    if (length > titleField - 1)
        length = CutAtCharacter(buffer, titleField - 1);
    for (std::size_t i = 0; i < length; ++i)
        title[i] = TitleByte(buffer[i]);
    title[length] = '\0';
    return true;
}

template <typename Block, typename Entry>
std::uint32_t QuerySwitchList(Block *block, std::size_t cbBuf, std::uint32_t maxPid) {
    if (block == nullptr) {
        std::size_t count = 0;
        if (!ListPids(maxPid, nullptr, count))
            return 0;
        return static_cast<std::uint32_t>(std::min<std::size_t>(count, kNoLimit));
    }
    constexpr std::size_t head = offsetof(Block, aswentry);
    const std::size_t room = SwEntriesThatFit<Block>(cbBuf);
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
