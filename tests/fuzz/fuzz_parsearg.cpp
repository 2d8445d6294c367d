// parsearg with random templates, switch characters, case rule,
// environment value and argument vectors. Checks what the parser promises:
// argv is compacted in order from its own entries, destinations hold
// their empty values or what the arguments gave them, nothing else moves.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "parsearg.h"

namespace {

constexpr int kSlots = 16;

bool Inside(const char *p, const std::vector<std::string> &texts) {
    for (const std::string &t : texts)
        if (p >= t.data() && p <= t.data() + t.size())
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in(data, size);
    std::uint8_t flags = in.Byte();
    std::string delimiters = in.Text().substr(0, 4);
    delimiters = delimiters.substr(0, delimiters.find('\0'));
    std::string format = in.Text();
    format = format.substr(0, format.find('\0'));
    // One destination per token: keep the template within the slots.
    int tokens = 0;
    std::string kept;
    for (std::size_t i = 0; i < format.size(); ++i) {
        bool starts = format[i] != ' ' && (i == 0 || format[i - 1] == ' ');
        if (starts && tokens == kSlots)
            break;
        tokens += starts;
        kept += format[i];
    }
    std::string env;
    // The parser keeps every environment copy for the life of the process,
    // so only one input in eight sets one: memory grows with each.
    const bool useEnv = (flags & 0x0E) == 2;
    if (useEnv) {
        env = in.Text().substr(0, 40);
        env = env.substr(0, env.find('\0'));
        setenv("FUZZ_PARSEARG", env.c_str(), 1);
    }
    std::vector<std::string> args;
    while (!in.empty() && args.size() < 20) {
        std::string a = in.Text();
        args.push_back(a.substr(0, a.find('\0')));
    }
    if (args.empty())
        args.push_back("prog");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    const std::vector<char *> original = argv;
    auto argc = static_cast<std::int16_t>(argv.size());

    char *slots[kSlots];
    char sentinel[] = "unset";
    for (char *&slot : slots)
        slot = sentinel;
    parsearg(&argc, argv.data(), flags & 1, useEnv ? "FUZZ_PARSEARG" : nullptr,
             delimiters.c_str(), kept.c_str(), &slots[0], &slots[1], &slots[2], &slots[3],
             &slots[4], &slots[5], &slots[6], &slots[7], &slots[8], &slots[9], &slots[10],
             &slots[11], &slots[12], &slots[13], &slots[14], &slots[15]);

    // argv: a subsequence of the original entries, in their order.
    if (argc < 0 || argc > static_cast<std::int16_t>(original.size()))
        std::abort();
    std::size_t from = 0;
    for (int i = 0; i < argc; ++i) {
        while (from < original.size() && original[from] != argv[i])
            ++from;
        if (from == original.size())
            std::abort();
        ++from;
    }
    // Unused slots are never written; used ones hold what their kind of
    // token allows.
    std::vector<std::string> words;
    for (std::size_t i = 0; i < kept.size();) {
        while (i < kept.size() && kept[i] == ' ')
            ++i;
        std::size_t start = i;
        while (i < kept.size() && kept[i] != ' ')
            ++i;
        if (i > start)
            words.push_back(kept.substr(start, i - start));
    }
    if (static_cast<int>(words.size()) != tokens)
        std::abort();
    int positional = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (i >= tokens) {
            if (slots[i] != sentinel)
                std::abort();
            continue;
        }
        const std::string &w = words[static_cast<std::size_t>(i)];
        bool isFlag = w.size() == 1;
        bool isValued = !isFlag && delimiters.find(w[0]) != std::string::npos;
        if (isFlag) {
            std::int16_t value;
            std::memcpy(&value, &slots[i], sizeof value);
            if (value != 0 && value != 1)
                std::abort();
        } else if (isValued) {
            if (slots[i] == sentinel)
                std::abort();
            if (slots[i] != nullptr && !Inside(slots[i], args) &&
                env.find(slots[i]) == std::string::npos)
                std::abort();
        } else {
            char *expected = positional < argc ? argv[positional] : nullptr;
            if (slots[i] != expected)
                std::abort();
            ++positional;
        }
    }
    if (useEnv)
        unsetenv("FUZZ_PARSEARG");
    return 0;
}
