// Tests that run part of themselves in a forked child. The parent's side:
// everything the child wrote to the pipe, once it has ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

inline std::string ReadChildReport(int (&ends)[2], pid_t child) {
    close(ends[1]);
    std::string report;
    char chunk[512];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(n));
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return report;
}

// Runs body in a forked child (which may change its namespaces and limits
// freely) and returns what it wrote to the descriptor it is given.
inline std::string InChild(const std::function<void(int report)> &body) {
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        body(ends[1]);
        _exit(0);
    }
    return ReadChildReport(ends, child);
}

inline void Report(int fd, const std::string &text) {
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        _exit(1);
}
