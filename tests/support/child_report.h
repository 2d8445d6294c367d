// The parent's side of a test that runs part of itself in a forked child:
// everything the child wrote to the pipe, once it has ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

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
