// Every exported entry of one library (FUZZ_WREN16, FUZZ_WREN32 or
// FUZZ_HERON16) with random argument counts, lengths, omitted arguments,
// embedded NULs and long strings, against the fake services and pool,
// which the input scripts too. Whatever comes in, the entry returns 0 and
// its result follows the convention: a zero-terminated text of at most 255
// characters whose length is the count before its first zero byte.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fake_os2.h"
#include "fuzz_input.h"
#include "rexx_iface.h"

#if defined(FUZZ_HERON16)
extern "C" RexxFunctionHandler REXXDUMP;
static RexxFunctionHandler *const kEntries[] = {REXXDUMP};
#else
extern "C" RexxFunctionHandler RXSETFH, RXKILLPROCESS, RXWILDCARD, RXQUERYFILESYSTEM, RXTASKLIST;
#if defined(FUZZ_WREN32)
extern "C" RexxFunctionHandler RXADDFH, WRENTEST;
static RexxFunctionHandler *const kEntries[] = {RXSETFH, RXKILLPROCESS, RXWILDCARD,
                                                RXQUERYFILESYSTEM, RXTASKLIST, RXADDFH, WRENTEST};
#else
static RexxFunctionHandler *const kEntries[] = {RXSETFH, RXKILLPROCESS, RXWILDCARD,
                                                RXQUERYFILESYSTEM, RXTASKLIST};
#endif
#endif

namespace {

std::string Argument(FuzzInput &in) {
    std::string text = in.Text();
    // A repeat count makes long strings cheap to reach.
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xFE) {
        std::size_t times = static_cast<std::size_t>(in.Byte()) * 64 + 1;
        std::string unit = text.substr(1);
        text.clear();
        for (std::size_t i = 0; i < times && text.size() < 20000; ++i)
            text += unit.empty() ? std::string("9") : unit;
    }
    return text;
}

// Files that REXXDUMP may create stay inside the fuzzer's own directory.
std::string Confined(std::string arg, std::vector<std::string> &files) {
    if (arg.size() >= 3 && arg[0] == '-' && (arg[1] == 'f' || arg[1] == 'F') && arg[2] == ':') {
        for (std::size_t i = 3; i < arg.size(); ++i)
            if (arg[i] == '/')
                arg[i] = '_';
        std::string name = arg.substr(3);
        files.push_back(name.substr(0, name.find('\0')));
    }
    return arg;
}

void Script(FuzzInput &in) {
    fake::Reset();
    std::uint8_t how = in.Byte();
    fake::S().rc = (how & 1) ? in.Word() : 0;
    fake::S().relMaxTotal = in.Word();
    fake::S().pid = in.Word();
    fake::S().fsdName = in.Text().substr(0, 200);
    if (how & 2)
        fake::S().failAllocAfter = in.Byte() % 4;
    std::size_t entries = in.Byte() % 8;
    std::vector<fake::SwitchEntry> list;
    for (std::size_t i = 0; i < entries; ++i)
        list.push_back({static_cast<std::uint32_t>(in.Word()) * ((how & 4) ? 7u : 1u), in.Text()});
    fake::S().switchLists = {list};
    if (how & 8)
        fake::S().switchLists.push_back({});
    fake::S().poolNeverEnds = how & 16;
    std::size_t replies = in.Byte() % 12;
    for (std::size_t i = 0; i < replies; ++i) {
        std::string name = in.Text(), value = in.Text();
        fake::S().poolReplies.push_back({name, value, static_cast<std::uint8_t>(in.Byte() & 0x12)});
    }
}

char gDirectory[] = "/tmp/wren-fuzz-XXXXXX";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    if (mkdtemp(gDirectory) == nullptr || chdir(gDirectory) != 0)
        std::abort();
    std::atexit([] { rmdir(gDirectory); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in(data, size);
    RexxFunctionHandler *entry = kEntries[in.Byte() % (sizeof kEntries / sizeof kEntries[0])];
    Script(in);
    std::size_t argc = in.Byte() % 6;
    std::vector<std::string> storage;
    std::vector<bool> omitted;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < argc; ++i) {
        bool omit = (in.Byte() & 7) == 0;
        omitted.push_back(omit);
        storage.push_back(omit ? std::string() : Confined(Argument(in), files));
    }
    // Each argument in a buffer of its own exact size, no terminator
    // promised: an entry that reads past its length is caught.
    std::vector<std::unique_ptr<char[]>> buffers;
    std::vector<RXSTRING> av(argc + 1);
    for (std::size_t i = 0; i < argc; ++i) {
        if (omitted[i]) {
            av[i] = {0, nullptr};
            continue;
        }
        buffers.emplace_back(new char[storage[i].size()]);
        std::memcpy(buffers.back().get(), storage[i].data(), storage[i].size());
        av[i] = {storage[i].size(), buffers.back().get()};
    }
    std::unique_ptr<char[]> result(new char[256]);
    RXSTRING s{256, result.get()};
    APIRET ret = entry("FN", argc, av.data(), "SESSION", &s);
    if (ret != 0 || s.strptr == nullptr || s.strlength > 255 ||
        std::strlen(s.strptr) != s.strlength)
        std::abort();
    if (s.strptr != result.get())
        RexxFreeMemory(s.strptr);
    for (const std::string &f : files)
        if (!f.empty())
            unlink(f.c_str());
    return 0;
}
