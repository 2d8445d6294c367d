// idle_process [ARG...]: a process that waits to be ended, with any
// command line a test gives it. With IDLE_TID_FILE set, a second thread
// writes its thread id there first: for the tests that a thread id is not
// taken for a process.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

[[noreturn]] void WaitForever() {
    for (;;)
        pause();
}

}  // namespace

int main() {
    const char *tidFile = std::getenv("IDLE_TID_FILE");
    if (tidFile == nullptr)
        WaitForever();
    std::thread second([tidFile] {
        FILE *out = std::fopen(tidFile, "w");
        if (out == nullptr)
            _exit(1);
        std::fprintf(out, "%ld\n", static_cast<long>(::syscall(SYS_gettid)));
        if (std::fclose(out) != 0)
            _exit(1);
        WaitForever();
    });
    second.join();
    return 0;
}
