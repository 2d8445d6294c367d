// Empties the calling process's argument range, as any unprivileged
// process may (prctl PR_SET_MM_MAP with its own map, arg_end at
// arg_start): its /proc/PID/cmdline then reads empty, as a kernel
// thread's does, and ps shows it as "[comm]". False when the kernel
// refuses.
#pragma once

#include <linux/prctl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The map of this process with its argument range emptied, from the
// fields of /proc/self/stat (value[k] is field k), in either layout.
template <typename Map>
bool SetEmptiedMap(const unsigned long long *value) {
    Map map{};
    map.start_code = value[26];
    map.end_code = value[27];
    map.start_stack = value[28];
    map.start_data = value[45];
    map.end_data = value[46];
    map.start_brk = value[47];
    map.brk = reinterpret_cast<std::uintptr_t>(sbrk(0));
    map.arg_start = value[48];
    map.arg_end = value[48];
    map.env_start = value[50];
    map.env_end = value[51];
    map.exe_fd = static_cast<__u32>(-1);
    return prctl(PR_SET_MM, PR_SET_MM_MAP, &map, sizeof map, 0) == 0;
}

// The kernel reads the map in its own layout, which a 32-bit program on a
// 64-bit kernel must write: its auxv pointer takes 8 bytes there (prctl
// has no 32-bit form of the map).
struct KernelMmMap {
    __u64 start_code, end_code, start_data, end_data, start_brk, brk, start_stack;
    __u64 arg_start, arg_end, env_start, env_end;
    __u64 auxv;
    __u32 auxv_size, exe_fd;
};
static_assert(sizeof(KernelMmMap) == 104, "the 64-bit kernel's prctl_mm_map");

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
    // The kernel says the size of the layout it reads.
    unsigned int kernelSize = 0;
    if (prctl(PR_SET_MM, PR_SET_MM_MAP_SIZE, &kernelSize, 0, 0) != 0)
        return false;
    if (kernelSize == sizeof(KernelMmMap))
        return SetEmptiedMap<KernelMmMap>(value);
    if (kernelSize == sizeof(struct prctl_mm_map))
        return SetEmptiedMap<struct prctl_mm_map>(value);
    return false;
}
