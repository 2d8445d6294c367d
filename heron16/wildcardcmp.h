// Matching a variable's name against REXXDUMP's include and exclusion
// patterns, by the wildcard editing rules of DosEditName.
#pragma once

#include <cstdint>

// 1 when editing Source with SourceWildCard and a final "*" gives Source
// back, else 0. Turns the letters a to z of both texts into capitals, in
// place.
std::int16_t WildCardCmp(char *Source, char *SourceWildCard);
