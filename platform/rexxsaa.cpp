// REXXSAA: the 16-bit interpreter start on Regina's RexxStart.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "rexx_sys.h"

namespace {

// RexxStart's value for "failure during initialization", also given
// when there is no macro name at all.
constexpr LONG kStartFailure = -3;

bool IsFile(const char *path) {
    struct stat st {};
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// OS/2 looked for a macro in the current directory first; Regina does not
// look there for a bare name, so such a name is handed over as ./name.
std::string MacroPath(const char *macro) {
    if (std::strchr(macro, '/') == nullptr && IsFile(macro))
        return std::string("./") + macro;
    return macro;
}

}  // namespace

std::int16_t REXXSAA(std::int16_t argc, PRXSTRING argv, const char *macro, PRXSTRING instore,
                     const char *envname, std::int16_t calltype, PRXSYSEXIT exits,
                     std::int16_t *ret_code, PRXSTRING result) {
    if (macro == nullptr)
        return static_cast<std::int16_t>(kStartFailure);
    std::string path = instore != nullptr ? std::string(macro) : MacroPath(macro);
    APIRET rc = plat::Rexx().start(argc, argv, path.c_str(), instore, envname, calltype, exits,
                                   ret_code, result);
    return static_cast<std::int16_t>(rc);
}
