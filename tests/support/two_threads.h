// Children of a test to aim process functions at: one that waits to be
// ended, and one with a second thread whose id is not a process's.
#pragma once

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

inline pid_t StartChild() {
    pid_t pid = fork();
    if (pid == 0) {
        pause();
        _exit(0);
    }
    return pid;
}

inline void *Park(void *) {
    for (;;)
        pause();
}

// A child with a second thread; the id of that thread comes back
// through the pipe.
inline pid_t StartChildWithThread(pid_t &thread) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        pthread_t second;
        int tids[2] = {0, 0};
        int ready[2];
        if (pipe(ready) != 0 || pthread_create(&second, nullptr, [](void *arg) -> void * {
                int fd = *static_cast<int *>(arg);
                pid_t tid = static_cast<pid_t>(::syscall(SYS_gettid));
                if (write(fd, &tid, sizeof tid) != sizeof tid)
                    _exit(2);
                return Park(nullptr);
            }, &ready[1]) != 0)
            _exit(1);
        if (read(ready[0], &tids[0], sizeof tids[0]) != sizeof tids[0] ||
            write(ends[1], &tids[0], sizeof tids[0]) != sizeof tids[0])
            _exit(1);
        Park(nullptr);
    }
    close(ends[1]);
    if (read(ends[0], &thread, sizeof thread) != sizeof thread)
        thread = 0;
    close(ends[0]);
    return pid;
}

// The signal that ended a child, after it is sent SIGKILL for certain.
inline int EndedBy(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}
