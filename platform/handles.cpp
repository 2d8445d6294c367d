// DosSetMaxFH and DosSetRelMaxFH: the handle limit is RLIMIT_NOFILE.
//
// OS/2 never closed open handles when the limit moved, so a limit at or
// below the highest open descriptor is refused rather than left to strand
// descriptors the process still uses. Raising the soft limit past the hard
// one needs the hard limit raised too, which only a privileged process may
// do; Linux reports EPERM for that and for anything above fs.nr_open, which
// is what "the process may not have that many" means here.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "decimal.h"
#include "descriptor.h"
#include "os2_services.h"
#include "procfs.h"
#include "syscalls.h"

namespace {

// The highest descriptor that /proc/self/fd lists, but for its own
// (read with a block on the stack, no heap); false where it cannot be
// read whole: a listing cut short by a failed read may lack the highest.
bool HighestListedFd(long &highest) {
    const plat::Descriptor fds(plat::RetryAfterSignal([] {
        return plat::Sys().open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }));
    if (!fds.ok())
        return false;
    highest = -1;
    const auto own = static_cast<std::uint64_t>(fds.get());
    plat::DirectoryReader dir(fds.get());
    while (const char *name = dir.Next()) {
        std::uint64_t fd = 0;
        if (!ParseWholeDecimal(name, fd, INT_MAX) || fd == own)
            continue;
        highest = std::max(highest, static_cast<long>(fd));
    }
    return !dir.failed();
}

// The highest open descriptor, or -1 when none is open.
long HighestOpenFd(rlim_t softLimit) {
    if (long highest = -1; HighestListedFd(highest))
        return highest;
    // Without /proc (or a descriptor to read it, or a whole listing),
    // probe downwards from the current limit.
    for (long fd = static_cast<long>(softLimit) - 1; fd >= 0; --fd)
        if (plat::Sys().fcntl(static_cast<int>(fd), F_GETFD) != -1)
            return fd;
    return -1;
}

APIRET32 ErrnoToRc(int error) {
    return error == EPERM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER;
}

// The limit is one per process, and each change reads it, works out the
// new value and writes it back: two threads doing that at once would lose
// one of the changes.
pthread_mutex_t gLimitChange = PTHREAD_MUTEX_INITIALIZER;

class LimitChange {
public:
    LimitChange() { pthread_mutex_lock(&gLimitChange); }
    ~LimitChange() { pthread_mutex_unlock(&gLimitChange); }
    LimitChange(const LimitChange &) = delete;
    LimitChange &operator=(const LimitChange &) = delete;
};

std::uint32_t ClampToU32(std::int64_t value) {
    return static_cast<std::uint32_t>(value > UINT32_MAX ? UINT32_MAX : value);
}

std::int64_t SoftLimitOf(const struct rlimit &limit) {
    return limit.rlim_cur == RLIM_INFINITY ? std::int64_t{UINT32_MAX}
                                           : static_cast<std::int64_t>(limit.rlim_cur);
}

// The soft limit a relative change asks for: never below the open
// descriptors, never past 32 bits.
std::int64_t RelativeTarget(const struct rlimit &current, std::int32_t change) {
    const std::int64_t floor = HighestOpenFd(current.rlim_cur) + 1;
    std::int64_t wanted = SoftLimitOf(current) + change;
    if (wanted < floor)
        wanted = floor;
    return wanted > UINT32_MAX ? std::int64_t{UINT32_MAX} : wanted;
}

// Sets the soft limit to wanted, raising the hard limit along where
// allowed; where it is not, stops at the hard limit, where the kernel
// stops. The soft limit now in force, or -1 with errno.
std::int64_t ApplySoftLimit(const struct rlimit &current, std::int64_t wanted) {
    struct rlimit next = current;
    next.rlim_cur = static_cast<rlim_t>(wanted);
    if (current.rlim_max != RLIM_INFINITY && next.rlim_cur > current.rlim_max) {
        next.rlim_max = next.rlim_cur;
        if (plat::Sys().setrlimit(RLIMIT_NOFILE, &next) == 0)
            return wanted;
        next.rlim_cur = current.rlim_max;
        next.rlim_max = current.rlim_max;
    }
    if (plat::Sys().setrlimit(RLIMIT_NOFILE, &next) != 0)
        return -1;
    return static_cast<std::int64_t>(next.rlim_cur);
}

}  // namespace

APIRET32 DosSetMaxFH(std::uint32_t cFH) {
    LimitChange hold;
    struct rlimit current {};
    if (plat::Sys().getrlimit(RLIMIT_NOFILE, &current) != 0)
        return ERROR_INVALID_PARAMETER;
    // In 64 bits: where long has 32, a count past 2^31 would turn negative
    // and read as below the open descriptors.
    if (std::int64_t{cFH} <= HighestOpenFd(current.rlim_cur))
        return ERROR_INVALID_PARAMETER;
    struct rlimit wanted = current;
    wanted.rlim_cur = cFH;
    if (current.rlim_max != RLIM_INFINITY && wanted.rlim_cur > current.rlim_max)
        wanted.rlim_max = wanted.rlim_cur;
    if (plat::Sys().setrlimit(RLIMIT_NOFILE, &wanted) != 0)
        return ErrnoToRc(errno);
    return NO_ERROR;
}

APIRET16 Dos16SetMaxFH(std::uint16_t cFH) {
    return static_cast<APIRET16>(DosSetMaxFH(cFH));
}

APIRET32 DosSetRelMaxFH(std::int32_t *pcbReqCount, std::uint32_t *pcbCurMaxFH) {
    if (pcbCurMaxFH == nullptr)
        return ERROR_INVALID_PARAMETER;
    LimitChange hold;
    struct rlimit current {};
    if (pcbReqCount == nullptr || plat::Sys().getrlimit(RLIMIT_NOFILE, &current) != 0) {
        *pcbCurMaxFH = 0;
        return ERROR_INVALID_PARAMETER;
    }
    // A change of 0 only asks for the total: even a limit already below
    // the open descriptors stays as it is.
    if (*pcbReqCount == 0) {
        *pcbCurMaxFH = ClampToU32(SoftLimitOf(current));
        return NO_ERROR;
    }
    const std::int64_t applied = ApplySoftLimit(current, RelativeTarget(current, *pcbReqCount));
    if (applied < 0) {
        const int error = errno;
        *pcbCurMaxFH = ClampToU32(SoftLimitOf(current));
        return ErrnoToRc(error);
    }
    *pcbCurMaxFH = ClampToU32(applied);
    return NO_ERROR;
}
