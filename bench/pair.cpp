// pair RUNS CPU -- A... -- B... [-- C...]...: runs the commands in turn,
// A B C A B C ..., RUNS rounds, on one processor, their output discarded,
// and prints a line a round: the wall time of each command in ms, then the
// peak memory of each in KB:
//   A-ms B-ms C-ms A-KB B-KB C-KB
// Nothing but fork, exec and wait lies inside a timed run. Built static
// and holding no more than these few figures: a forked child's peak
// resident set counts what it was before its exec, so a bigger harness
// would lift every command's figure to its own.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int kMostCommands = 8;

struct Run {
    double ms;
    long maxKb;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: pair RUNS CPU -- A... -- B... [-- C...]...\n");
    std::exit(2);
}

Run Time(char **command) {
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "pair: %s failed (status %d)\n", command[0], status);
        std::exit(1);
    }
    const double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    return {ms, usage.ru_maxrss};
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 6 || std::strcmp(argv[3], "--") != 0)
        Usage();
    const int runs = std::atoi(argv[1]);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::atoi(argv[2]), &one);
    if (runs < 1 || sched_setaffinity(0, sizeof one, &one) != 0)
        Usage();
    // Each "--" ends the command before it; argv's own slots become the
    // commands' argument vectors.
    char **commands[kMostCommands];
    int count = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") != 0)
            continue;
        argv[i] = nullptr;
        if (i + 1 >= argc || std::strcmp(argv[i + 1], "--") == 0 || count == kMostCommands)
            Usage();
        commands[count++] = &argv[i + 1];
    }
    if (count < 2)
        Usage();
    for (int r = 0; r < runs; ++r) {
        long kb[kMostCommands];
        for (int c = 0; c < count; ++c) {
            const Run run = Time(commands[c]);
            std::printf("%.3f ", run.ms);
            kb[c] = run.maxKb;
        }
        for (int c = 0; c < count; ++c)
            std::printf(c + 1 < count ? "%ld " : "%ld\n", kb[c]);
    }
    return 0;
}
