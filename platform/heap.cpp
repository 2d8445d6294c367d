// The C run-time heap behind the suite's allocations.
#include "os2_services.h"
#include "sys.h"

void *SysAlloc(std::size_t size) { return plat::Sys().malloc(size); }
void *SysRealloc(void *block, std::size_t size) {
    return plat::Sys().realloc(block, size);
}
void SysFree(void *block) { plat::Sys().free(block); }
