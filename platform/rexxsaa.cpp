// REXXSAA: the 16-bit interpreter start on the interpreter's RexxStart.
#include <climits>
#include <cstring>

#include "interpreter.h"
#include "suite_services.h"

namespace {

bool WantsDotSlash(const char *macro, PRXSTRING instore) {
    return instore == nullptr && std::strchr(macro, '/') == nullptr && SysIsRegularFile(macro);
}

}  // namespace

std::int16_t REXXSAA(std::int16_t argc, PRXSTRING argv, const char *macro, PRXSTRING instore,
                     const char *envname, std::int16_t calltype, PRXSYSEXIT exits,
                     std::int16_t *ret_code, PRXSTRING result) {
    if (macro == nullptr)
        return kRexxStartFailure;
    // Regina runs a directory named by a path as an empty macro and answers
    // 0, which tells the caller it ran. A directory is no macro: it is not
    // found, as ooRexx says. A bare name is the interpreter's to look for
    // (Regina on REGINA_MACROS and PATH): a directory of that name here
    // hides no macro there.
    if (instore == nullptr && std::strchr(macro, '/') != nullptr && SysIsDirectory(macro))
        return kRexxStartFailure;
    // OS/2 looked for a macro in the current directory first; Regina does
    // not look there for a bare name, so such a name is handed over as
    // ./name. A bare name that names a file is no longer than a file
    // name can be, so the path needs no allocation.
    char path[NAME_MAX + 3];
    const char *name = macro;
    if (WantsDotSlash(macro, instore) && std::strlen(macro) <= NAME_MAX) {
        std::memcpy(path, "./", 2);
        std::strcpy(path + 2, macro);
        name = path;
    }
    // Without an environment name OS/2 took the macro's extension, and its
    // .cmd macros' CMD ran their commands. Regina takes the extension too,
    // which names no environment here ("rexx" for m.rexx): every command
    // would be dropped, with rc 0. Such a macro gets the system's shell.
    if (envname == nullptr)
        envname = plat::ShellEnvironment();
    APIRET rc = plat::InterpreterStart(argc, argv, name, instore, envname, calltype, exits,
                                       ret_code, result);
    return static_cast<std::int16_t>(rc);
}
