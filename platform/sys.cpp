/*
 * Keeps a constant table of real calls and a mutable copy that callers reach by reference, so a
 * replaced member holds until the copy is reset.
 */
#include "sys.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {
namespace {

// open(2) is variadic; the table wants a fixed signature.
int OpenNoMode(const char *path, int flags) { return ::open(path, flags); }
// C++ converts no int to glibc's enum parameter implicitly, hence the cast.
int GetRlimit(int resource, struct rlimit *limit) {
    return ::getrlimit(static_cast<__rlimit_resource>(resource), limit);
}
int SetRlimit(int resource, const struct rlimit *limit) {
    return ::setrlimit(static_cast<__rlimit_resource>(resource), limit);
}

constexpr SysCalls kRealCalls = {
    GetRlimit, SetRlimit, ::kill,    ::getpid,  ::getppid,
    ::opendir, ::readdir, ::closedir, OpenNoMode, ::read,
    ::close,   ::realpath, ::getenv,  ::dlopen,  ::dlerror,
    std::malloc, std::realloc, std::free,
};

SysCalls gCalls = kRealCalls;

}  // namespace

SysCalls &Sys() { return gCalls; }
// Assigns the whole table in place, so references from Sys() stay valid.
void ResetSys() { gCalls = kRealCalls; }

}  // namespace plat
