// Rendering a counted string for the dump, and matching a name against a
// wildcard pattern.
#pragma once

#include <cstdint>
#include <cstdio>

#include "rexx_iface.h"

// Writes length characters of string to out: with CharExpand set, eight
// control characters as mnemonics; else with DotTranslate set, those
// eight as "."; else every character unchanged.
void print_RXSTRING(RXSTRING string, std::uint32_t length, std::uint16_t CharExpand,
                    std::uint16_t DotTranslate, FILE *out);

// 1 when editing Source with SourceWildCard and a final "*" gives Source
// back, else 0. Turns the letters a to z of both texts into capitals, in
// place.
std::int16_t WildCardCmp(char *Source, char *SourceWildCard);
