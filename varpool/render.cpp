#include "render.h"

#include <cstddef>
#include <cstring>

#include "ascii.h"
#include "os2_services.h"

namespace {

// How each code is shown in expansion mode; a length of 0: as it is.
// One look-up a character, since nearly every character of a value is
// shown as it is.
struct MnemonicTable {
    const char *text[256];
    std::uint8_t length[256];
};

template <std::size_t N>
constexpr void Name(MnemonicTable &table, unsigned char code, const char (&text)[N]) {
    table.text[code] = text;
    table.length[code] = N - 1;
}

constexpr MnemonicTable MakeMnemonics() {
    MnemonicTable table{};
    Name(table, 0x00, "<NUL>");
    Name(table, 0x07, "<BEL>");
    Name(table, 0x08, "<'08'X>");
    Name(table, 0x09, "<'09'X>");
    Name(table, 0x0A, "<LF>");
    Name(table, 0x0D, "<CR>");
    Name(table, 0x1B, "<ESC>");
    Name(table, 0xFF, "<DEL>");
    return table;
}

constexpr MnemonicTable kMnemonics = MakeMnemonics();

}  // namespace

void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t expand,
                    std::uint16_t dots, LineWriter &out) {
    const char *text = string.strptr;
    if (text == nullptr || length == 0)
        return;
    if (expand == 0 && dots == 0) {
        out.Put(text, length);
        return;
    }
    // Runs of characters shown as they are go out whole.
    const auto *codes = reinterpret_cast<const unsigned char *>(text);
    std::uint32_t runStart = 0;
    for (std::uint32_t index = 0; index < length; ++index) {
        const std::uint8_t shownLength = kMnemonics.length[codes[index]];
        if (shownLength == 0)
            continue;
        out.Put(text + runStart, index - runStart);
        if (expand != 0)
            out.Put(kMnemonics.text[codes[index]], shownLength);
        else
            out.Put(".", 1);
        runStart = index + 1;
    }
    out.Put(text + runStart, length - runStart);
}

std::int16_t WildCardCmp(char *Source, char *SourceWildCard) {
    AsciiUpperInPlace(SourceWildCard);
    AsciiUpperInPlace(Source);
    // The pattern with a "*" behind it, so that the rest of the name is
    // kept; a pattern that leaves no room for the "*" matches nothing.
    char pattern[256];
    const std::size_t length = std::strlen(SourceWildCard);
    if (length + 2 > sizeof pattern)
        return 0;
    std::memcpy(pattern, SourceWildCard, length);
    pattern[length] = '*';
    pattern[length + 1] = '\0';
    char edited[256];
    if (Dos16EditName(1, Source, pattern, edited, sizeof edited) != NO_ERROR)
        return 0;
    return std::strcmp(Source, edited) == 0 ? 1 : 0;
}
