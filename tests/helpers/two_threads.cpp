// two_threads FILE: a process with a second thread, which writes that
// thread's id to FILE and then waits to be ended. For the tests that a
// thread id is not taken for a process.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: two_threads FILE\n");
        return 2;
    }
    std::thread second([path = argv[1]] {
        FILE *out = std::fopen(path, "w");
        if (out == nullptr)
            _exit(1);
        std::fprintf(out, "%ld\n", static_cast<long>(::syscall(SYS_gettid)));
        if (std::fclose(out) != 0)
            _exit(1);
        for (;;)
            pause();
    });
    second.join();
    return 0;
}
