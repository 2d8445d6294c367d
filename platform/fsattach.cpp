// DosQFSAttach and DosQueryFSAttach: which file system serves a drive.
//
// Drives are a mapping onto directories: C: is the root directory, and the
// environment variable OS2_DRIVES adds letters (or moves C:), for example
// OS2_DRIVES="D:=/home,E:=/mnt/usb". The driver name of a drive is the
// kernel's type name of the mount that holds its directory, the one a file
// created there lands on, read from /proc/self/mountinfo.
//
// Inside a chroot that table lists only the mounts below the new root, so
// the mount that holds the root itself is missing from it. That mount is
// then looked up by its id in the table of pid 1, which lists the whole
// tree of a mount namespace that a plain chroot shares with it (mount ids
// are unique system-wide), and failing that the type is named from the
// file system's magic number (statfs), for the file systems named below.
#include <fcntl.h>
#include <unistd.h>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "ascii.h"
#include "fsqbuffer.h"
#include "list.h"
#include "os2_services.h"
#include "procfs.h"
#include "syscalls.h"
#include "text.h"

namespace {

bool IsDriveName(const char *name) {
    if (name == nullptr)
        return false;
    char letter = AsciiUpper(name[0]);
    return letter >= 'A' && letter <= 'Z' && name[1] == ':' && name[2] == '\0';
}

// The directory a drive letter stands for, zero-terminated in directory;
// false for an unmapped letter, or a mapping too long to be a path.
bool DriveDirectory(char letter, char (&directory)[PATH_MAX]) {
    std::string_view found;
    if (letter == 'C')
        found = "/";
    if (const char *map = plat::Sys().getenv("OS2_DRIVES"); map != nullptr) {
        ForEachListItem(map, [&](std::string_view item) {
            if (item.size() >= 4 && AsciiUpper(item[0]) == letter && item[1] == ':' &&
                item[2] == '=')
                found = std::string_view(item.data() + 3, item.size() - 3);
        });
    }
    if (found.empty() || found.size() >= sizeof directory)
        return false;
    PutTerminated(directory, found);
    return true;
}

bool IsUnder(std::string_view path, std::string_view mountPoint) {
    if (mountPoint == "/")
        return true;
    // Not compare(pos, n, text): its range check may throw, which needs
    // the C++ runtime (a Debug build then fails to link).
    if (path.size() < mountPoint.size() ||
        std::string_view(path.data(), mountPoint.size()) != mountPoint)
        return false;
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

// What the kernel says of the drive's directory.
struct PathFacts {
    bool hasMountId = false;
    std::uint64_t mountId = 0;
    unsigned major = 0, minor = 0;
};

// A file-system type name, kept across lines of the table. Longer names
// than a type field holds (a FUSE file system names its own subtype) are
// kept as too long.
struct TypeName {
    char text[256] = "";
    std::size_t length = 0;
    bool found = false;
    void Set(std::string_view type) {
        found = true;
        length = type.size();
        PutCut(text, sizeof text, type);
    }
    bool tooLong() const { return length >= sizeof text; }
};

// The type of the mount that holds path. The kernel's mount id of the path
// names it exactly, also where mounts are stacked on one point or a later
// mount covers the one a name was made under. Kernels before 5.8 give no
// mount id: then the mount whose point is the longest prefix of the path
// and whose device is the path's, the last one listed on a tie; failing
// that, the longest prefix alone. False when the table cannot be read.
bool MountTypeHolding(const char *tablePath, std::string_view path, const PathFacts &facts,
                      TypeName &type) {
    plat::LineReader table(tablePath);
    if (!table.ok())
        return false;
    TypeName byPrefix, byDevice;
    std::size_t prefixLength = 0, deviceLength = 0;
    char *line = nullptr;
    std::size_t length = 0;
    while (table.Next(line, length)) {
        plat::MountLine mount;
        if (!plat::ParseMountLine(line, length, mount))
            continue;
        if (facts.hasMountId) {
            if (mount.id == facts.mountId) {
                type.Set(mount.fsType);
                return true;
            }
            continue;
        }
        if (!IsUnder(path, mount.mountPoint))
            continue;
        const std::size_t pointLength = mount.mountPoint.size();
        if (pointLength >= prefixLength) {
            prefixLength = pointLength;
            byPrefix.Set(mount.fsType);
        }
        if (mount.major == facts.major && mount.minor == facts.minor &&
            pointLength >= deviceLength) {
            deviceLength = pointLength;
            byDevice.Set(mount.fsType);
        }
    }
    if (table.failed())
        return false;
    type = byDevice.found ? byDevice : byPrefix;
    return type.found;
}

// The kernel's type names of the file systems that statfs tells apart by
// their magic numbers, by linux/magic.h's names where it has them (ZFS's
// number is OpenZFS's own, NTFS's that of the kernel's old ntfs driver).
// ext2, ext3 and ext4 share one number; the ext4 driver serves all three.
const char *TypeOfMagic(unsigned long magic) {
    static constexpr struct {
        unsigned long magic;
        const char *type;
    } kMagics[] = {
        {EXT4_SUPER_MAGIC, "ext4"},         {TMPFS_MAGIC, "tmpfs"},
        {OVERLAYFS_SUPER_MAGIC, "overlay"}, {BTRFS_SUPER_MAGIC, "btrfs"},
        {XFS_SUPER_MAGIC, "xfs"},           {NFS_SUPER_MAGIC, "nfs"},
        {RAMFS_MAGIC, "ramfs"},             {FUSE_SUPER_MAGIC, "fuse"},
        {SQUASHFS_MAGIC, "squashfs"},       {MSDOS_SUPER_MAGIC, "vfat"},
        {F2FS_SUPER_MAGIC, "f2fs"},         {0x2FC12FC1, "zfs"},
        {CIFS_SUPER_MAGIC, "cifs"},         {SMB2_SUPER_MAGIC, "smb3"},
        {V9FS_MAGIC, "9p"},                 {ISOFS_SUPER_MAGIC, "iso9660"},
        {0x5346544E, "ntfs"},               {PROC_SUPER_MAGIC, "proc"},
        {SYSFS_MAGIC, "sysfs"},             {CGROUP2_SUPER_MAGIC, "cgroup2"},
        {CEPH_SUPER_MAGIC, "ceph"},
    };
    for (const auto &known : kMagics)
        if (known.magic == magic)
            return known.type;
    return nullptr;
}

bool TypeByMagic(const char *path, TypeName &type) {
    struct statfs answer {};
    if (plat::RetryAfterSignal([&] { return plat::Sys().statfs(path, &answer); }) != 0)
        return false;
    const char *name = TypeOfMagic(static_cast<unsigned long>(answer.f_type));
    if (name == nullptr)
        return false;
    type.Set(name);
    return true;
}

// The type of the file system that holds path: from our own mount table;
// from pid 1's when ours does not list the mount (a chroot); from the
// magic number when neither can tell.
bool TypeHolding(const char *path, const PathFacts &facts, TypeName &type) {
    if (MountTypeHolding("/proc/self/mountinfo", path, facts, type))
        return true;
    if (facts.hasMountId) {
        if (MountTypeHolding("/proc/1/mountinfo", path, facts, type))
            return true;
        // An id that neither table lists (qemu-user's statx sets the
        // mount-id bit and leaves the id 0) says nothing: our table then
        // decides as on a kernel without ids, before the magic number,
        // which cannot tell devtmpfs from tmpfs.
        PathFacts withoutId = facts;
        withoutId.hasMountId = false;
        if (MountTypeHolding("/proc/self/mountinfo", path, withoutId, type))
            return true;
    }
    return TypeByMagic(path, type);
}

bool IsRemote(std::string_view type) {
    for (std::string_view remote : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "9p",
                                    "afs", "fuse.sshfs", "glusterfs"})
        if (type == remote)
            return true;
    return false;
}

struct Attachment {
    std::uint16_t iType = FSAT_LOCALDRV;
    TypeName fsdName;
};

APIRET32 QueryAttachment(const char *device, std::uint32_t level, Attachment &found) {
    if (level != FSAIL_QUERYNAME)
        return ERROR_INVALID_LEVEL;
    if (!IsDriveName(device))
        return ERROR_INVALID_DRIVE;
    char directory[PATH_MAX];
    if (!DriveDirectory(AsciiUpper(device[0]), directory))
        return ERROR_INVALID_DRIVE;
    char resolved[PATH_MAX];
    if (plat::Sys().realpath(directory, resolved) == nullptr)
        return ERROR_INVALID_DRIVE;  // nothing attached: the directory is gone
    // A drive is a directory: a file or a device it is mapped to holds no
    // file system of its own.
    struct statx answer {};
    const int rc = plat::RetryAfterSignal(
        [&] { return plat::Sys().statx(resolved, STATX_TYPE | STATX_MNT_ID, &answer); });
    if (rc != 0 || (answer.stx_mask & STATX_TYPE) == 0 || !S_ISDIR(answer.stx_mode))
        return ERROR_INVALID_DRIVE;
    PathFacts facts;
    facts.hasMountId = (answer.stx_mask & STATX_MNT_ID) != 0;
    facts.mountId = answer.stx_mnt_id;
    facts.major = answer.stx_dev_major;
    facts.minor = answer.stx_dev_minor;
    if (!TypeHolding(resolved, facts, found.fsdName))
        return ERROR_INVALID_DRIVE;
    if (found.fsdName.tooLong())
        return ERROR_BUFFER_OVERFLOW;
    const std::string_view type(found.fsdName.text, found.fsdName.length);
    found.iType = IsRemote(type) ? FSAT_REMOTEDRV : FSAT_LOCALDRV;
    return NO_ERROR;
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
    const std::size_t size = PutFsqBuffer(buffer, *cbBuffer, found.iType, device,
                                          found.fsdName.text);
    if (size == 0)
        return ERROR_BUFFER_OVERFLOW;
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
    const std::size_t size = PutFsqBuffer2(buffer, *cbBuffer, found.iType, device,
                                           found.fsdName.text);
    if (size == 0)
        return ERROR_BUFFER_OVERFLOW;
    *cbBuffer = static_cast<std::uint32_t>(size);
    return NO_ERROR;
}
