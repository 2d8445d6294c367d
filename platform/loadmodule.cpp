// DosLoadModule on dlopen(3).
//
// Names are looked up as Regina's RxFuncAdd looks them up, so that a
// library pilot16 preloads is the one the macro's RxFuncAdd later finds:
// a name with a '/' is a path; otherwise libNAME.so, then NAME, then
// libname.so in lower case, on the library search path. Libraries are
// never closed: OS/2 kept a module loaded until the process ended.
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <string_view>

#include "ascii.h"
#include "heap.h"
#include "os2_services.h"
#include "suite_services.h"
#include "syscalls.h"
#include "text.h"

namespace {

// The file names tried for a module name, in order, made one at a time in
// a buffer with room for the longest.
class Candidates {
public:
    explicit Candidates(const char *name)
        : name_(name), length_(std::strlen(name)),
          buffer_(static_cast<char *>(SysAlloc(length_ + sizeof "lib.so"))) {}
    bool ok() const { return buffer_ != nullptr; }
    // The next file name, or null after the last.
    const char *Next() {
        const bool isPath = std::strchr(name_, '/') != nullptr;
        switch (next_++) {
        case 0:
            return isPath ? Put("", false, "") : Put("lib", false, ".so");
        case 1:
            return isPath ? nullptr : Put("", false, "");
        case 2:
            return isPath ? nullptr : Put("lib", true, ".so");
        default:
            return nullptr;
        }
    }

private:
    const char *Put(const char *prefix, bool lower, const char *suffix) {
        const std::size_t prefixLength = std::strlen(prefix);
        char *out = buffer_.get();
        std::memcpy(out, prefix, prefixLength);
        for (std::size_t i = 0; i < length_; ++i)
            out[prefixLength + i] = lower ? AsciiLower(name_[i]) : name_[i];
        std::strcpy(out + prefixLength + length_, suffix);
        return out;
    }

    const char *name_;
    std::size_t length_;
    HeapText buffer_;
    int next_ = 0;
};

// What failed to load, and why: a view into the loader's message or the
// caller's name (neither outlives the call).
struct Failure {
    APIRET32 rc;
    const char *what;
    std::size_t whatLength;
};

Failure WholeName(APIRET32 rc, const char *name) { return {rc, name, std::strlen(name)}; }

// dlerror's text is "<file>: <reason>"; the file it names tells a missing
// library from a missing dependency.
Failure Classify(const char *candidate, const char *message, const char *name) {
    if (message == nullptr)
        return WholeName(ERROR_BAD_EXE_FORMAT, name);
    const char *colon = std::strstr(message, ": ");
    const std::size_t fileLength = colon != nullptr ? static_cast<std::size_t>(colon - message)
                                                    : std::strlen(message);
    if (std::strstr(message, "cannot open shared object file") != nullptr) {
        if (fileLength == std::strlen(candidate) &&
            std::strncmp(message, candidate, fileLength) == 0)
            return WholeName(ERROR_FILE_NOT_FOUND, name);
        return {ERROR_MOD_NOT_FOUND, message, fileLength};
    }
    constexpr char kUndefined[] = "undefined symbol: ";
    if (const char *at = std::strstr(message, kUndefined); at != nullptr) {
        const char *symbol = at + sizeof kUndefined - 1;
        return {ERROR_PROC_NOT_FOUND, symbol, std::strcspn(symbol, ",")};
    }
    return WholeName(ERROR_BAD_EXE_FORMAT, name);
}

void PutFailName(char *failName, std::uint16_t cb, const char *what, std::size_t length) {
    if (failName != nullptr)
        PutCut(failName, cb, std::string_view(what, length));
}

// Module handles count the modules loaded; none is ever closed.
std::atomic<std::uint32_t> gModulesLoaded{0};

}  // namespace

APIRET16 DosLoadModule(char *failName, std::uint16_t cbFailName, const char *moduleName,
                       std::uint16_t *hmod) {
    if (moduleName == nullptr || hmod == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (*moduleName == '\0') {
        PutFailName(failName, cbFailName, "", 0);
        return ERROR_FILE_NOT_FOUND;
    }
    Candidates candidates(moduleName);
    if (!candidates.ok()) {
        PutFailName(failName, cbFailName, moduleName, std::strlen(moduleName));
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    Failure worst = WholeName(ERROR_FILE_NOT_FOUND, moduleName);
    while (const char *candidate = candidates.Next()) {
        if (plat::Sys().dlopen(candidate, RTLD_NOW | RTLD_GLOBAL) != nullptr) {
            const std::uint32_t index = gModulesLoaded.fetch_add(1) + 1;
            *hmod = static_cast<std::uint16_t>(index < UINT16_MAX ? index : UINT16_MAX);
            return NO_ERROR;
        }
        // A candidate that exists but will not load says more than the
        // candidates that do not exist.
        Failure failure = Classify(candidate, plat::Sys().dlerror(), moduleName);
        if (failure.rc != ERROR_FILE_NOT_FOUND) {
            worst = failure;
            break;
        }
    }
    PutFailName(failName, cbFailName, worst.what, worst.whatLength);
    return static_cast<APIRET16>(worst.rc);
}
