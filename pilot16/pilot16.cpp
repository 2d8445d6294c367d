// pilot16: runs a REXX macro after loading the function libraries named in
// its L switch into its own process, for debugging such libraries.
//
//   pilot16 <macro name> <arg1> ... <argn> /L<dlls>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "heap.h"
#include "list.h"
#include "os2_services.h"
#include "parsearg.h"
#include "rexx_iface.h"
#include "suite_services.h"

namespace {

const char kTemplate[] = "-Ldlls  me  macro  p1  p2  p3  p4  p5  p6  p7  p8  p9  p10";

// Ends the process after what standard output holds has gone out with
// the write signals held, as every write of the program does: exit()
// would write it without them.
[[noreturn]] void Exit(int code) {
    SysFlushStream(stdout);
    std::exit(code);
}

[[noreturn]] void Usage(const char *programName) {
    SysPrintStream(stdout, "usage:\n");
    SysPrintStream(stdout, "   %s <macro name> <arg1> ... <argn> /L<dlls>\n", programName);
    SysPrintStream(stdout, "is used to run a rexx macro for debugging rexx function package\n");
    SysPrintStream(stdout, "DLLs.\n\n");
    SysPrintStream(stdout, "where:\n");
    SysPrintStream(stdout, "   <macro name> - is the rexx program to run\n");
    SysPrintStream(stdout, "   <argx>       - are arguments to the macro\n");
    SysPrintStream(stdout, "   <dlls>       - are comma delimited dll names to load\n");
    SysPrintStream(stdout, "                  (the L is case sensitive)\n");
    Exit(0);
}

[[noreturn]] void OutOfMemory() {
    SysPrintStream(stdout, "Out of memory!!!\n");
    Exit(1);
}

// The macro's arguments, separated by one space; null when there are
// none.
HeapText JoinArguments(char *const (&p)[10]) {
    std::size_t length = 0;
    bool any = false;
    for (const char *arg : p)
        if (arg != nullptr) {
            length += (any ? 1 : 0) + std::strlen(arg);
            any = true;
        }
    if (!any)
        return nullptr;
    HeapText joined(static_cast<char *>(SysAlloc(length + 1)));
    if (!joined)
        OutOfMemory();
    char *at = joined.get();
    const char *separator = "";
    for (const char *arg : p)
        if (arg != nullptr) {
            at += PutTerminated(at, separator);
            at += PutTerminated(at, arg);
            separator = " ";
        }
    return joined;
}

// Loads each library of the comma-separated list; a failure is reported
// and the next one tried. The libraries stay loaded until the process ends.
// The list is read, not cut up in place: it lies in argv, which is also
// the process's command line that task lists show.
void LoadLibraries(const char *dlls) {
    ForEachListItem(dlls, [](std::string_view name) {
        if (name.empty())
            return;  // a run of commas is one separator
        const HeapText dll = HeapCopy(name);
        if (!dll)
            OutOfMemory();
        // The OS/2 program's buffer of 100 characters, of which it told the
        // loader 99: a failure name keeps at most 98 characters.
        char failureName[100] = "";
        std::uint16_t moduleHandle = 0;
        std::uint16_t rc =
            DosLoadModule(failureName, sizeof failureName - 1, dll.get(), &moduleHandle);
        if (rc != 0)
            SysPrintStream(stdout, "error %hd loading DLL '%s' (%s)\n", static_cast<short>(rc),
                           dll.get(), failureName);
    });
}

// The interpreter to run the macro: Regina unless PILOT16_INTERPRETER
// names another, as "oorexx" or as the file name or path of an
// interpreter's library that has the SAA entries.
const char *InterpreterLibrary() {
    const char *chosen = nullptr;
    if (DosScanEnv("PILOT16_INTERPRETER", &chosen) != NO_ERROR || *chosen == '\0' || std::strcmp(chosen, "regina") == 0)
        return "libregina.so.3";
    if (std::strcmp(chosen, "oorexx") == 0)
        return "librexx.so.4";
    return chosen;
}

// The interpreter prints nothing for a macro it cannot start: say which
// macro it was, and whether it is missing or unreadable.
void ReportStartFailure(const char *macro) {
    if (SysIsRegularFile(macro))
        SysPrintStream(stderr, "REXXSAA: cannot read macro '%s'\n", macro);
    else
        SysPrintStream(stderr, "REXXSAA: macro '%s' not found\n", macro);
}

// On Linux an absolute path is the natural way to name a macro or hand
// one a file, and it begins with the switch character '/': one that names
// an existing file is an operand, and so is one with a further '/' (a
// file that does not exist yet, or a macro that is missing and is then
// reported so, not taken for a switch). "/L" always opens the library
// list, as it always has, whatever files exist ("/./L..." names such a
// file).
bool IsPathOperand(const char *arg) {
    if (arg[0] != '/' || arg[1] == 'L')
        return false;
    return std::strchr(arg + 1, '/') != nullptr || SysFileExists(arg);
}

// Loads the interpreter and the libraries, and runs the macro with the
// joined arguments; the exit status.
int RunMacro(const char *macro, const char *dlls, HeapText joined) {
    RXSTRING argument;
    argument.strptr = joined.get();
    argument.strlength = joined ? std::strlen(joined.get()) : 0;

    // The interpreter first: the function libraries take its entries.
    const char *interpreter = InterpreterLibrary();
    if (const char *error = LoadInterpreter(interpreter); error != nullptr) {
        SysPrintStream(stderr, "pilot16: cannot load the interpreter %s: %s\n", interpreter, error);
        return 1;
    }
    if (dlls != nullptr)
        LoadLibraries(dlls);

    // The reports of libraries that did not load go out before the macro
    // runs, with the write signals held: the interpreter would write them
    // at its start, where a full disk or a reader gone ends pilot16.
    SysFlushStream(stdout);

    RXSTRING result{};
    std::int16_t returnCode = 0;
    const std::int16_t rc =
        REXXSAA(1, &argument, macro, nullptr, nullptr, 0, nullptr, &returnCode, &result);
    if (rc == kRexxStartFailure)
        ReportStartFailure(macro);
    // The macro's return code and result are not used.
    return rc;
}

}  // namespace

int main(int argc, char **argv) {
    // The parser counts arguments in 16 bits: past that, a switch would go
    // unread without a word, so such a command line is refused whole.
    if (argc > INT16_MAX) {
        SysPrintStream(stderr, "%s: too many arguments (%d); at most %d are read\n",
                     argv[0] != nullptr ? argv[0] : "pilot16", argc - 1, INT16_MAX - 1);
        Exit(1);
    }
    // Every destination starts null, so that a parser that ran out of
    // memory part-way leaves nothing unset behind.
    char *dlls = nullptr, *me = nullptr, *macro = nullptr;
    char *p[10] = {};
    auto count = static_cast<std::int16_t>(argc);
    parsearg_operands(IsPathOperand, &count, argv, 1, nullptr, "-/", kTemplate, &dlls, &me,
                      &macro, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7], &p[8],
                      &p[9]);

    if (macro == nullptr || std::strcmp(macro, "?") == 0)
        Usage(me != nullptr ? me : (argc > 0 && argv[0] != nullptr ? argv[0] : ""));

    Exit(RunMacro(macro, dlls, JoinArguments(p)));
}


