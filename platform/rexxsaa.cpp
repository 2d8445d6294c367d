// REXXSAA: the 16-bit interpreter start on the interpreter's RexxStart.
#include <cstring>

#include "os2_services.h"
#include "rexx_sys.h"

namespace {

// RexxStart's value for REXX error 5, "System resources exhausted".
constexpr std::int16_t kNoMemory = -5;

// OS/2 looked for a macro in the current directory first; Regina does not
// look there for a bare name, so such a name is handed over as ./name.
// Null when no copy could be made.
char *DotSlashName(const char *macro) {
    const std::size_t length = std::strlen(macro);
    auto *path = static_cast<char *>(SysAlloc(length + 3));
    if (path == nullptr)
        return nullptr;
    std::memcpy(path, "./", 2);
    std::memcpy(path + 2, macro, length + 1);
    return path;
}

bool WantsDotSlash(const char *macro, PRXSTRING instore) {
    return instore == nullptr && std::strchr(macro, '/') == nullptr && SysIsRegularFile(macro);
}

}  // namespace

std::int16_t REXXSAA(std::int16_t argc, PRXSTRING argv, const char *macro, PRXSTRING instore,
                     const char *envname, std::int16_t calltype, PRXSYSEXIT exits,
                     std::int16_t *ret_code, PRXSTRING result) {
    if (macro == nullptr)
        return kRexxStartFailure;
    char *path = nullptr;
    if (WantsDotSlash(macro, instore)) {
        path = DotSlashName(macro);
        if (path == nullptr)
            return kNoMemory;
    }
    APIRET rc = plat::Rexx().start(argc, argv, path != nullptr ? path : macro, instore, envname,
                                   calltype, exits, ret_code, result);
    SysFree(path);
    return static_cast<std::int16_t>(rc);
}
