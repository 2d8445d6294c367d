#include "files.h"

#include <fcntl.h>

#include <cerrno>

#include "sys.h"

namespace plat {

ssize_t ReadUpTo(int fd, char *buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = Sys().read(fd, buffer + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

ssize_t ReadOnce(int fd, char *buffer, std::size_t count) {
    for (;;) {
        ssize_t n = Sys().read(fd, buffer, count);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::optional<std::string> ReadWholeFile(const char *path) {
    int fd = Sys().open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[8192];
    for (;;) {
        ssize_t n = ReadUpTo(fd, chunk, sizeof chunk);
        if (n < 0) {
            Sys().close(fd);
            return std::nullopt;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < sizeof chunk)
            break;
    }
    Sys().close(fd);
    return text;
}

}  // namespace plat
