// Under qemu-user, started through binfmt_misc, the kernel shows an
// emulated program's command line with the emulator's path and the
// program's in front of its arguments. ps shows the same, and so does the
// task list: titles cannot be compared with a program's arguments there.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Empty where a program's command line is its arguments; else why titles
// are not compared, with the command line the kernel shows.
inline const std::string &EmulatorInCommandLines() {
    static const std::string reason = [] {
        const std::string own("sleep\0" "30\0", 9);
        pid_t pid = fork();
        if (pid == 0) {
            execlp("sleep", "sleep", "30", static_cast<char *>(nullptr));
            _exit(127);
        }
        const std::string path = "/proc/" + std::to_string(pid) + "/cmdline";
        std::string shown;
        for (int i = 0; i < 2000; ++i) {  // until the exec shows, 10 s at most
            shown.clear();
            if (FILE *f = std::fopen(path.c_str(), "r")) {
                char chunk[4096];
                for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
                    shown.append(chunk, n);
                std::fclose(f);
            }
            if (shown.size() >= own.size() &&
                shown.compare(shown.size() - own.size(), own.size(), own) == 0)
                break;
            usleep(5000);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (shown == own)
            return std::string();
        for (char &c : shown)
            if (c == '\0')
                c = ' ';
        return "command lines are shown with an emulator in front here (qemu-user through "
               "binfmt_misc), titles not compared: \"" + shown + "\"";
    }();
    return reason;
}
