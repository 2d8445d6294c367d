// refuse_call NAME ERRNO COMMAND...: runs COMMAND with the system call
// NAME (pidfd_open or pidfd_send_signal) refused with errno ERRNO by a
// seccomp filter, as container runtimes refuse calls they do not know.
// NAME openat_relative refuses openat(2) with a directory descriptor (not
// AT_FDCWD) alone: the opens relative to an open directory, as the task
// list opens each process's files relative to /proc, which a filter or a
// security module may refuse while the program itself loads and runs.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr unsigned kArch = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
#error "refuse_call: no seccomp architecture for this target"
#endif

// The call, and whether only its relative form (a directory descriptor
// in its first argument) is refused.
struct Refused {
    long number;
    bool relativeOnly;
};

Refused CallNamed(const char *name) {
    if (std::strcmp(name, "pidfd_open") == 0)
        return {SYS_pidfd_open, false};
    if (std::strcmp(name, "pidfd_send_signal") == 0)
        return {SYS_pidfd_send_signal, false};
    if (std::strcmp(name, "openat_relative") == 0)
        return {SYS_openat, true};
    return {-1, false};
}

// The low 32 bits of the first argument (an int), whatever the byte order.
constexpr unsigned kFirstArgument =
    offsetof(seccomp_data, args[0]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);

}  // namespace

int main(int argc, char **argv) {
    const Refused call = argc > 3 ? CallNamed(argv[1]) : Refused{-1, false};
    const int error = argc > 3 ? std::atoi(argv[2]) : 0;
    if (call.number < 0 || error <= 0) {
        std::fprintf(stderr, "usage: refuse_call pidfd_open|pidfd_send_signal|openat_relative "
                             "ERRNO COMMAND...\n");
        return 2;
    }
    const unsigned refuse = SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & 0xFFFF);
    // With relativeOnly, an openat from AT_FDCWD skips to the last
    // statement (allowed), any other falls through to the refusal.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call.number), 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFirstArgument),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(AT_FDCWD),
                 call.relativeOnly ? std::uint8_t{1} : std::uint8_t{0}, 0),
        BPF_STMT(BPF_RET | BPF_K, refuse),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        std::perror("refuse_call: seccomp");
        return 77;
    }
    execvp(argv[3], argv + 3);
    std::perror(argv[3]);
    return 127;
}
