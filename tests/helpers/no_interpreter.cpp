// no_interpreter LIBDIR [FILE [INTERPRETER]]: loads the function libraries
// and wrenload into a process that runs no REXX macro and calls their
// entries; each must answer as for a failed interpreter service, never
// crash. Prints one line a call. With FILE, REXXDUMP is called again, once
// with "-F:FILE". With INTERPRETER, that interpreter's library is loaded
// first (its entries there, no macro running), and only REXXDUMP is
// called.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#define INCL_REXXSAA
#include <rexxsaa.h>

namespace {

// Calls NAME of LIBRARY with one argument and a result buffer of the size
// given; prints what came back.
void Call(void *library, const char *name, const char *argument, ULONG resultSize) {
    auto *entry = reinterpret_cast<RexxFunctionHandler *>(dlsym(library, name));
    if (entry == nullptr) {
        std::printf("%s: not exported\n", name);
        return;
    }
    char buffer[256] = {};
    RXSTRING result{resultSize, buffer};
    RXSTRING arg{std::char_traits<char>::length(argument), const_cast<char *>(argument)};
    APIRET rc = entry(name, argument[0] != '\0' ? 1 : 0, &arg, "SESSION", &result);
    std::printf("%s: returns %lu, result [%.*s]\n", name, static_cast<unsigned long>(rc),
                static_cast<int>(result.strlength), result.strptr);
}

// REXXDUMP with no pool: with -NOH and, given FILE, with no argument (a
// summary line would show) and with -F:FILE.
void CallDumps(void *heron16, const char *file) {
    Call(heron16, "REXXDUMP", "-NOH", 256);
    if (file == nullptr)
        return;
    Call(heron16, "REXXDUMP", "", 256);
    Call(heron16, "REXXDUMP", (std::string("-F:") + file).c_str(), 256);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: no_interpreter LIBDIR [FILE [INTERPRETER]]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const char *file = argc > 2 ? argv[2] : nullptr;
    if (argc > 3) {
        if (dlopen(argv[3], RTLD_NOW | RTLD_GLOBAL) == nullptr) {
            std::printf("load: %s\n", dlerror());
            return 1;
        }
        void *heron16 = dlopen((dir + "/libheron16.so").c_str(), RTLD_NOW);
        if (heron16 == nullptr) {
            std::printf("load: %s\n", dlerror());
            return 1;
        }
        CallDumps(heron16, file);
        return 0;
    }
    void *wren32 = dlopen((dir + "/libwren32.so").c_str(), RTLD_NOW);
    void *heron16 = dlopen((dir + "/libheron16.so").c_str(), RTLD_NOW);
    void *wrenload = dlopen((dir + "/libwrenload.so").c_str(), RTLD_NOW);
    if (wren32 == nullptr || heron16 == nullptr || wrenload == nullptr) {
        std::printf("load: %s\n", dlerror());
        return 1;
    }
    Call(wren32, "WRENTEST", "", 256);
    Call(wren32, "RXWILDCARD", "", 256);
    // Too small a buffer: the interpreter would give memory; there is none.
    Call(wren32, "RXADDFH", "0", 4);
    CallDumps(heron16, file);
    Call(wrenload, "WRENLOADFUNCS", "", 256);
    Call(wrenload, "WRENDROPFUNCS", "", 256);
    std::fflush(stdout);
    std::printf("pid %ld\n", static_cast<long>(getpid()));
    return 0;
}
