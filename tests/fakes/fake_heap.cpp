// The heap behind SysAlloc for every test that runs in one process: the
// unit tests and the programs against the fakes, and the tests of the real
// platform, which link it in place of the platform's heap.cpp (an object
// of the program comes before the library's). It records each request
// and refuses as the test scripts it.
#include <cstdlib>

#include "fake_os2.h"
#include "suite_services.h"

namespace {

// Records a request; true when it is to be refused. The record's own
// growth, where a test routes operator new to this heap, is no request of
// the code under test.
bool Refused(std::size_t size) {
    static bool recording = false;
    if (recording)
        return false;
    fake::State &s = fake::S();
    const int request = static_cast<int>(s.allocSizes.size());
    recording = true;
    s.allocSizes.push_back(size);
    recording = false;
    if (request == s.refuseAllocAt)
        return true;
    if (s.failAllocAfter >= 0 && s.allocations >= s.failAllocAfter)
        return true;
    ++s.allocations;
    return false;
}

}  // namespace

void *SysAlloc(std::size_t size) { return Refused(size) ? nullptr : std::malloc(size); }
void *SysRealloc(void *block, std::size_t size) {
    return Refused(size) ? nullptr : std::realloc(block, size);
}
void SysFree(void *block) {
    fake::S().frees += block != nullptr;
    std::free(block);
}
