// print_RXSTRING, through the dump's line writer, against the replacement
// table, and WildCardCmp against the reference editing rules, on buffers
// exactly as large as their text.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "edit_reference.h"
#include "fuzz_input.h"
#include "linewriter.h"
#include "render.h"
#include "wildcardcmp.h"

namespace {

std::string Expected(const std::string &text, bool expand, bool dot) {
    std::string out;
    for (char c : text) {
        const char *m = nullptr;
        switch (static_cast<unsigned char>(c)) {
        case 0x00: m = "<NUL>"; break;
        case 0x07: m = "<BEL>"; break;
        case 0x08: m = "<'08'X>"; break;
        case 0x09: m = "<'09'X>"; break;
        case 0x0A: m = "<LF>"; break;
        case 0x0D: m = "<CR>"; break;
        case 0x1B: m = "<ESC>"; break;
        case 0xFF: m = "<DEL>"; break;
        }
        if (m != nullptr && expand)
            out += m;
        else if (m != nullptr && dot)
            out += '.';
        else
            out += c;
    }
    return out;
}

std::string Upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzInput in(data, size);
    std::uint8_t mode = in.Byte();
    std::string text = in.Text();
    std::uint32_t length = static_cast<std::uint32_t>(text.size());

    // Exactly length characters, from a buffer that holds no more.
    std::unique_ptr<char[]> chars(new char[length]);
    std::memcpy(chars.get(), text.data(), length);
    // Through the dump's own line writer, into a file emptied each run.
    static FILE *file = std::tmpfile();
    if (file == nullptr || ftruncate(fileno(file), 0) != 0 || lseek(fileno(file), 0, SEEK_SET) != 0)
        std::abort();
    {
        // A long block that holds the whole line, or none: the line in
        // pieces of a block.
        LineWriter out(file, mode & 8 ? 7 * std::size_t{length} + 8 : LineWriter::kBlockSize);
        RXSTRING s{mode & 4 ? 0ul : length, chars.get()};  // strlength is not read
        print_RXSTRING(s, length, mode & 1, mode & 2, out);
        if (!out.Flush())
            std::abort();
    }
    std::string written(static_cast<std::size_t>(lseek(fileno(file), 0, SEEK_CUR)), '\0');
    if (pread(fileno(file), written.data(), written.size(), 0) != static_cast<ssize_t>(written.size()))
        std::abort();
    if (written != Expected(text, mode & 1, mode & 2))
        std::abort();

    std::string name = in.Text(), pattern = in.Text();
    name = name.substr(0, name.find('\0')).substr(0, 250);
    pattern = pattern.substr(0, pattern.find('\0'));
    std::unique_ptr<char[]> n(new char[name.size() + 1]), p(new char[pattern.size() + 1]);
    std::memcpy(n.get(), name.c_str(), name.size() + 1);
    std::memcpy(p.get(), pattern.c_str(), pattern.size() + 1);
    int match = WildCardCmp(n.get(), p.get());
    if (Upper(name) != n.get() || Upper(pattern) != p.get())
        std::abort();  // both texts end in capitals, nothing else changes
    std::string edited = reference::EditName(Upper(name), Upper(pattern) + "*");
    bool fits = pattern.size() + 2 <= 256 && edited.size() + 1 <= 256;
    if (match != (fits && edited == Upper(name)))
        std::abort();
    return 0;
}
