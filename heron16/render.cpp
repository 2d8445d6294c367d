#include "render.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// How each code is shown in expansion mode; a length of 0: as it is. A
// text is copied whole (all 7 bytes, the longest) and counted by its
// length, one look-up a character.
struct Mnemonic {
    char text[7];
    std::uint8_t length;
};
constexpr std::size_t kLongest = sizeof Mnemonic::text;
static_assert(kLongest == kLongestShown);

struct MnemonicTable {
    Mnemonic code[256];
};

template <std::size_t N>
constexpr void Name(MnemonicTable &table, unsigned char code, const char (&text)[N]) {
    static_assert(N - 1 <= kLongest);
    for (std::size_t i = 0; i + 1 < N; ++i)
        table.code[code].text[i] = text[i];
    table.code[code].length = N - 1;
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
    // Code 255, not 127, is "<DEL>", as the OS/2 function named it; 127
    // is shown as it is in every mode.
    Name(table, 0xFF, "<DEL>");
    return table;
}

constexpr MnemonicTable kMnemonics = MakeMnemonics();

// Words are read and written as characters in memory order: their first
// character is their low byte.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x8080808080808080;

// Eight characters at once, for the common case of none to replace: the
// high bit of a byte set for each character below 0x20 or equal to 0xFF
// (the eight codes of the table are among those). These are the classic
// tests for a byte below n and for a zero byte: a byte may be flagged
// wrongly only above one that is flagged rightly, so any flag in the
// lowest k bytes says that one of those k is such a character.
constexpr std::uint64_t Suspects(std::uint64_t eight) {
    const std::uint64_t belowBlank = (eight - 0x20 * kOnes) & ~eight & kHighs;
    const std::uint64_t allOnes = (~eight - kOnes) & eight & kHighs;
    return belowBlank | allOnes;
}

char *RenderOne(char *to, unsigned char code, bool expand) {
    const Mnemonic &m = kMnemonics.code[code];
    if (m.length == 0) {
        *to = static_cast<char>(code);
        return to + 1;
    }
    if (!expand) {
        *to = '.';
        return to + 1;
    }
    std::memcpy(to, m.text, kLongest);
    return to + m.length;
}

// One character, as it is shown, put without any room to spare.
void PutOne(LineWriter &out, unsigned char code, bool expand) {
    const Mnemonic &m = kMnemonics.code[code];
    if (m.length == 0)
        out.Put(reinterpret_cast<const char *>(&code), 1);
    else if (!expand)
        out.Put(".", 1);
    else
        out.Put(m.text, m.length);
}

// n characters, 1 to 7, as the low bytes of a word (the others 0), in two
// loads of the widest size that fits, which may overlap: no byte outside
// the text is read.
std::uint64_t LoadFew(const unsigned char *codes, std::uint32_t n) {
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, codes, 4);
        std::memcpy(&last, codes + n - 4, 4);
        return first | (static_cast<std::uint64_t>(last) << 8 * (n - 4));
    }
    if (n >= 2) {
        std::uint16_t first, last;
        std::memcpy(&first, codes, 2);
        std::memcpy(&last, codes + n - 2, 2);
        return first | (static_cast<std::uint64_t>(last) << 8 * (n - 2));
    }
    return codes[0];
}

// Renders n characters into to, which has room for each of them shown
// at its longest and for eight bytes more; returns the end of what it
// wrote. Eight characters go at a time where none needs replacing, and
// so do the last few.
char *Render(char *to, const unsigned char *codes, std::uint32_t n, bool expand) {
    std::uint32_t index = 0;
    while (n - index >= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, codes + index, 8);
        if (Suspects(eight) != 0) {
            to = RenderOne(to, codes[index++], expand);
            continue;
        }
        std::memcpy(to, &eight, 8);
        to += 8;
        index += 8;
    }
    const std::uint32_t rest = n - index;
    if (rest == 0)
        return to;
    const std::uint64_t few = LoadFew(codes + index, rest);
    if ((Suspects(few) & (kHighs >> 8 * (8 - rest))) == 0) {
        std::memcpy(to, &few, 8);
        return to + rest;
    }
    for (; index < n; ++index)
        to = RenderOne(to, codes[index], expand);
    return to;
}

}  // namespace

void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t expand,
                    std::uint16_t dots, LineWriter &out) {
    if (string.strptr == nullptr || length == 0)
        return;
    if (expand == 0 && dots == 0) {
        out.Put(string.strptr, length);
        return;
    }
    // Rendered straight into the writer's block, as much at a time as
    // fits the room it gives whatever the characters are, with the word
    // more that Render's whole-word stores need.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    constexpr std::uint32_t kPiece = (LineWriter::kBlockSize - kWord) / kLongest;
    const bool expandCodes = expand != 0;
    const auto *codes = reinterpret_cast<const unsigned char *>(string.strptr);
    for (;;) {
        const std::uint32_t piece = length < kPiece ? length : kPiece;
        const std::size_t want = piece * kLongest + kWord;
        std::size_t room = 0;
        char *to = out.Room(want, room);
        if (to == nullptr)
            return;
        std::uint32_t take = piece;
        if (room < want) {
            // The line nearly fills a block: what fits, and at the last a
            // character at a time, as long as it is shown, so that the
            // line is cut only where it is longer than a block.
            if (room < kLongest + kWord) {
                PutOne(out, *codes, expandCodes);
                if (--length == 0)
                    return;
                ++codes;
                continue;
            }
            take = static_cast<std::uint32_t>((room - kWord) / kLongest);
        }
        out.Wrote(static_cast<std::size_t>(Render(to, codes, take, expandCodes) - to));
        if (take == length)
            return;
        codes += take;
        length -= take;
    }
}
