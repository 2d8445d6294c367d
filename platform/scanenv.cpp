// DosScanEnv on the process's environment.
#include "os2_services.h"
#include "syscalls.h"

// A null argument answers as an unset name does; a variable set to empty text is found. *ppszValue
// is written only on success.
APIRET32 DosScanEnv(const char *pszName, const char **ppszValue) {
    if (pszName == nullptr || ppszValue == nullptr)
        return ERROR_ENVVAR_NOT_FOUND;
    const char *value = plat::Sys().getenv(pszName);
    if (value == nullptr)
        return ERROR_ENVVAR_NOT_FOUND;
    *ppszValue = value;
    return NO_ERROR;
}
