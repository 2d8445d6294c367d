// Runs one macro from many interpreter threads at once, as a multi-threaded
// host does: every thread waits at a barrier, then starts the macro, which
// calls the functions of the libraries many times and checks each answer.
//   threads_harness MACRO THREADS ARGUMENT
// The macro's argument is this process's id, a blank and ARGUMENT. Exits 0
// when every thread's macro returned "ok".
#define INCL_REXXSAA
#include <rexxsaa.h>

#include <unistd.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// One run of the macro; its result, or what went wrong.
std::string RunMacro(const char *macro, const std::string &argument) {
    RXSTRING arg;
    MAKERXSTRING(arg, const_cast<char *>(argument.c_str()), argument.size());
    RXSTRING result{};
    SHORT returnCode = 0;
    LONG rc = RexxStart(1, &arg, macro, nullptr, nullptr, RXCOMMAND, nullptr, &returnCode,
                        &result);
    if (rc != 0)
        return "RexxStart gave " + std::to_string(rc);
    std::string text = result.strptr != nullptr ? std::string(result.strptr, result.strlength) : "";
    if (result.strptr != nullptr)
        RexxFreeMemory(result.strptr);
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: threads_harness MACRO THREADS ARGUMENT\n");
        return 2;
    }
    const char *macro = argv[1];
    const int threads = std::atoi(argv[2]);
    const std::string argument = std::to_string(getpid()) + " " + argv[3];
    std::barrier start(threads);
    std::vector<std::string> results(static_cast<std::size_t>(threads));
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            start.arrive_and_wait();
            results[static_cast<std::size_t>(t)] = RunMacro(macro, argument);
        });
    for (std::thread &t : running)
        t.join();
    int failed = 0;
    for (int t = 0; t < threads; ++t) {
        if (results[static_cast<std::size_t>(t)] == "ok")
            continue;
        std::fprintf(stderr, "thread %d: %s\n", t, results[static_cast<std::size_t>(t)].c_str());
        ++failed;
    }
    std::printf("%d threads, %d failed\n", threads, failed);
    return failed == 0 ? 0 : 1;
}
