// idle_process [ARG...]: a process that waits to be ended, with any
// command line a test gives it. With IDLE_TID_FILE set, a second thread
// writes its thread id there first: for the tests that a thread id is not
// taken for a process. With IDLE_EMPTY_ARGS set it empties its argument
// range (its command line then reads empty), after taking the name
// IDLE_NAME if that is set.
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "empty_args.h"

namespace {

[[noreturn]] void WaitForever() {
    for (;;)
        pause();
}

}  // namespace

int main() {
    if (const char *name = std::getenv("IDLE_NAME"))
        prctl(PR_SET_NAME, name, 0, 0, 0);
    if (std::getenv("IDLE_EMPTY_ARGS") != nullptr && !EmptyOwnArguments())
        return 1;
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
