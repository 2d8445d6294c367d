// The C run-time heap behind the suite's allocations. Tests refuse its
// requests with a heap of their own: the fakes' SysAlloc in a test
// program, a preloaded malloc in a process.
#include <cstdlib>

#include "suite_services.h"

void *SysAlloc(std::size_t size) { return std::malloc(size); }
void *SysRealloc(void *block, std::size_t size) { return std::realloc(block, size); }
void SysFree(void *block) { std::free(block); }
