// Empties the calling process's argument range, as any unprivileged
// process may (prctl PR_SET_MM_MAP with its own map, arg_end at
// arg_start): its /proc/PID/cmdline then reads empty, as a kernel
// thread's does, and ps shows it as "[comm]". False when the kernel
// refuses.
#pragma once

#include <linux/prctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline bool EmptyOwnArguments() {
    char stat[1024] = {};
    FILE *f = std::fopen("/proc/self/stat", "r");
    if (f == nullptr)
        return false;
    const std::size_t n = std::fread(stat, 1, sizeof stat - 1, f);
    std::fclose(f);
    const char *field = std::strrchr(stat, ')');
    if (n == 0 || field == nullptr)
        return false;
    // Fields 3 (the state) to 52, after the comm: fields 26-28 and 45-51
    // are the map's addresses.
    unsigned long long value[53] = {};
    int k = 3;
    for (const char *p = field + 2; k <= 52 && *p != '\0'; ++k) {
        value[k] = std::strtoull(p, nullptr, 10);
        p = std::strchr(p, ' ');
        if (p == nullptr)
            break;
        ++p;
    }
    if (k < 51)
        return false;
    struct prctl_mm_map map {};
    map.start_code = value[26];
    map.end_code = value[27];
    map.start_stack = value[28];
    map.start_data = value[45];
    map.end_data = value[46];
    map.start_brk = value[47];
    map.brk = reinterpret_cast<unsigned long long>(sbrk(0));
    map.arg_start = value[48];
    map.arg_end = value[48];
    map.env_start = value[50];
    map.env_end = value[51];
    map.exe_fd = static_cast<__u32>(-1);
    return prctl(PR_SET_MM, PR_SET_MM_MAP, &map, sizeof map, 0) == 0;
}
