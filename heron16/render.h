// Rendering a counted string for the dump, and matching a name against a
// wildcard pattern.
#pragma once

#include <cstddef>
#include <cstdint>

#include "linewriter.h"
#include "rexx_iface.h"

// The most characters one character is shown as ("<'09'X>").
inline constexpr std::size_t kLongestShown = 7;

// Writes length characters of string to out: with expand set, eight
// control characters as mnemonics; else with dots set, those eight as
// "."; else every character unchanged. REXXDUMP writes every name and
// value through it.
void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t expand,
                    std::uint16_t dots, LineWriter &out);

// 1 when editing Source with SourceWildCard and a final "*" gives Source
// back, else 0. Turns the letters a to z of both texts into capitals, in
// place.
std::int16_t WildCardCmp(char *Source, char *SourceWildCard);
