#include "render.h"

#include <cstring>

#include "ascii.h"
#include "os2_services.h"

namespace {

// The eight codes that the replacing modes show differently.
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

}  // namespace

void Sink::Put(const char *text, std::size_t n) {
    if (used_ + n > sizeof block_)
        Flush();
    if (n > sizeof block_) {
        Write(text, n);
        return;
    }
    std::memcpy(block_ + used_, text, n);
    used_ += n;
}

void Sink::Write(const char *text, std::size_t n) {
    if (ok_ && std::fwrite(text, 1, n, out_) != n)
        ok_ = false;
}

void Sink::Flush() {
    if (used_ > 0)
        Write(block_, used_);
    used_ = 0;
}

bool Sink::Commit() {
    Flush();
    if (ok_ && std::fflush(out_) != 0)
        ok_ = false;
    return ok_;
}

void RenderText(Sink &sink, const char *text, std::uint32_t length, std::uint16_t CharExpand,
                std::uint16_t DotTranslate) {
    if (text == nullptr)
        return;
    const bool replacing = CharExpand != 0 || DotTranslate != 0;
    for (std::uint32_t index = 0; index < length; ++index) {
        const char one_char = text[index];
        const char *replacement =
            replacing ? Mnemonic(static_cast<unsigned char>(one_char)) : nullptr;
        if (replacement == nullptr)
            sink.Put(&one_char, 1);
        else if (CharExpand != 0)
            sink.Put(replacement, std::strlen(replacement));
        else
            sink.Put(".", 1);
    }
}

void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t CharExpand,
                    std::uint16_t DotTranslate, FILE *out) {
    if (length == 0)
        return;
    Sink sink(out);
    RenderText(sink, string.strptr, length, CharExpand, DotTranslate);
}

std::int16_t WildCardCmp(char *Source, char *SourceWildCard) {
    char WildCard[256];
    char WorkString[256];
    const std::uint16_t WorkStringLength = sizeof WorkString;
    const std::uint16_t EditLevel = 1;
    std::int16_t Match = 0;

    AsciiUpperInPlace(SourceWildCard);
    AsciiUpperInPlace(Source);
    // A pattern that leaves no room for the "*" matches nothing.
    const std::size_t length = std::strlen(SourceWildCard);
    if (length + 2 > sizeof WildCard)
        return 0;
    std::memcpy(WildCard, SourceWildCard, length);
    WildCard[length] = '*';
    WildCard[length + 1] = '\0';

    if (Dos16EditName(EditLevel, Source, WildCard, WorkString, WorkStringLength) != 0)
        return 0;
    if (std::strcmp(Source, WorkString) == 0)
        Match = 1;
    return Match;
}
