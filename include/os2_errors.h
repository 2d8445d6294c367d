// The OS/2 error numbers that the suite reports. The functions hand these
// numbers to REXX callers as decimal text, so their values are part of the
// interface and must never change.
#pragma once

#include <cstdint>

enum : std::uint32_t {
    NO_ERROR = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_INVALID_DATA = 13,
    ERROR_INVALID_DRIVE = 15,
    ERROR_WRITE_FAULT = 29,
    // The request cannot be carried out safely on this host: the kernel or
    // a filter refuses pidfds, or answers what is not known here, so no
    // process can be proven and none is signalled.
    ERROR_NOT_SUPPORTED = 50,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_BROKEN_PIPE = 109,
    ERROR_BUFFER_OVERFLOW = 111,
    ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123,
    ERROR_INVALID_LEVEL = 124,
    ERROR_MOD_NOT_FOUND = 126,
    ERROR_PROC_NOT_FOUND = 127,
    ERROR_BAD_EXE_FORMAT = 193,
    ERROR_ENVVAR_NOT_FOUND = 203,
    ERROR_INVALID_PROCID = 303,
};
