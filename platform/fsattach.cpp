// DosQFSAttach and DosQueryFSAttach: which file system serves a drive.
//
// Drives are a mapping onto directories: C: is the root directory, and the
// environment variable OS2_DRIVES adds letters (or moves C:), for example
// OS2_DRIVES="D:=/home,E:=/mnt/usb". The driver name of a drive is the
// kernel's type name of the mount that holds its directory, the one a file
// created there lands on, read from /proc/self/mountinfo.
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "ascii.h"
#include "files.h"
#include "list.h"
#include "os2_services.h"
#include "sys.h"

namespace {

bool IsDriveName(const char *name) {
    if (name == nullptr)
        return false;
    char letter = AsciiUpper(name[0]);
    return letter >= 'A' && letter <= 'Z' && name[1] == ':' && name[2] == '\0';
}

// The directory a drive letter stands for, or nothing for an unmapped one.
std::optional<std::string> DriveDirectory(char letter) {
    std::optional<std::string> directory;
    if (letter == 'C')
        directory = "/";
    const char *map = plat::Sys().getenv("OS2_DRIVES");
    if (map == nullptr)
        return directory;
    ForEachListItem(map, [&](std::string_view item) {
        if (item.size() >= 4 && AsciiUpper(item[0]) == letter && item[1] == ':' && item[2] == '=')
            directory = std::string(item.substr(3));
    });
    return directory;
}

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo.
std::string Unescape(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char *d = field.data() + i + 1;
            if (d[0] >= '0' && d[0] <= '3' && d[1] >= '0' && d[1] <= '7' && d[2] >= '0' &&
                d[2] <= '7') {
                out += static_cast<char>((d[0] - '0') * 64 + (d[1] - '0') * 8 + (d[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool IsUnder(std::string_view path, std::string_view mountPoint) {
    if (mountPoint == "/")
        return true;
    if (path.substr(0, mountPoint.size()) != mountPoint)
        return false;
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

// One line of /proc/self/mountinfo: "ID PARENT MAJOR:MINOR ROOT POINT
// OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS".
struct MountLine {
    std::uint64_t id = 0;
    unsigned major = 0, minor = 0;
    std::string mountPoint;
    std::string fsType;
};

std::optional<MountLine> ParseMountLine(std::string_view line) {
    std::string_view fields[5];
    std::string_view scan = line;
    for (auto &field : fields) {
        std::size_t blank = scan.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        field = scan.substr(0, blank);
        scan = scan.substr(blank + 1);
    }
    std::size_t sep = line.find(" - ");
    if (sep == std::string_view::npos)
        return std::nullopt;
    std::string_view tail = line.substr(sep + 3);
    std::string_view type = tail.substr(0, tail.find(' '));
    if (type.empty())
        return std::nullopt;
    MountLine mount;
    std::string id(fields[0]), device(fields[2]);
    char *end = nullptr;
    mount.id = std::strtoull(id.c_str(), &end, 10);
    if (end == id.c_str() || *end != '\0')
        return std::nullopt;
    if (std::sscanf(device.c_str(), "%u:%u", &mount.major, &mount.minor) != 2)
        return std::nullopt;
    mount.mountPoint = Unescape(fields[4]);
    mount.fsType = Unescape(type);
    return mount;
}

// What the kernel says of the drive's directory.
struct PathFacts {
    bool hasMountId = false;
    std::uint64_t mountId = 0;
    unsigned major = 0, minor = 0;
};

// The type of the mount that holds path. The kernel's mount id of the path
// names it exactly, also where mounts are stacked on one point or a later
// mount covers the one a name was made under. Kernels before 5.8 give no
// mount id: then the mount whose point is the longest prefix of the path
// and whose device is the path's, the last one listed on a tie; failing
// that, the longest prefix alone.
std::optional<std::string> MountTypeHolding(const std::string &path, const PathFacts &facts) {
    std::optional<std::string> table = plat::ReadWholeFile("/proc/self/mountinfo");
    if (!table)
        return std::nullopt;
    std::optional<std::string> byPrefix, byDevice;
    std::size_t prefixLength = 0, deviceLength = 0;
    std::string_view rest(*table);
    while (!rest.empty()) {
        std::size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 1);
        std::optional<MountLine> mount = ParseMountLine(line);
        if (!mount)
            continue;
        if (facts.hasMountId) {
            if (mount->id == facts.mountId)
                return mount->fsType;
            continue;
        }
        if (!IsUnder(path, mount->mountPoint))
            continue;
        const std::size_t length = mount->mountPoint.size();
        if (length >= prefixLength) {
            prefixLength = length;
            byPrefix = mount->fsType;
        }
        if (mount->major == facts.major && mount->minor == facts.minor && length >= deviceLength) {
            deviceLength = length;
            byDevice = mount->fsType;
        }
    }
    return byDevice ? byDevice : byPrefix;
}

bool IsRemote(std::string_view type) {
    for (std::string_view remote : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "9p",
                                    "afs", "fuse.sshfs", "glusterfs"})
        if (type == remote)
            return true;
    return false;
}

struct Attachment {
    std::uint16_t iType;
    std::string fsdName;
};

APIRET32 QueryAttachment(const char *device, std::uint32_t level, Attachment &found) {
    if (level != FSAIL_QUERYNAME)
        return ERROR_INVALID_LEVEL;
    if (!IsDriveName(device))
        return ERROR_INVALID_DRIVE;
    std::optional<std::string> directory = DriveDirectory(AsciiUpper(device[0]));
    if (!directory || directory->empty())
        return ERROR_INVALID_DRIVE;
    char resolved[PATH_MAX];
    if (plat::Sys().realpath(directory->c_str(), resolved) == nullptr)
        return ERROR_INVALID_DRIVE;  // nothing attached: the directory is gone
    // A drive is a directory: a file or a device it is mapped to holds no
    // file system of its own.
    struct statx answer {};
    if (plat::Sys().statx(resolved, STATX_TYPE | STATX_MNT_ID, &answer) != 0 ||
        (answer.stx_mask & STATX_TYPE) == 0 || !S_ISDIR(answer.stx_mode))
        return ERROR_INVALID_DRIVE;
    PathFacts facts;
    facts.hasMountId = (answer.stx_mask & STATX_MNT_ID) != 0;
    facts.mountId = answer.stx_mnt_id;
    facts.major = answer.stx_dev_major;
    facts.minor = answer.stx_dev_minor;
    std::optional<std::string> type = MountTypeHolding(resolved, facts);
    if (!type)
        return ERROR_INVALID_DRIVE;
    found = {IsRemote(*type) ? FSAT_REMOTEDRV : FSAT_LOCALDRV, *type};
    return NO_ERROR;
}

void Put16(char *at, std::size_t value) {
    auto v = static_cast<std::uint16_t>(value);
    std::memcpy(at, &v, sizeof v);
}

}  // namespace

APIRET16 DosQFSAttach(const char *device, std::uint16_t ordinal, std::uint16_t level,
                      void *buffer, std::uint16_t *cbBuffer, std::uint32_t reserved) {
    (void)ordinal;  // not used when querying by name
    if (buffer == nullptr || cbBuffer == nullptr || reserved != 0)
        return ERROR_INVALID_PARAMETER;
    Attachment found;
    if (APIRET32 rc = QueryAttachment(device, level, found); rc != NO_ERROR)
        return static_cast<APIRET16>(rc);
    // iType, cbName, szName, cbFSDName, szFSDName, cbFSAData (no data).
    const std::size_t cbName = std::strlen(device), cbFSD = found.fsdName.size();
    const std::size_t size = 2 + 2 + cbName + 1 + 2 + cbFSD + 1 + 2;
    if (size > *cbBuffer)
        return ERROR_BUFFER_OVERFLOW;
    auto *out = static_cast<char *>(buffer);
    Put16(out, found.iType);
    Put16(out + 2, cbName);
    std::memcpy(out + 4, device, cbName + 1);
    Put16(out + 4 + cbName + 1, cbFSD);
    std::memcpy(out + 4 + cbName + 3, found.fsdName.c_str(), cbFSD + 1);
    Put16(out + 4 + cbName + 3 + cbFSD + 1, 0);
    *cbBuffer = static_cast<std::uint16_t>(size);
    return NO_ERROR;
}

APIRET32 DosQueryFSAttach(const char *device, std::uint32_t ordinal, std::uint32_t level,
                          void *buffer, std::uint32_t *cbBuffer) {
    (void)ordinal;
    if (buffer == nullptr || cbBuffer == nullptr)
        return ERROR_INVALID_PARAMETER;
    Attachment found;
    if (APIRET32 rc = QueryAttachment(device, level, found); rc != NO_ERROR)
        return rc;
    // iType, cbName, cbFSDName, cbFSAData, then szName, szFSDName, rgFSAData.
    const std::size_t cbName = std::strlen(device), cbFSD = found.fsdName.size();
    const std::size_t size = 8 + cbName + 1 + cbFSD + 1;
    if (size > *cbBuffer)
        return ERROR_BUFFER_OVERFLOW;
    auto *out = static_cast<char *>(buffer);
    Put16(out, found.iType);
    Put16(out + 2, cbName);
    Put16(out + 4, cbFSD);
    Put16(out + 6, 0);
    std::memcpy(out + 8, device, cbName + 1);
    std::memcpy(out + 8 + cbName + 1, found.fsdName.c_str(), cbFSD + 1);
    *cbBuffer = static_cast<std::uint32_t>(size);
    return NO_ERROR;
}
