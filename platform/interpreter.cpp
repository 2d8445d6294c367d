// The interpreter's entries, looked up in the process at their first use
// instead of linked: a library then takes them from whichever interpreter
// loaded it (Regina or ooRexx) and pulls no second one into the process.
// Where the process holds no interpreter, each answers as a failed service
// would: the pool is not available, there is no memory, nothing starts.
// A test program stands in for an entry by exporting one of its own,
// which the look-up finds before the interpreter's.
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interpreter.h"
#include "owner.h"
#include "syscalls.h"

namespace plat {
namespace {

using PoolEntry = APIRET(APIENTRY *)(PSHVBLOCK);
using MemoryEntry = PVOID(APIENTRY *)(ULONG);
using StartEntry = APIRET(APIENTRY *)(LONG, PRXSTRING, PCSZ, PRXSTRING, PCSZ, LONG, PRXSYSEXIT,
                                       PSHORT, PRXSTRING);
using RegisterEntry = APIRET(APIENTRY *)(PCSZ, PCSZ, PCSZ);
using DeregisterEntry = APIRET(APIENTRY *)(PCSZ);

// The C library's heap, called directly (see syscalls.h): the loader's names
// are the platform's own, no block the suite hands out.
void *CRealloc(void *block, std::size_t size) { return std::realloc(block, size); }
void CFree(void *block) { std::free(block); }

// The names of the loaded objects, one after another, each terminated;
// collected while the loader holds its list, and opened once it lets go
// of it (dlopen under its lock may deadlock with another thread's).
struct ObjectNames {
    Owner<char, CFree> text;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

int CollectName(struct dl_phdr_info *info, std::size_t, void *data) {
    auto &names = *static_cast<ObjectNames *>(data);
    // The program itself has no name, and is the default scope.
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
        return 0;
    const std::size_t length = std::strlen(info->dlpi_name) + 1;
    if (names.capacity - names.used < length) {
        const std::size_t capacity = (names.capacity + length) * 2;
        if (!Reallocate<CRealloc>(names.text, capacity))
            return 1;  // what was collected is looked through
        names.capacity = capacity;
    }
    std::memcpy(names.text.get() + names.used, info->dlpi_name, length);
    names.used += length;
    return 0;
}

// An interpreter that a host loaded with RTLD_LOCAL (as plug-in hosts do)
// is not in the default scope, but it is among the loaded objects. The
// object where the entry is found stays open, so that the entry kept
// stays where it was found for as long as the library is loaded.
void *FindInLoadedObjects(const char *name) {
    ObjectNames names;
    dl_iterate_phdr(CollectName, &names);
    void *entry = nullptr;
    for (std::size_t at = 0; at < names.used && entry == nullptr;) {
        const char *object = names.text.get() + at;
        at += std::strlen(object) + 1;
        void *handle = Sys().dlopen(object, RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr)
            continue;
        entry = dlsym(handle, name);
        if (entry == nullptr)
            dlclose(handle);
    }
    return entry;
}

// Where an entry is: the default scope first, then the loaded objects.
// Out of line, since only an entry's first call comes here.
[[gnu::noinline]] void *Find(const char *name) {
    void *where = dlsym(RTLD_DEFAULT, name);
    return where != nullptr ? where : FindInLoadedObjects(name);
}

// Found once and kept; not found is asked again, since a program may load
// its interpreter after a first call (pilot16 loads it before any). Once
// found, a call is a load and the entry's own call.
template <typename Entry>
Entry Resolve(std::atomic<Entry> &found, const char *name) {
    Entry entry = found.load(std::memory_order_acquire);
    if (entry == nullptr) [[unlikely]] {
        entry = reinterpret_cast<Entry>(Find(name));
        if (entry != nullptr)
            found.store(entry, std::memory_order_release);
    }
    return entry;
}

std::atomic<PoolEntry> gPool{nullptr};
std::atomic<MemoryEntry> gMemory{nullptr};
std::atomic<StartEntry> gStart{nullptr};
std::atomic<RegisterEntry> gRegister{nullptr};
std::atomic<DeregisterEntry> gDeregister{nullptr};

// ooRexx is the interpreter with an object interface besides the SAA one;
// looked for where the SAA entries are, also in a host that loaded it
// with RTLD_LOCAL.
bool IsObjectRexx() {
    static std::atomic<void *> objectInterface{nullptr};
    return Resolve(objectInterface, "RexxCreateInterpreter") != nullptr;
}

}  // namespace

PCSZ ShellEnvironment() {
    return IsObjectRexx() ? nullptr : "SYSTEM";
}

APIRET InterpreterStart(LONG argc, PRXSTRING argv, PCSZ name, PRXSTRING instore, PCSZ envname,
                        LONG calltype, PRXSYSEXIT exits, PSHORT retcode, PRXSTRING result) {
    StartEntry entry = Resolve(gStart, "RexxStart");
    if (entry == nullptr)
        return static_cast<APIRET>(kRexxStartFailure);
    return entry(argc, argv, name, instore, envname, calltype, exits, retcode, result);
}

}  // namespace plat

APIRET RexxPoolRequest(PSHVBLOCK block) {
    plat::PoolEntry entry = plat::Resolve(plat::gPool, "RexxVariablePool");
    return entry != nullptr ? entry(block) : RXSHV_NOAVL;
}

PVOID RexxResultMemory(ULONG size) {
    plat::MemoryEntry entry = plat::Resolve(plat::gMemory, "RexxAllocateMemory");
    return entry != nullptr ? entry(size) : nullptr;
}

// Without an interpreter the function table is not initialized.
APIRET RexxFunctionRegister(PCSZ name, PCSZ module, PCSZ entry) {
    plat::RegisterEntry found = plat::Resolve(plat::gRegister, "RexxRegisterFunctionDll");
    return found != nullptr ? found(name, module, entry) : RXFUNC_NOTINIT;
}

APIRET RexxFunctionDrop(PCSZ name) {
    plat::DeregisterEntry found = plat::Resolve(plat::gDeregister, "RexxDeregisterFunction");
    return found != nullptr ? found(name) : RXFUNC_NOTINIT;
}

bool RexxFunctionsPerThread() { return !plat::IsObjectRexx(); }

const char *LoadInterpreter(const char *library) {
    void *handle = plat::Sys().dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        const char *message = plat::Sys().dlerror();
        return message != nullptr ? message : library;
    }
    // Any library loads; only one with the SAA entries is an interpreter
    // that REXXSAA and the function libraries can reach.
    static constexpr const char *kEntries[] = {"RexxStart", "RexxVariablePool", "RexxAllocateMemory"};
    for (const char *entry : kEntries) {
        if (dlsym(handle, entry) != nullptr)
            continue;
        static char message[512];
        std::snprintf(message, sizeof message, "%s has no %s: it is no REXX interpreter", library,
                      entry);
        return message;
    }
    return nullptr;
}
