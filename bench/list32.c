/* list32: the 32-bit switch list as a program, as sparrow is the 16-bit
 * one: loads libwren32.so, calls its RXTASKLIST once, and prints one line
 * a process, "PID TITLE", as ps -o pid=,args= does. It stands in for the
 * interpreter (RexxVariablePool, RexxAllocateMemory), so what is timed is
 * the library's load and list, not an interpreter's start-up. Exits 1
 * when the library or the list is not there.
 *   list32 [LIBRARY]   (default libwren32.so, found as the loader finds it) */
#define INCL_RXSHV
#include <dlfcn.h>
#include <rexxsaa.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
    char *title;
    char *pid;
} Entry;

static Entry *entries;
static unsigned long room;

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

static char *Copy(const RXSTRING *s) {
    char *text = malloc(s->strlength + 1);
    if (text == NULL)
        exit(1);
    memcpy(text, s->strptr, s->strlength);
    text[s->strlength] = '\0';
    return text;
}

/* Keeps each ENTRY.i and PID.i the list sets, as an interpreter would. */
APIRET APIENTRY RexxVariablePool(PSHVBLOCK block) {
    for (; block != NULL; block = block->shvnext) {
        block->shvret = RXSHV_OK;
        if (block->shvcode != RXSHV_SYSET && block->shvcode != RXSHV_SET)
            continue;
        char name[64];
        size_t n = block->shvname.strlength < sizeof name - 1 ? block->shvname.strlength
                                                              : sizeof name - 1;
        memcpy(name, block->shvname.strptr, n);
        name[n] = '\0';
        char *dot = strchr(name, '.');
        if (dot == NULL)
            continue;
        unsigned long i = strtoul(dot + 1, NULL, 10);
        if (i == 0)
            continue;
        Entry *e = At(i);
        char **field = strncmp(name, "ENTRY.", 6) == 0 ? &e->title : &e->pid;
        free(*field);
        *field = Copy(&block->shvvalue);
    }
    return RXSHV_OK;
}

PVOID APIENTRY RexxAllocateMemory(ULONG size) { return malloc(size); }
APIRET APIENTRY RexxFreeMemory(PVOID p) {
    free(p);
    return 0;
}

int main(int argc, char **argv) {
    void *library = dlopen(argc > 1 ? argv[1] : "libwren32.so", RTLD_NOW);
    if (library == NULL) {
        fprintf(stderr, "list32: %s\n", dlerror());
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
    char text[32];
    size_t n = result.strlength < sizeof text - 1 ? result.strlength : sizeof text - 1;
    memcpy(text, result.strptr, n);
    text[n] = '\0';
    unsigned long count = strtoul(text, NULL, 10);
    if (count == 0)
        return 1;
    for (unsigned long i = 1; i <= count && i < room; ++i)
        if (entries[i].pid != NULL && entries[i].title != NULL)
            printf("%s %s\n", entries[i].pid, entries[i].title);
    return 0;
}
