// libfailmalloc.so: a heap that refuses one allocation, for the tests that
// no entry and no program dies when an allocation fails. Loaded with
// LD_PRELOAD, it takes malloc and its kin from the C library and forwards
// them; once armed with N, the Nth allocation made by the armed thread
// fails (NULL, ENOMEM), once. Allocations made while armed are kept in a
// table until they are freed: what is left there after the call leaked.
//
// Only the callers' own allocations count, not the interpreter's: the
// libraries find the interpreter's entries with dlsym(RTLD_DEFAULT), which
// reaches the wrappers below first (a preloaded library comes before the
// interpreter's), and each wrapper stops the count while it forwards; what
// the interpreter's own code allocates otherwise (its initialisers, run by
// pilot16's dlopen) is told by the backtrace and not counted either.
//
// Armed two ways:
//  - FAILMALLOC_AT=N in the environment arms the thread that loads the
//    library, from its start (N=0 counts without refusing); at exit the
//    state goes to the file FAILMALLOC_REPORT as "hit count live". For the
//    programs; RexxStart stops the count (pilot16's macro is not its own).
//  - As a REXX function library (RxFuncAdd 'FAILCALL', 'failmalloc'; the
//    preloaded copy is the one found, by its SONAME):
//      FAILCALL(n, module, routine, args...) calls routine of lib<module>.so
//        with the remaining arguments and the caller's result string, armed
//        with n, standard output and error caught; returns its result.
//      FAILSTATE(what) tells of the last FAILCALL: HIT (1 when the refusal
//        happened), COUNT (allocations counted), LEAKED (counted ones not
//        freed), LEAKS (their sizes), OVERFLOW (1 when the table was too
//        small), POOL and MEMORY (RexxVariablePool and RexxAllocateMemory
//        calls made), OUT, ERR (what it wrote).
//      FAILFILE(path) returns a file's text and removes the file;
//        FAILFILE(path, text) writes text into it.
//      FAILPENDING(pid) is 1 when SIGTERM waits on the process (a stopped
//        process keeps a signal pending: its delivery is seen at once), 0
//        when none does, -1 when there is no such process.
// FAILMALLOC_LOG names a file that gets a line for each FAILCALL and, with
// a backtrace, each refusal; the call's output goes to LOG.out and LOG.err:
// what a test shows when its process died in a call.
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

#define INCL_REXXSAA
#include <rexxsaa.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
void *__libc_memalign(size_t alignment, size_t size);
}

namespace {

// ---- The count -------------------------------------------------------------

std::atomic<bool> gArmed{false};
pthread_t gThread;        // the armed thread
long gTarget = 0;         // the allocation to refuse; 0 refuses none
long gSeen = 0;           // allocations counted since arming
bool gHit = false;
int gPaused = 0;          // > 0 while the armed thread is in the interpreter
bool gInside = false;     // in our own code on the armed thread
long gPoolCalls = 0;      // the interpreter's entries called while armed
long gMemoryCalls = 0;
int gLog = -1;

bool OnArmedThread() {
    return gArmed.load(std::memory_order_acquire) && pthread_equal(pthread_self(), gThread);
}

// The interpreters' libraries: Regina's, ooRexx's.
bool IsInterpreter(const char *path) {
    const char *slash = strrchr(path, '/');
    const char *name = slash != nullptr ? slash + 1 : path;
    return strncmp(name, "libregina.so", 12) == 0 || strncmp(name, "librexx.so", 10) == 0 ||
           strncmp(name, "librexxapi.so", 13) == 0;
}

const void *gSelf = nullptr;  // where this library is loaded

// Whether interpreter code made the allocation: a frame of the
// interpreter's between the allocator and where the count began (FAILCALL,
// or the program's start). ooRexx's initialisers run inside pilot16's
// dlopen and die on a refusal of their own; that is the interpreter's
// fault, not the caller's, and is not tried.
bool ByTheInterpreter() {
    gInside = true;
    void *frames[64];
    const int n = backtrace(frames, 64);
    bool interpreter = false, pastSelf = false;
    for (int i = 0; i < n && !interpreter; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) == 0)
            continue;
        const bool self = info.dli_fbase == gSelf;
        if (self && pastSelf)
            break;
        pastSelf = pastSelf || !self;
        interpreter = !self && info.dli_fname != nullptr && IsInterpreter(info.dli_fname);
    }
    gInside = false;
    return interpreter;
}

bool Counted() {
    return OnArmedThread() && gPaused == 0 && !gInside && !ByTheInterpreter();
}

void Say(int fd, const char *text) {
    if (fd >= 0 && write(fd, text, strlen(text)) < 0)
        return;
}

// Counts an allocation; true when it is the one to refuse.
bool Refuse(const char *what, size_t size) {
    ++gSeen;
    if (gHit || gSeen != gTarget)
        return false;
    gHit = true;
    if (gLog >= 0) {
        gInside = true;
        char line[128];
        snprintf(line, sizeof line, "refused allocation %ld: %s(%zu)\n", gSeen, what, size);
        Say(gLog, line);
        void *frames[40];
        backtrace_symbols_fd(frames, backtrace(frames, 40), gLog);
        gInside = false;
    }
    return true;
}

// ---- Blocks allocated while armed ------------------------------------------

constexpr int kSlots = 1 << 14;
struct Live {
    void *block;
    size_t size;
};
Live gLive[kSlots];
std::atomic<int> gLiveCount{0};
bool gOverflow = false;
pthread_mutex_t gTable = PTHREAD_MUTEX_INITIALIZER;

int FindLocked(void *block) {
    for (int i = gLiveCount.load(std::memory_order_relaxed) - 1; i >= 0; --i)
        if (gLive[i].block == block)
            return i;
    return -1;
}

void Track(void *block, size_t size) {
    if (block == nullptr)
        return;
    pthread_mutex_lock(&gTable);
    const int n = gLiveCount.load(std::memory_order_relaxed);
    if (n == kSlots) {
        gOverflow = true;
    } else {
        gLive[n] = {block, size};
        gLiveCount.store(n + 1, std::memory_order_relaxed);
    }
    pthread_mutex_unlock(&gTable);
}

// Forgets a block; true when it was tracked.
bool Untrack(void *block) {
    if (block == nullptr || gLiveCount.load(std::memory_order_relaxed) == 0)
        return false;
    pthread_mutex_lock(&gTable);
    const int i = FindLocked(block);
    if (i >= 0) {
        const int last = gLiveCount.load(std::memory_order_relaxed) - 1;
        gLive[i] = gLive[last];
        gLiveCount.store(last, std::memory_order_relaxed);
    }
    pthread_mutex_unlock(&gTable);
    return i >= 0;
}

void Arm(long target) {
    pthread_mutex_lock(&gTable);
    gLiveCount.store(0, std::memory_order_relaxed);
    gOverflow = false;
    pthread_mutex_unlock(&gTable);
    gTarget = target;
    gSeen = 0;
    gHit = false;
    gPaused = 0;
    gPoolCalls = 0;
    gMemoryCalls = 0;
    gThread = pthread_self();
    gArmed.store(true, std::memory_order_release);
}

void Disarm() { gArmed.store(false, std::memory_order_release); }

}  // namespace

// ---- The heap ----------------------------------------------------------------

extern "C" {

__attribute__((visibility("default"))) void *malloc(size_t size) noexcept {
    if (!Counted())
        return __libc_malloc(size);
    if (Refuse("malloc", size)) {
        errno = ENOMEM;
        return nullptr;
    }
    void *block = __libc_malloc(size);
    Track(block, size);
    return block;
}

__attribute__((visibility("default"))) void *calloc(size_t count, size_t size) noexcept {
    if (!Counted())
        return __libc_calloc(count, size);
    if (Refuse("calloc", count * size)) {
        errno = ENOMEM;
        return nullptr;
    }
    void *block = __libc_calloc(count, size);
    Track(block, count * size);
    return block;
}

__attribute__((visibility("default"))) void *realloc(void *block, size_t size) noexcept {
    if (block == nullptr)
        return malloc(size);
    // Size 0 frees the block: no allocation. A block made before the
    // arming that grows during the call is not the call's: it is followed
    // only when it was tracked already.
    if (size > 0 && Counted() && Refuse("realloc", size)) {
        errno = ENOMEM;
        return nullptr;
    }
    const bool tracked = Untrack(block);
    void *moved = __libc_realloc(block, size);
    if (tracked)
        Track(moved != nullptr ? moved : (size == 0 ? nullptr : block), size);
    return moved;
}

__attribute__((visibility("default"))) void free(void *block) noexcept {
    Untrack(block);
    __libc_free(block);
}

__attribute__((visibility("default"))) void *memalign(size_t alignment, size_t size) noexcept {
    if (!Counted())
        return __libc_memalign(alignment, size);
    if (Refuse("memalign", size)) {
        errno = ENOMEM;
        return nullptr;
    }
    void *block = __libc_memalign(alignment, size);
    Track(block, size);
    return block;
}

__attribute__((visibility("default"))) void *aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}

__attribute__((visibility("default"))) int posix_memalign(void **result, size_t alignment,
                                                          size_t size) noexcept {
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

}  // extern "C"

// ---- The interpreter's entries, uncounted ------------------------------------

namespace {

template <typename Entry>
Entry Real(std::atomic<Entry> &found, const char *name) {
    Entry entry = found.load(std::memory_order_acquire);
    if (entry == nullptr) {
        // pilot16 loads its interpreter late: not found is asked again.
        entry = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, name));
        found.store(entry, std::memory_order_release);
    }
    return entry;
}

using PoolEntry = APIRET(APIENTRY *)(PSHVBLOCK);
using MemoryEntry = PVOID(APIENTRY *)(ULONG);
using StartEntry = APIRET(APIENTRY *)(LONG, PRXSTRING, PCSZ, PRXSTRING, PCSZ, LONG, PRXSYSEXIT,
                                       PSHORT, PRXSTRING);
std::atomic<PoolEntry> gPool{nullptr};
std::atomic<MemoryEntry> gMemory{nullptr};
std::atomic<StartEntry> gStart{nullptr};

// RexxStart's value for a failure during initialization.
constexpr APIRET kNotStarted = static_cast<APIRET>(-3);

// Stops the count for the armed thread while it is in the interpreter.
struct Pause {
    bool mine = OnArmedThread();
    Pause() {
        if (mine)
            ++gPaused;
    }
    ~Pause() {
        if (mine)
            --gPaused;
    }
};

}  // namespace

extern "C" {

// What the libraries would get with no interpreter in the process.
__attribute__((visibility("default"))) APIRET APIENTRY RexxVariablePool(PSHVBLOCK block) {
    Pause pause;
    if (pause.mine)
        ++gPoolCalls;
    PoolEntry real = Real(gPool, "RexxVariablePool");
    return real != nullptr ? real(block) : RXSHV_NOAVL;
}

__attribute__((visibility("default"))) PVOID APIENTRY RexxAllocateMemory(ULONG size) {
    Pause pause;
    if (pause.mine)
        ++gMemoryCalls;
    MemoryEntry real = Real(gMemory, "RexxAllocateMemory");
    return real != nullptr ? real(size) : nullptr;
}

__attribute__((visibility("default"))) APIRET APIENTRY
RexxStart(LONG argc, PRXSTRING argv, PCSZ name, PRXSTRING instore, PCSZ envname, LONG calltype,
          PRXSYSEXIT exits, PSHORT retcode, PRXSTRING result) {
    Pause pause;
    StartEntry real = Real(gStart, "RexxStart");
    if (real == nullptr)
        return kNotStarted;
    return real(argc, argv, name, instore, envname, calltype, exits, retcode, result);
}

}  // extern "C"

// ---- The REXX functions ------------------------------------------------------

namespace {

constexpr size_t kCaught = 1 << 16;
// What a function returns for a call it cannot take: the interpreter
// raises "Incorrect call to routine".
constexpr APIRET kIncorrectCall = 40;
char gOut[kCaught], gErr[kCaught];
size_t gOutLength = 0, gErrLength = 0;

// Text as the function's result: in the caller's buffer when it fits,
// else in memory from the interpreter.
APIRET Result(PRXSTRING s, const char *text, size_t length) {
    if (s->strptr == nullptr || s->strlength < length) {
        auto *memory = static_cast<char *>(RexxAllocateMemory(static_cast<ULONG>(length + 1)));
        if (memory == nullptr)
            return kIncorrectCall;
        s->strptr = memory;
    }
    memcpy(s->strptr, text, length);
    s->strlength = length;
    return 0;
}

APIRET ResultNumber(PRXSTRING s, long value) {
    char text[32];
    return Result(s, text, static_cast<size_t>(snprintf(text, sizeof text, "%ld", value)));
}

// An argument as zero-terminated text in a buffer of the caller's.
const char *Text(const RXSTRING &arg, char *buffer, size_t size) {
    size_t length = arg.strptr == nullptr ? 0 : arg.strlength;
    if (length >= size)
        length = size - 1;
    if (length > 0)
        memcpy(buffer, arg.strptr, length);
    buffer[length] = '\0';
    return buffer;
}

bool Is(const RXSTRING &arg, const char *word) {
    return arg.strptr != nullptr && arg.strlength == strlen(word) &&
           strncasecmp(arg.strptr, word, arg.strlength) == 0;
}

// Standard output and error of the call go to files: next to the log,
// where they outlive a process that dies in the call, else in memory.
char gLogPath[4096];

struct Caught {
    int file = -1, saved = -1;
    void Begin(int fd, const char *suffix) {
        char path[sizeof gLogPath + 8];
        snprintf(path, sizeof path, "%s%s", gLogPath, suffix);
        file = gLogPath[0] != '\0' ? open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                                   : memfd_create("failcall", MFD_CLOEXEC);
        saved = dup(fd);
        if (file >= 0 && saved >= 0)
            dup2(file, fd);
    }
    void End(int fd, char *buffer, size_t &length) {
        length = 0;
        if (file >= 0 && saved >= 0) {
            dup2(saved, fd);
            ssize_t n = pread(file, buffer, kCaught, 0);
            length = n > 0 ? static_cast<size_t>(n) : 0;
        }
        if (file >= 0)
            close(file);
        if (saved >= 0)
            close(saved);
    }
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) APIRET APIENTRY FAILCALL(PCSZ, ULONG ac, PRXSTRING av,
                                                                PCSZ q, PRXSTRING s) {
    if (ac < 3)
        return kIncorrectCall;
    char text[256];
    const long target = atol(Text(av[0], text, sizeof text));
    char module[256], path[300], routine[256];
    Text(av[1], module, sizeof module);
    Text(av[2], routine, sizeof routine);
    snprintf(path, sizeof path, "lib%s.so", module);
    void *library = dlopen(path, RTLD_NOW);
    auto *entry = library != nullptr
                      ? reinterpret_cast<RexxFunctionHandler *>(dlsym(library, routine))
                      : nullptr;
    if (entry == nullptr) {
        fprintf(stderr, "FAILCALL: no %s in %s\n", routine, path);
        return kIncorrectCall;
    }
    char line[600];
    snprintf(line, sizeof line, "FAILCALL %ld %s %s\n", target, module, routine);
    Say(gLog, line);
    fflush(stdout);
    fflush(stderr);
    Caught out, err;
    out.Begin(1, ".out");
    err.Begin(2, ".err");
    const int paused = gPaused;  // under pilot16 this call is inside RexxStart
    Arm(target);
    const APIRET rc = entry(routine, ac - 3, av + 3, q, s);
    Disarm();
    gPaused = paused;
    fflush(stdout);
    fflush(stderr);
    out.End(1, gOut, gOutLength);
    err.End(2, gErr, gErrLength);
    return rc;
}

__attribute__((visibility("default"))) APIRET APIENTRY FAILSTATE(PCSZ, ULONG ac, PRXSTRING av,
                                                                 PCSZ, PRXSTRING s) {
    if (ac != 1)
        return kIncorrectCall;
    if (Is(av[0], "HIT"))
        return ResultNumber(s, gHit ? 1 : 0);
    if (Is(av[0], "COUNT"))
        return ResultNumber(s, gSeen);
    if (Is(av[0], "LEAKED"))
        return ResultNumber(s, gLiveCount.load());
    if (Is(av[0], "OVERFLOW"))
        return ResultNumber(s, gOverflow ? 1 : 0);
    if (Is(av[0], "POOL"))
        return ResultNumber(s, gPoolCalls);
    if (Is(av[0], "MEMORY"))
        return ResultNumber(s, gMemoryCalls);
    if (Is(av[0], "OUT"))
        return Result(s, gOut, gOutLength);
    if (Is(av[0], "ERR"))
        return Result(s, gErr, gErrLength);
    if (Is(av[0], "LEAKS")) {
        char sizes[512];
        size_t used = 0;
        const int n = gLiveCount.load();
        for (int i = 0; i < n && used + 24 < sizeof sizes; ++i)
            used += static_cast<size_t>(
                snprintf(sizes + used, sizeof sizes - used, "%s%zu", i > 0 ? " " : "", gLive[i].size));
        return Result(s, sizes, used);
    }
    return kIncorrectCall;
}

__attribute__((visibility("default"))) APIRET APIENTRY FAILFILE(PCSZ, ULONG ac, PRXSTRING av,
                                                                PCSZ, PRXSTRING s) {
    if (ac < 1 || ac > 2)
        return kIncorrectCall;
    char path[4096];
    Text(av[0], path, sizeof path);
    if (ac == 2) {
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return kIncorrectCall;
        const bool ok = av[1].strlength == 0 ||
                        write(fd, av[1].strptr, av[1].strlength) == static_cast<ssize_t>(av[1].strlength);
        close(fd);
        return ok ? Result(s, "", 0) : kIncorrectCall;
    }
    static char content[kCaught];
    size_t length = 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ssize_t n;
        while (length < sizeof content &&
               (n = read(fd, content + length, sizeof content - length)) > 0)
            length += static_cast<size_t>(n);
        close(fd);
        unlink(path);
    }
    return Result(s, content, length);
}

__attribute__((visibility("default"))) APIRET APIENTRY FAILPENDING(PCSZ, ULONG ac, PRXSTRING av,
                                                                   PCSZ, PRXSTRING s) {
    if (ac != 1)
        return kIncorrectCall;
    char pid[32], path[64], status[4096];
    snprintf(path, sizeof path, "/proc/%s/status", Text(av[0], pid, sizeof pid));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ResultNumber(s, -1);
    const ssize_t n = read(fd, status, sizeof status - 1);
    close(fd);
    status[n > 0 ? n : 0] = '\0';
    // The signals pending on the whole process, in hexadecimal.
    const char *shared = strstr(status, "\nShdPnd:");
    const char *state = strstr(status, "\nState:");
    if (shared == nullptr || (state != nullptr && strchr("ZX", state[8]) != nullptr))
        return ResultNumber(s, -1);
    const unsigned long long pending = strtoull(shared + 8, nullptr, 16);
    return ResultNumber(s, (pending >> (SIGTERM - 1)) & 1);
}

}  // extern "C"

// ---- Arming from the environment, for the programs ------------------------------

namespace {

__attribute__((constructor)) void ArmFromEnvironment() {
    Dl_info self;
    if (dladdr(reinterpret_cast<void *>(&ArmFromEnvironment), &self) != 0)
        gSelf = self.dli_fbase;
    // backtrace loads its unwinder at the first call: not in an allocation.
    void *frames[2];
    backtrace(frames, 2);
    if (const char *log = getenv("FAILMALLOC_LOG"); log != nullptr && *log != '\0') {
        gLog = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        snprintf(gLogPath, sizeof gLogPath, "%s", log);
    }
    if (const char *at = getenv("FAILMALLOC_AT"); at != nullptr && *at != '\0')
        Arm(atol(at));
}

__attribute__((destructor)) void Report() {
    const char *report = getenv("FAILMALLOC_REPORT");
    if (report == nullptr || *report == '\0')
        return;
    char line[96];
    snprintf(line, sizeof line, "%d %ld %d\n", gHit ? 1 : 0, gSeen, gLiveCount.load());
    const int fd = open(report, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Say(fd, line);
    if (fd >= 0)
        close(fd);
}

}  // namespace
