// What kind of file a path names, as the suite asks it.
#pragma once

#include <sys/stat.h>

// True when path names a regular file (following symbolic links).
inline bool IsRegularFile(const char *path) {
    struct stat st {};
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
