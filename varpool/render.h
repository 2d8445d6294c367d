// Rendering a counted string for the dump, and matching a name against a
// wildcard pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "rexx_iface.h"

// Collects output for a stream and hands it over in blocks: the bytes are
// those of one write per character, without a locked stream call for each.
class Sink {
public:
    explicit Sink(FILE *out) : out_(out) {}
    ~Sink() { Flush(); }
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;
    void Put(const char *text, std::size_t n);
    void Flush();

private:
    FILE *out_;
    char block_[2048];
    std::size_t used_ = 0;
};

// The eight codes that the replacing modes show differently, or null.
const char *Mnemonic(unsigned char c);

// Renders length characters of text into out (anything with
// Put(text, n)), in the mode the flags select (see print_RXSTRING).
template <typename Out>
void RenderText(Out &out, const char *text, std::uint32_t length, std::uint16_t expand,
                std::uint16_t dots) {
    if (text == nullptr)
        return;
    if (expand == 0 && dots == 0) {
        out.Put(text, length);
        return;
    }
    // Runs of characters shown as they are go out whole.
    std::uint32_t runStart = 0;
    for (std::uint32_t index = 0; index < length; ++index) {
        const char *replacement = Mnemonic(static_cast<unsigned char>(text[index]));
        if (replacement == nullptr)
            continue;
        out.Put(text + runStart, index - runStart);
        if (expand != 0)
            out.Put(replacement, std::strlen(replacement));
        else
            out.Put(".", 1);
        runStart = index + 1;
    }
    out.Put(text + runStart, length - runStart);
}

// Writes length characters of string to out: with expand set, eight
// control characters as mnemonics; else with dots set, those eight as
// "."; else every character unchanged.
void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t expand,
                    std::uint16_t dots, FILE *out);

// 1 when editing Source with SourceWildCard and a final "*" gives Source
// back, else 0. Turns the letters a to z of both texts into capitals, in
// place.
std::int16_t WildCardCmp(char *Source, char *SourceWildCard);
