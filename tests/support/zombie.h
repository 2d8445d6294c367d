// A child of this test that has exited and is not yet reaped: a zombie,
// until the test waits for it with waitpid.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

inline pid_t StartZombie() {
    pid_t zombie = fork();
    if (zombie == 0)
        _exit(0);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(zombie), &info, WEXITED | WNOWAIT);
    return zombie;
}
