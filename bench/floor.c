/* floor: the least a program can do to list the processes as sparrow and
 * RXTASKLIST do, the mark the suite's listings are measured against. It
 * reads /proc with raw getdents64, opens, reads once and closes each
 * "/proc/PID/cmdline" by its path, and writes "PID TITLE" a process with
 * a NUL-free title cut to 63 bytes, skipping those with no command line;
 * no heap, no stdio, linked dynamically as the suite's programs are.
 *   floor [-at]   (-at: each cmdline opened relative to the /proc
 *                  descriptor, as "PID/cmdline", to show what that saves) */
#define _GNU_SOURCE
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

struct linux_dirent64 {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static char out[16384];
static unsigned long used;

static void Flush(void) {
    unsigned long done = 0;
    while (done < used) {
        ssize_t n = write(1, out + done, used - done);
        if (n <= 0)
            _exit(1);
        done += (unsigned long)n;
    }
    used = 0;
}

static void Put(const char *text, unsigned long length) {
    if (used + length > sizeof out)
        Flush();
    for (unsigned long i = 0; i < length; ++i)
        out[used++] = text[i];
}

int main(int argc, char **argv) {
    const int at = argc > 1 && argv[1][0] == '-' && argv[1][1] == 'a';
    int dir = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 1;
    char entries[32768];
    for (;;) {
        long got = syscall(SYS_getdents64, dir, entries, sizeof entries);
        if (got < 0)
            return 1;
        if (got == 0)
            break;
        for (long off = 0; off < got;) {
            struct linux_dirent64 *d = (struct linux_dirent64 *)(entries + off);
            off += d->d_reclen;
            const char *name = d->d_name;
            if (name[0] < '1' || name[0] > '9')
                continue;
            char path[32] = "/proc/";
            unsigned long n = 6, digits = 0;
            while (name[digits] >= '0' && name[digits] <= '9' && digits < 12)
                path[n++] = name[digits++];
            if (name[digits] != '\0')
                continue;
            const char tail[] = "/cmdline";
            for (unsigned long i = 0; i < sizeof tail; ++i)
                path[n + i] = tail[i];
            int fd = at ? openat(dir, path + 6, O_RDONLY | O_CLOEXEC)
                        : open(path, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            char line[256];
            ssize_t length = read(fd, line, sizeof line);
            close(fd);
            if (length <= 0)
                continue;
            if (length > 63)
                length = 63;
            while (length > 0 && line[length - 1] == '\0')
                --length;
            for (ssize_t i = 0; i < length; ++i)
                if (line[i] == '\0' || line[i] == '\n')
                    line[i] = ' ';
            Put(name, digits);
            Put(" ", 1);
            Put(line, (unsigned long)length);
            Put("\n", 1);
        }
    }
    Flush();
    return 0;
}
