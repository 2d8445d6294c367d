#include "errortext.h"

#include <cstdint>

#include "decimal.h"
#include "os2_errors.h"
#include "rexx_iface.h"

namespace {

struct Entry {
    std::uint32_t number;
    // Points at a string literal, so a text handed out stays valid for the whole run and is not to
    // be freed.
    const char *text;
};

// The OS/2 numbers by their own names; 20, 40 and 60 are the
// interpreter's (from registering a function), which share no number with
// these. Regina loads the library as it registers, so WRENLOADFUNCS
// answers 40 where wren32 or heron16 is not found.
constexpr Entry kTexts[] = {
    {NO_ERROR, "NO_ERROR: the call succeeded"},
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND: the file (a library) was not found"},
    {ERROR_TOO_MANY_OPEN_FILES, "ERROR_TOO_MANY_OPEN_FILES: no file descriptor was left for the call"},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED: not permitted (by the kernel or a security module)"},
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE: the handle is not valid"},
    {ERROR_NOT_ENOUGH_MEMORY,
     "ERROR_NOT_ENOUGH_MEMORY: not enough memory, or more handles than the process may have"},
    {ERROR_INVALID_DATA, "ERROR_INVALID_DATA: a bad call (the wrong number of arguments, or an empty one)"},
    {ERROR_INVALID_DRIVE, "ERROR_INVALID_DRIVE: not a mapped drive"},
    {RXFUNC_NOMEM, "RXFUNC_NOMEM: the interpreter had no memory to register a function"},
    {ERROR_WRITE_FAULT, "ERROR_WRITE_FAULT: a write failed"},
    {RXFUNC_MODNOTFND, "RXFUNC_MODNOTFND: the interpreter did not find the function's library"},
    {ERROR_NOT_SUPPORTED, "ERROR_NOT_SUPPORTED: the request cannot be carried out safely on this system"},
    {RXFUNC_NOTINIT, "RXFUNC_NOTINIT: no REXX interpreter in the process"},
    {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER: a parameter is not valid"},
    {ERROR_BROKEN_PIPE, "ERROR_BROKEN_PIPE: the reader of the pipe has gone"},
    {ERROR_BUFFER_OVERFLOW, "ERROR_BUFFER_OVERFLOW: the answer does not fit the buffer"},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL: the disk is full"},
    {ERROR_INVALID_NAME, "ERROR_INVALID_NAME: the name is not valid"},
    {ERROR_INVALID_LEVEL, "ERROR_INVALID_LEVEL: the information level is not valid"},
    {ERROR_MOD_NOT_FOUND, "ERROR_MOD_NOT_FOUND: a library the module needs was not found"},
    {ERROR_PROC_NOT_FOUND, "ERROR_PROC_NOT_FOUND: the entry point is not in the module"},
    {ERROR_BAD_EXE_FORMAT, "ERROR_BAD_EXE_FORMAT: the file is not a loadable library"},
    {ERROR_ENVVAR_NOT_FOUND, "ERROR_ENVVAR_NOT_FOUND: no such environment variable"},
    {ERROR_INVALID_PROCID, "ERROR_INVALID_PROCID: no such process, or the id names no single process"},
};

// One text for each number.
constexpr bool EachNumberOnce() {
    // Compares entries by address first, since each one would otherwise match itself and the check
    // would fail for any table.
    for (const Entry &a : kTexts)
        for (const Entry &b : kTexts)
            if (&a != &b && a.number == b.number)
                return false;
    return true;
}
// The search stops at the first match, so a second entry with the same number could not be
// reached; here it stops the build instead.
static_assert(EachNumberOnce());

const char *ErrorText(std::uint32_t number) {
    for (const Entry &entry : kTexts)
        if (entry.number == number)
            return entry.text;
    return nullptr;
}

}  // namespace

const char *ErrorTextOf(std::string_view arg) {
    std::size_t begin = 0, end = arg.size();
    // Only blanks are trimmed, not tabs: "  5 " gives begin 2 and end 3, leaving "5". For all
    // blanks begin reaches end, the second loop does not run, and the parser gets an empty view.
    while (begin < end && arg[begin] == ' ')
        ++begin;
    while (end > begin && arg[end - 1] == ' ')
        --end;
    std::uint64_t number = 0;
    if (!ParseWholeDecimal(std::string_view(arg.data() + begin, end - begin), number, UINT32_MAX))
        return nullptr;
    // The cast keeps the value only as long as the parser holds number to the UINT32_MAX passed to
    // it.
    return ErrorText(static_cast<std::uint32_t>(number));
}
