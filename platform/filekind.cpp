// What a path names: SysIsRegularFile, SysFileExists and SysIsDirectory
// on stat(2).
#include <sys/stat.h>

#include "suite_services.h"

bool SysIsRegularFile(const char *path) {
    struct stat answer {};
    return ::stat(path, &answer) == 0 && S_ISREG(answer.st_mode);
}

bool SysFileExists(const char *path) {
    struct stat answer {};
    return ::stat(path, &answer) == 0;
}

bool SysIsDirectory(const char *path) {
    struct stat answer {};
    return ::stat(path, &answer) == 0 && S_ISDIR(answer.st_mode);
}
