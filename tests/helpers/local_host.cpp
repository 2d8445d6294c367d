// local_host INTERPRETER MACRO [ARGUMENT]: a host that loads the
// interpreter's library as plug-in hosts do, with RTLD_LOCAL, so that
// none of its entries is in the process's default scope, and runs the
// macro through it. Prints the start call's answer.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#define INCL_REXXSAA
#include <rexxsaa.h>

int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: local_host INTERPRETER MACRO [ARGUMENT]\n");
        return 2;
    }
    void *interpreter = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (interpreter == nullptr) {
        std::fprintf(stderr, "local_host: %s\n", dlerror());
        return 2;
    }
    if (dlsym(RTLD_DEFAULT, "RexxVariablePool") != nullptr) {
        std::fprintf(stderr, "local_host: the interpreter is in the default scope\n");
        return 2;
    }
    using Start = APIRET APIENTRY (*)(LONG, PRXSTRING, PCSZ, PRXSTRING, PCSZ, LONG, PRXSYSEXIT,
                                      PSHORT, PRXSTRING);
    auto start = reinterpret_cast<Start>(dlsym(interpreter, "RexxStart"));
    if (start == nullptr) {
        std::fprintf(stderr, "local_host: %s has no RexxStart\n", argv[1]);
        return 2;
    }
    RXSTRING argument{0, nullptr};
    if (argc > 3)
        argument = RXSTRING{std::strlen(argv[3]), argv[3]};
    RXSTRING result{0, nullptr};
    short returnCode = 0;
    const APIRET rc =
        start(1, &argument, argv[2], nullptr, nullptr, RXCOMMAND, nullptr, &returnCode, &result);
    std::fflush(stdout);
    std::printf("start %ld\n", static_cast<long>(rc));
    return 0;
}
