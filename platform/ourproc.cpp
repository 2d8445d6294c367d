#include "ourproc.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "decimal.h"
#include "procfs.h"

namespace plat {

bool ProcIsOurs() {
    LineReader status("/proc/self/status");
    constexpr char kField[] = "NSpid:";
    char *line = nullptr;
    std::size_t length = 0;
    while (status.Next(line, length)) {
        if (std::strncmp(line, kField, sizeof kField - 1) != 0)
            continue;
        const char *end = line + sizeof kField - 1;
        while (*end == ' ' || *end == '\t')
            ++end;
        std::uint64_t first = 0;
        const std::size_t digits = ParseDecimal(end, first);
        if (digits == 0 || first != static_cast<std::uint64_t>(::getpid()))
            return false;
        // Nothing but blanks up to the line's end: no namespace below.
        end += digits;
        while (*end == ' ' || *end == '\t')
            ++end;
        return *end == '\0';
    }
    return false;
}

}  // namespace plat
