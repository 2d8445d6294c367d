// refuse_call NAME ERRNO COMMAND...: runs COMMAND with the system call
// NAME (pidfd_open or pidfd_send_signal) refused with errno ERRNO by a
// seccomp filter, as container runtimes refuse calls they do not know.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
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

long CallNumber(const char *name) {
    if (std::strcmp(name, "pidfd_open") == 0)
        return SYS_pidfd_open;
    if (std::strcmp(name, "pidfd_send_signal") == 0)
        return SYS_pidfd_send_signal;
    return -1;
}

}  // namespace

int main(int argc, char **argv) {
    const long call = argc > 3 ? CallNumber(argv[1]) : -1;
    const int error = argc > 3 ? std::atoi(argv[2]) : 0;
    if (call < 0 || error <= 0) {
        std::fprintf(stderr, "usage: refuse_call pidfd_open|pidfd_send_signal ERRNO COMMAND...\n");
        return 2;
    }
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & 0xFFFF)),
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
