// Rendering a counted string for the dump, and matching a name against a
// wildcard pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "rexx_iface.h"

// Collects output for a stream and hands it over in blocks: the bytes are
// those of one write per character, without a locked stream call for each.
// Once a write fails, nothing more is written and ok() is false.
class Sink {
public:
    explicit Sink(FILE *out) : out_(out) {}
    ~Sink() { Flush(); }
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;
    void Put(const char *text, std::size_t n);
    void Flush();
    // Flushes, and has the stream write through what it holds: true when
    // everything put so far has reached the file.
    bool Commit();
    bool ok() const { return ok_; }

private:
    void Write(const char *text, std::size_t n);

    FILE *out_;
    char block_[2048];
    std::size_t used_ = 0;
    bool ok_ = true;
};

// Renders length characters of text into sink, in the mode the flags
// select (see print_RXSTRING).
void RenderText(Sink &sink, const char *text, std::uint32_t length, std::uint16_t expand,
                std::uint16_t dots);

// Writes length characters of string to out: with expand set, eight
// control characters as mnemonics; else with dots set, those eight as
// "."; else every character unchanged.
void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t expand,
                    std::uint16_t dots, FILE *out);

// 1 when editing Source with SourceWildCard and a final "*" gives Source
// back, else 0. Turns the letters a to z of both texts into capitals, in
// place.
std::int16_t WildCardCmp(char *Source, char *SourceWildCard);
