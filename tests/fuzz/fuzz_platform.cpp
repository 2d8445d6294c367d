// The platform's own parsing of what the system hands it, through scripted
// files: a process's command line (or, where it is empty, its stat)
// rendered into switch-list titles, the
// mount table and the OS2_DRIVES map read for a drive query. The input
// scripts the files; the checks are the promises the services make.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "dirents.h"
#include "fuzz_input.h"
#include "os2_services.h"
#include "swblock.h"
#include "syscalls.h"

namespace {

struct Script {
    std::string cmdline;    // of the one process in /proc
    std::string stat;       // its stat, read where the command line is empty
    std::string status;     // /proc/self/status: NSpid says /proc is ours
    std::string mountinfo;  // /proc/self/mountinfo
    std::string drives;     // OS2_DRIVES
    bool hasMountId = false;
    std::uint64_t mountId = 0;
    std::size_t readSize = 1;  // bytes a read hands out at most
    std::size_t at = 0;
    const std::string *open = nullptr;
    bool listed = false;
} gScript;

constexpr int kProcFd = 8;
ssize_t ReadProc(int, void *buffer, std::size_t size) {
    std::size_t used = 0;
    if (!gScript.listed)
        AppendDirent(buffer, size, used, "4242");
    gScript.listed = true;
    return static_cast<ssize_t>(used);
}

int OpenScriptedAt(int dir, const char *path, int) {
    if (dir != kProcFd)
        return -1;
    if (std::strcmp(path, "4242/cmdline") == 0)
        gScript.open = &gScript.cmdline;
    else if (std::strcmp(path, "4242/stat") == 0)
        gScript.open = &gScript.stat;
    else
        return -1;
    gScript.at = 0;
    return 7;
}

int OpenScripted(const char *path, int) {
    if (std::strcmp(path, "/proc") == 0) {
        gScript.listed = false;
        return kProcFd;
    }
    if (std::strcmp(path, "/proc/self/status") == 0)
        gScript.open = &gScript.status;
    else if (std::strcmp(path, "/proc/self/mountinfo") == 0)
        gScript.open = &gScript.mountinfo;
    else
        return -1;
    gScript.at = 0;
    return 7;
}
ssize_t ReadScripted(int, void *buffer, std::size_t count) {
    std::size_t left = gScript.open->size() - gScript.at;
    std::size_t n = std::min({count, left, gScript.readSize});
    std::memcpy(buffer, gScript.open->data() + gScript.at, n);
    gScript.at += n;
    return static_cast<ssize_t>(n);
}
int CloseScripted(int) { return 0; }
char *GetenvScripted(const char *name) {
    return std::strcmp(name, "OS2_DRIVES") == 0 ? gScript.drives.data() : nullptr;
}
char *RealpathAsGiven(const char *path, char *resolved) {
    std::size_t n = std::strlen(path);
    if (n >= PATH_MAX)
        return nullptr;
    std::memcpy(resolved, path, n + 1);
    return resolved;
}
int StatxDirectory(const char *, unsigned int, struct statx *answer) {
    *answer = {};
    answer->stx_mask = STATX_TYPE | (gScript.hasMountId ? STATX_MNT_ID : 0);
    answer->stx_mode = S_IFDIR | 0755;
    answer->stx_mnt_id = gScript.mountId;
    return 0;
}

// A title is at most field - 1 bytes of printable ASCII and whole UTF-8
// characters, none of them a C1 control, terminated inside its field.
template <typename Entry>
void CheckTitle(const Entry &entry) {
    const char *title = entry.swctl.szSwtitle;
    const std::size_t field = sizeof entry.swctl.szSwtitle;
    const std::size_t length = strnlen(title, field);
    if (length >= field)
        std::abort();
    std::mbstate_t state{};
    for (std::size_t i = 0; i < length;) {
        auto byte = static_cast<unsigned char>(title[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                std::abort();
            ++i;
            continue;
        }
        wchar_t wide = 0;
        std::size_t n = std::mbrtowc(&wide, title + i, length - i, &state);
        if (n == 0 || n > 4 || (wide >= 0x80 && wide <= 0x9F))
            std::abort();
        i += n;
    }
}

// The one process is listed whenever it has a command line: this /proc
// is ours, and nothing fails but what the input scripts.
template <typename Block, typename Query>
void QueryList(Query query) {
    alignas(8) char block[sizeof(Block) + 2 * sizeof(SwEntryOf<Block>)];
    std::uint32_t placed = query(reinterpret_cast<Block *>(block), sizeof block);
    if (placed > 1 || (placed == 0 && !gScript.cmdline.empty()))
        std::abort();
    if (placed == 1)
        CheckTitle(SwEntryAt(reinterpret_cast<const Block *>(block), 0));
}

void QueryDrive(const char *drive) {
    char buffer[140];
    std::uint32_t cb = sizeof buffer;
    APIRET32 rc = DosQueryFSAttach(drive, 0, FSAIL_QUERYNAME, buffer, &cb);
    if (rc != NO_ERROR && rc != ERROR_INVALID_DRIVE && rc != ERROR_BUFFER_OVERFLOW)
        std::abort();
    if (rc == NO_ERROR && cb > sizeof buffer)
        std::abort();
    std::uint16_t cb16 = sizeof buffer;
    APIRET16 rc16 = DosQFSAttach(drive, 0, FSAIL_QUERYNAME, buffer, &cb16, 0);
    if (rc16 != rc)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // The titles are checked as UTF-8, whatever locale they were made in.
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        std::abort();
    plat::Sys().getdents64 = ReadProc;
    plat::Sys().openat = OpenScriptedAt;
    plat::Sys().open = OpenScripted;
    plat::Sys().read = ReadScripted;
    plat::Sys().close = CloseScripted;
    plat::Sys().getenv = GetenvScripted;
    plat::Sys().realpath = RealpathAsGiven;
    plat::Sys().statx = StatxDirectory;
    gScript.status = "Name:\tfuzz\nNSpid:\t" + std::to_string(getpid()) + "\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t how = in.Byte();
    gScript.readSize = 1 + in.Byte() % 64 * (how & 1 ? 64 : 1);
    gScript.hasMountId = how & 2;
    gScript.mountId = in.Byte();
    gScript.cmdline = in.Text();
    gScript.mountinfo = in.Text();
    gScript.drives = in.Text();
    const char drive[3] = {static_cast<char>(in.Byte()), ':', '\0'};
    gScript.stat = in.Text();

    QueryList<SWBLOCK>([](SWBLOCK *b, std::size_t n) {
        return WinQuerySwitchList(0, b, static_cast<std::uint32_t>(n));
    });
    QueryList<SWBLOCK16>([](SWBLOCK16 *b, std::size_t n) {
        return std::uint32_t{Win16QuerySwitchList(0, b, static_cast<std::uint16_t>(n))};
    });
    QueryDrive(drive);
    QueryDrive("C:");
    return 0;
}
