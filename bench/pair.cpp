// pair RUNS CPU -- A... -- B...: runs command A and command B in turn,
// RUNS times each (A B A B ...), on one processor, their output discarded,
// and prints the median wall time of each in ms, the median of the ratios
// A/B taken pair by pair, and the peak memory of each in KB:
//   A-ms B-ms ratio A-KB B-KB
// Nothing but fork, exec and wait lies inside a timed run.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

struct Run {
    double ms;
    long maxKb;
};

[[noreturn]] void Usage() {
    std::fprintf(stderr, "usage: pair RUNS CPU -- A... -- B...\n");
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    std::vector<char *> a, b;
    int i = 4;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        a.push_back(argv[i]);
    for (++i; i < argc; ++i)
        b.push_back(argv[i]);
    if (a.empty() || b.empty())
        Usage();
    a.push_back(nullptr);
    b.push_back(nullptr);
    std::vector<double> msA, msB, ratios;
    long kbA = 0, kbB = 0;
    for (int r = 0; r < runs; ++r) {
        const Run ra = Time(a.data());
        const Run rb = Time(b.data());
        msA.push_back(ra.ms);
        msB.push_back(rb.ms);
        ratios.push_back(ra.ms / rb.ms);
        kbA = std::max(kbA, ra.maxKb);
        kbB = std::max(kbB, rb.maxKb);
    }
    std::printf("%.2f %.2f %.3f %ld %ld\n", Median(msA), Median(msB), Median(ratios), kbA, kbB);
    return 0;
}
