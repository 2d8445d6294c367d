#include "render.h"

#include <cstring>

#include "ascii.h"
#include "os2_services.h"

const char *Mnemonic(unsigned char c) {
    switch (c) {
    case 0x00: return "<NUL>";
    case 0x07: return "<BEL>";
    case 0x08: return "<'08'X>";
    case 0x09: return "<'09'X>";
    case 0x0A: return "<LF>";
    case 0x0D: return "<CR>";
    case 0x1B: return "<ESC>";
    case 0xFF: return "<DEL>";
    default: return nullptr;
    }
}

void Sink::Put(const char *text, std::size_t n) {
    if (used_ + n > sizeof block_)
        Flush();
    if (n > sizeof block_) {
        std::fwrite(text, 1, n, out_);
        return;
    }
    std::memcpy(block_ + used_, text, n);
    used_ += n;
}

void Sink::Flush() {
    if (used_ > 0)
        std::fwrite(block_, 1, used_, out_);
    used_ = 0;
}

void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t expand,
                    std::uint16_t dots, FILE *out) {
    if (length == 0)
        return;
    Sink sink(out);
    RenderText(sink, string.strptr, length, expand, dots);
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
