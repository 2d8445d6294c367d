// DosWrite on write(2).
#include <unistd.h>

#include <cerrno>

#include "files.h"
#include "os2_services.h"
#include "sys.h"

namespace {

APIRET32 WriteRefusal(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // a file-size limit: as full as the disk can be for us
        return ERROR_DISK_FULL;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_WRITE_FAULT;
    }
}

}  // namespace

APIRET32 DosWrite(std::uint32_t hFile, const void *pBuffer, std::uint32_t cbWrite,
                  std::uint32_t *pcbActual) {
    if (pcbActual == nullptr || (pBuffer == nullptr && cbWrite > 0))
        return ERROR_INVALID_PARAMETER;
    const auto *bytes = static_cast<const char *>(pBuffer);
    std::uint32_t written = 0;
    // A write may take fewer bytes than offered, or be interrupted by a
    // signal before it takes any; neither is a failure.
    while (written < cbWrite) {
        ssize_t n = plat::RetryAfterSignal([&] {
            return plat::Sys().write(static_cast<int>(hFile), bytes + written, cbWrite - written);
        });
        if (n <= 0) {
            *pcbActual = written;
            return n < 0 ? WriteRefusal(errno) : ERROR_WRITE_FAULT;
        }
        written += static_cast<std::uint32_t>(n);
    }
    *pcbActual = written;
    return NO_ERROR;
}
