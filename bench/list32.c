/* list32: the 32-bit switch list as a program, as sparrow is the 16-bit
 * one: loads libwren32.so, calls its RXTASKLIST once, and prints one line
 * a process, "PID TITLE", as ps -o pid=,args= does. It stands in for the
 * interpreter (RexxVariablePool, RexxAllocateMemory), so what is timed is
 * the library's load and list, not an interpreter's start-up. It keeps
 * each value the list sets, as an interpreter must, but in one growing
 * block, and writes its lines from a static block as bench/floor.c does:
 * with a malloc a value and printf a line this harness cost as much in
 * user space as the library it measures. Exits 1 when the library or the
 * list is not there.
 *   list32 [LIBRARY]   (default libwren32.so, found as the loader finds it) */
#define INCL_RXSHV
#include <dlfcn.h>
#include <rexxsaa.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Where ENTRY.i and PID.i stand in the block of values; 0 for not set. */
typedef struct {
    size_t title, pid;
    unsigned short titleLength, pidLength;
} Entry;

static Entry *entries;
static unsigned long room;
static char *values;
static size_t valuesUsed = 1, valuesRoom;

/* Element I of ENTRY. or PID., growing the table to hold it. */
static Entry *At(unsigned long i) {
    if (i >= room) {
        unsigned long grown = room ? room : 1024;
        while (grown <= i)
            grown *= 2;
        Entry *more = realloc(entries, grown * sizeof *entries);
        if (more == NULL)
            exit(1);
        memset(more + room, 0, (grown - room) * sizeof *more);
        entries = more;
        room = grown;
    }
    return &entries[i];
}

/* A copy of S in the block of values: its offset there. */
static size_t Keep(const RXSTRING *s) {
    if (valuesUsed + s->strlength > valuesRoom) {
        size_t grown = valuesRoom ? valuesRoom : 65536;
        while (grown < valuesUsed + s->strlength)
            grown *= 2;
        char *more = realloc(values, grown);
        if (more == NULL)
            exit(1);
        values = more;
        valuesRoom = grown;
    }
    memcpy(values + valuesUsed, s->strptr, s->strlength);
    valuesUsed += s->strlength;
    return valuesUsed - s->strlength;
}

/* Keeps each ENTRY.i and PID.i the list sets, as an interpreter would. */
APIRET APIENTRY RexxVariablePool(PSHVBLOCK block) {
    for (; block != NULL; block = block->shvnext) {
        block->shvret = RXSHV_OK;
        if (block->shvcode != RXSHV_SYSET && block->shvcode != RXSHV_SET)
            continue;
        const char *name = block->shvname.strptr;
        const size_t length = block->shvname.strlength;
        size_t dot = 0;
        while (dot < length && name[dot] != '.')
            ++dot;
        unsigned long i = 0;
        for (size_t k = dot + 1; k < length && name[k] >= '0' && name[k] <= '9'; ++k)
            i = i * 10 + (unsigned long)(name[k] - '0');
        if (dot == length || i == 0 || block->shvvalue.strlength > 0xFFFF)
            continue;
        Entry *e = At(i);
        const size_t at = Keep(&block->shvvalue);
        const unsigned short n = (unsigned short)block->shvvalue.strlength;
        if (dot == 5 && memcmp(name, "ENTRY", 5) == 0)
            e->title = at, e->titleLength = n;
        else
            e->pid = at, e->pidLength = n;
    }
    return RXSHV_OK;
}

PVOID APIENTRY RexxAllocateMemory(ULONG size) { return malloc(size); }
APIRET APIENTRY RexxFreeMemory(PVOID p) {
    free(p);
    return 0;
}

static char out[16384];
static size_t used;

static void Flush(void) {
    size_t done = 0;
    while (done < used) {
        ssize_t n = write(1, out + done, used - done);
        if (n <= 0)
            _exit(1);
        done += (size_t)n;
    }
    used = 0;
}

static void Put(const char *text, size_t length) {
    if (used + length > sizeof out)
        Flush();
    memcpy(out + used, text, length);
    used += length;
}

int main(int argc, char **argv) {
    void *library = dlopen(argc > 1 ? argv[1] : "libwren32.so", RTLD_NOW);
    if (library == NULL) {
        const char *why = dlerror();
        /* Said for whoever runs it by hand; the exit status is what counts. */
        if (write(2, why, strlen(why)) >= 0)
            (void)!write(2, "\n", 1);
        return 1;
    }
    /* POSIX's way from an object pointer to a function pointer. */
    RexxFunctionHandler *list;
    *(void **)&list = dlsym(library, "RXTASKLIST");
    if (list == NULL)
        return 1;
    char buffer[256];
    RXSTRING result = {sizeof buffer, buffer};
    if (list("RXTASKLIST", 0, NULL, "SESSION", &result) != 0)
        return 1;
    unsigned long count = 0;
    for (size_t k = 0; k < result.strlength && result.strptr[k] >= '0' && result.strptr[k] <= '9'; ++k)
        count = count * 10 + (unsigned long)(result.strptr[k] - '0');
    if (count == 0)
        return 1;
    for (unsigned long i = 1; i <= count && i < room; ++i) {
        const Entry *e = &entries[i];
        if (e->pid == 0 || e->title == 0)
            continue;
        Put(values + e->pid, e->pidLength);
        Put(" ", 1);
        Put(values + e->title, e->titleLength);
        Put("\n", 1);
    }
    Flush();
    return 0;
}
