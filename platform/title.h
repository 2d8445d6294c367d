// A title of the switch list: a process's command line (its arguments
// joined by one space) shown as `ps -o args=` shows it in a UTF-8 locale,
// by our own rule: each character that would not print as itself, and
// each byte that is no UTF-8, becomes one '?'.
//
// Any user can put anything into a command line. Written as it stands, a
// line end or an escape sequence would forge lines in sparrow's output or
// drive the terminal of whoever reads it, and a direction override would
// reorder the text. The classification is the C library's, in its UTF-8
// locale, whatever locale the interpreter runs in.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

// Plain ASCII (no byte above 0x7F), which needs no locale: each byte shown
// as itself or as '?', at most room bytes of it. Returns the length.
long RenderAsciiTitle(std::string_view line, char *title, std::size_t room);

// Any text, into title: at most room bytes and never part of a character;
// returns the length, or -1 when memory for the UTF-8 locale ran out.
// Where the locale is missing altogether (a bare chroot), every byte above
// ASCII is shown as '?'.
long RenderTitle(std::string_view line, char *title, std::size_t room);

}  // namespace plat
