// DosLoadModule on dlopen(3).
//
// Names are looked up as Regina's RxFuncAdd looks them up, so that a
// library pilot16 preloads is the one the macro's RxFuncAdd later finds:
// a name with a '/' is a path; otherwise libNAME.so, then NAME, then
// libname.so in lower case, on the library search path. Libraries are
// never closed: OS/2 kept a module loaded until the process ended.
#include <dlfcn.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "os2_services.h"
#include "sys.h"

namespace {

enum : std::uint32_t { ERROR_PROC_NOT_FOUND = 127 };

std::vector<std::string> Candidates(const std::string &name) {
    if (name.find('/') != std::string::npos)
        return {name};
    std::string lower = name;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return {"lib" + name + ".so", name, "lib" + lower + ".so"};
}

struct Failure {
    APIRET32 rc;
    std::string what;  // the name of what failed to load
};

// dlerror's text is "<file>: <reason>"; the file it names tells a missing
// library from a missing dependency.
Failure Classify(const std::string &candidate, const char *message) {
    std::string_view text = message != nullptr ? message : "";
    std::string_view file = text.substr(0, text.find(": "));
    if (text.find("cannot open shared object file") != std::string_view::npos) {
        if (file == candidate)
            return {ERROR_FILE_NOT_FOUND, candidate};
        return {ERROR_MOD_NOT_FOUND, std::string(file)};
    }
    if (std::size_t at = text.find("undefined symbol: "); at != std::string_view::npos) {
        std::string_view symbol = text.substr(at + 18);
        return {ERROR_PROC_NOT_FOUND, std::string(symbol.substr(0, symbol.find(',')))};
    }
    return {ERROR_BAD_EXE_FORMAT, candidate};
}

void PutFailName(char *failName, std::uint16_t cb, const std::string &what) {
    if (failName == nullptr || cb == 0)
        return;
    std::size_t n = what.size() < cb ? what.size() : static_cast<std::size_t>(cb - 1);
    std::memcpy(failName, what.data(), n);
    failName[n] = '\0';
}

std::vector<void *> &LoadedModules() {
    static std::vector<void *> modules;
    return modules;
}

}  // namespace

APIRET16 DosLoadModule(char *failName, std::uint16_t cbFailName, const char *moduleName,
                       std::uint16_t *hmod) {
    if (moduleName == nullptr || hmod == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::string name(moduleName);
    if (name.empty()) {
        PutFailName(failName, cbFailName, name);
        return ERROR_FILE_NOT_FOUND;
    }
    Failure worst{ERROR_FILE_NOT_FOUND, name};
    for (const std::string &candidate : Candidates(name)) {
        void *handle = plat::Sys().dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (handle != nullptr) {
            LoadedModules().push_back(handle);
            std::size_t index = LoadedModules().size();
            *hmod = static_cast<std::uint16_t>(index < UINT16_MAX ? index : UINT16_MAX);
            return NO_ERROR;
        }
        Failure failure = Classify(candidate, plat::Sys().dlerror());
        // A candidate that exists but will not load says more than the
        // candidates that do not exist.
        if (failure.rc != ERROR_FILE_NOT_FOUND) {
            worst = failure;
            break;
        }
    }
    if (worst.rc == ERROR_FILE_NOT_FOUND)
        worst.what = name;
    PutFailName(failName, cbFailName, worst.what);
    return static_cast<APIRET16>(worst.rc);
}
