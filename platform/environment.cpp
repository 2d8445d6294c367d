// DosScanEnv, and what a path names.
#include <sys/stat.h>

#include "os2_services.h"
#include "sys.h"
#include "sys_services.h"

APIRET32 DosScanEnv(const char *pszName, const char **ppszValue) {
    if (pszName == nullptr || ppszValue == nullptr)
        return ERROR_ENVVAR_NOT_FOUND;
    const char *value = plat::Sys().getenv(pszName);
    // A variable set to empty text still counts as found; on this return *ppszValue is left
    // untouched.
    if (value == nullptr)
        return ERROR_ENVVAR_NOT_FOUND;
    *ppszValue = value;
    return NO_ERROR;
}

bool SysIsRegularFile(const char *path) {
    struct stat answer {};
    return ::stat(path, &answer) == 0 && S_ISREG(answer.st_mode);
}

bool SysFileExists(const char *path) {
    struct stat answer {};
    // Any stat failure reads as absence: a dangling link, or a parent directory that may not be
    // searched.
    return ::stat(path, &answer) == 0;
}
