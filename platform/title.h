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

#include <locale.h>

#include <atomic>
#include <cstddef>
#include <string_view>

namespace plat {

// The C.UTF-8 locale that titles are classified in, made (newlocale,
// through the system-call table) at its first use and kept for the life
// of its holder; one that could not be made is asked for again next time.
// The switch list holds the process's one; a test holds one of its own,
// which nothing an earlier test made is in.
class TitleLocale {
public:
    // The locale, or null where it cannot be made; errno then says why:
    // ENOMEM for want of memory, anything else for a locale that is
    // missing altogether (a bare chroot).
    locale_t Get();

private:
    std::atomic<locale_t> made_{static_cast<locale_t>(0)};
};

// The locale the switch list's titles are shown in, the process's one.
TitleLocale &ProcessTitleLocale();

// Plain ASCII (no byte above 0x7F), which needs no locale: each byte shown
// as itself or as '?', at most room bytes of it. Returns the length.
long RenderAsciiTitle(std::string_view line, char *title, std::size_t room);

// Any text, into title: at most room bytes and never part of a character;
// returns the length, or -1 when memory for the locale ran out. Where the
// locale is missing, every byte above ASCII is shown as '?'.
long RenderTitle(std::string_view line, char *title, std::size_t room,
                 TitleLocale &locale = ProcessTitleLocale());

}  // namespace plat
