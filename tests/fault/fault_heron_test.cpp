// REXXDUMP and parsearg on the real platform layer: the pool reached
// through RXVAR's translation, every heap request failing in turn, and a
// file open refused for want of memory.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "captured.h"

#include "fail_malloc.h"
#include "invoke.h"
#include "pool_recorder.h"
#include "result_memory.h"
#include "suite_services.h"

extern "C" RexxFunctionHandler REXXDUMP;

// The C library's fopen, which fails for want of memory (ENOMEM, as when
// it cannot allocate its stream) while gFopenOutOfMemory is set. The
// program's definition comes before the C library's for every caller.
bool gFopenOutOfMemory = false;
extern "C" FILE *fopen(const char *__restrict path, const char *__restrict mode) {
    if (gFopenOutOfMemory) {
        errno = ENOMEM;
        return nullptr;
    }
    using Fopen = FILE *(*)(const char *, const char *);
    static const auto real = reinterpret_cast<Fopen>(dlsym(RTLD_NEXT, "fopen"));
    return real(path, mode);
}

// While set, the program's operator new takes its memory from the
// platform's heap, as the dump's own allocations do, so that the heap
// that fails in turn reaches a container's growth as well: one that
// threw out of the entry would end the interpreter.
bool gNewFromPlatformHeap = false;
void *operator new(std::size_t size) {
    void *block = gNewFromPlatformHeap ? SysAlloc(size) : std::malloc(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
// Not inlined: where the compiler sees free() take what operator new
// gave, it warns of a mismatch that is none here.
[[gnu::noinline]] void operator delete(void *block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void *block, std::size_t) noexcept { std::free(block); }

namespace {

// REXXDUMP with operator new on the platform's heap for the call.
APIRET APIENTRY DumpOnPlatformHeap(PCSZ f, ULONG ac, PRXSTRING av, PCSZ q, PRXSTRING s) {
    gNewFromPlatformHeap = true;
    const APIRET rc = REXXDUMP(f, ac, av, q, s);
    gNewFromPlatformHeap = false;
    return rc;
}

class HeapFaults : public ::testing::Test {
protected:
    void TearDown() override {
        recorder::noResultMemory = false;
    }
};

TEST_F(HeapFaults, DumpThroughTheRealTranslation) {
    recorder::Reset({{"A", "1"}, {"LONG", std::string(70000, 'v')}});
    Captured output(stdout);
    EntryResult r = Invoke(REXXDUMP, {"-NOH"});
    std::string out = output.Text();
    EXPECT_EQ(r.text, "2");
    EXPECT_EQ(out, "A = \"1\"\nLONG = \"" + std::string(65512, 'v') + "\"\n");
}

TEST_F(HeapFaults, NoInterpreterMemoryForTheCountGivesTheEmptyString) {
    recorder::Reset({{"A", "1"}});
    recorder::noResultMemory = true;
    Captured output(stdout);
    EntryResult r = Invoke(REXXDUMP, {"-NOH"}, 1);
    EXPECT_EQ(output.Text(), "A = \"1\"\n") << "the dump itself is made";
    EXPECT_EQ(r.length, 0u);
    EXPECT_TRUE(r.guardIntact);
}

TEST_F(HeapFaults, EveryDumpAllocationFailingInTurn) {
    // The value buffer, then the copies of the pattern and the file name:
    // every allocation the call makes, found by a call that fails none.
    const std::vector<Arg> args = {"A", "-F:/dev/null"};
    recorder::Reset({{"A", "1"}});
    FailMallocAt(-1);
    Captured output(stdout);
    EXPECT_EQ(Invoke(DumpOnPlatformHeap, args).text, "1");
    output.Text();
    const int allocations = MallocCalls();
    ASSERT_GT(allocations, 0);
    for (int n = 0; n < allocations; ++n) {
        recorder::Reset({{"A", "1"}});
        FailMallocAt(n);
        Captured output(stdout);
        Captured errors(stderr);
        EntryResult r = Invoke(DumpOnPlatformHeap, args);
        std::string out = output.Text();
        std::string err = errors.Text();
        EXPECT_EQ(r.ret, 0u);
        EXPECT_EQ(r.text, "0") << n;
        EXPECT_EQ(err, "***REXXDUMP: Memory allocation error, no value received\n") << n;
        EXPECT_EQ(out, "") << n;
        EXPECT_EQ(recorder::next, 0u) << "no walk after a failure";
        EXPECT_EQ(fake::S().frees, MallocCalls() - 1) << n << ": every block taken is given back";
    }
}

TEST_F(HeapFaults, NoBlockForALineLongerThanTheBlock) {
    // The block a long line moves to is taken at the first such line;
    // without it the line is not written in pieces: the lines before it
    // are written and counted, nothing after, and the memory message.
    const std::vector<Arg> args = {"-NOH"};
    const std::string longValue(20000, 'x');
    recorder::Reset({{"S", "1"}, {"L", longValue}, {"T", "2"}});
    FailMallocAt(-1);
    {
        Captured output(stdout);
        EXPECT_EQ(Invoke(DumpOnPlatformHeap, args).text, "3");
        EXPECT_EQ(output.Text(), "S = \"1\"\nL = \"" + longValue + "\"\nT = \"2\"\n");
    }
    const int allocations = MallocCalls();
    recorder::Reset({{"S", "1"}, {"L", longValue}, {"T", "2"}});
    FailMallocAt(allocations - 1);
    Captured output(stdout);
    Captured errors(stderr);
    EntryResult r = Invoke(DumpOnPlatformHeap, args);
    EXPECT_EQ(output.Text(), "S = \"1\"\n");
    EXPECT_EQ(errors.Text(), "***REXXDUMP: Memory allocation error, no value received\n");
    EXPECT_EQ(r.text, "1");
    EXPECT_EQ(fake::S().frees, MallocCalls() - 1) << "every block taken is given back";
}

TEST_F(HeapFaults, AFileThatCannotBeOpenedForWantOfMemory) {
    // The memory failure, not a file that cannot be opened: no line on
    // standard output in its place, and no file made.
    char dir[] = "/tmp/heronXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/dump.lst";
    for (const char *append : {"-NOH", "-APP"}) {
        recorder::Reset({{"A", "1"}});
        gFopenOutOfMemory = true;
        Captured output(stdout);
        Captured errors(stderr);
        EntryResult r = Invoke(REXXDUMP, {append, "-F:" + path});
        gFopenOutOfMemory = false;
        EXPECT_EQ(output.Text(), "") << append;
        EXPECT_EQ(errors.Text(),
                  "***REXXDUMP: Memory allocation error, no value received\n")
            << append;
        EXPECT_EQ(r.text, "0") << append;
        EXPECT_EQ(recorder::next, 1u) << "no walk past the request that finds the pool";
        EXPECT_NE(access(path.c_str(), F_OK), 0) << "no file made";
    }
    rmdir(dir);
}

}  // namespace
