// Rendering a counted string for the dump.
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
