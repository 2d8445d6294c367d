#include "title.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "syscalls.h"

namespace plat {
namespace {

// Unicode's format characters (category Cf): invisible, and some of them
// reorder the text around them. The C library calls them printable; they
// are shown as '?' all the same. The table is Unicode 15.0.0's (its
// UnicodeData.txt).
bool IsFormatCharacter(wchar_t c) {
    static constexpr struct {
        wchar_t first, last;
    } kFormat[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto &range : kFormat)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// How many bytes of text make its first character, and whether that
// character is shown as itself; an invalid byte is a character of one byte
// that is not. Called with the UTF-8 locale in force.
struct Character {
    std::size_t bytes;
    bool shown;
};
Character FirstCharacter(std::string_view text, bool haveUtf8) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
        return {1, first >= 0x20 && first < 0x7F};
    if (!haveUtf8)
        return {1, false};
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t n = std::mbrtowc(&wide, text.data(), text.size(), &state);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0)
        return {1, false};
    return {n, std::iswprint(static_cast<wint_t>(wide)) != 0 && !IsFormatCharacter(wide)};
}

// Constant-initialised: no guard, no C++ runtime.
constinit TitleLocale gProcessLocale;

}  // namespace

locale_t TitleLocale::Get() {
    locale_t utf8 = made_.load(std::memory_order_acquire);
    if (utf8 != static_cast<locale_t>(0))
        return utf8;
    utf8 = Sys().newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0))
        return utf8;
    locale_t none = static_cast<locale_t>(0);
    if (!made_.compare_exchange_strong(none, utf8, std::memory_order_acq_rel)) {
        freelocale(utf8);  // another thread made it first
        return none;
    }
    return utf8;
}

TitleLocale &ProcessTitleLocale() { return gProcessLocale; }

// Plain ASCII, most command lines, needs no locale (nor its loading):
// every byte is a character of one byte, shown or '?'.
long RenderAsciiTitle(std::string_view line, char *title, std::size_t room) {
    const std::size_t length = std::min(line.size(), room);
    for (std::size_t i = 0; i < length; ++i)
        title[i] = line[i] >= 0x20 && line[i] < 0x7F ? line[i] : '?';
    return static_cast<long>(length);
}

long RenderTitle(std::string_view line, char *title, std::size_t room, TitleLocale &locale) {
    if (std::all_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return RenderAsciiTitle(line, title, room);
    const locale_t utf8 = locale.Get();
    if (utf8 == static_cast<locale_t>(0) && errno == ENOMEM)
        return -1;
    const bool haveUtf8 = utf8 != static_cast<locale_t>(0);
    const locale_t previous = haveUtf8 ? uselocale(utf8) : static_cast<locale_t>(0);
    std::size_t length = 0;
    while (!line.empty()) {
        const Character c = FirstCharacter(line, haveUtf8);
        const std::size_t width = c.shown ? c.bytes : 1;
        if (length + width > room)
            break;
        if (c.shown)
            std::memcpy(title + length, line.data(), c.bytes);
        else
            title[length] = '?';
        length += width;
        line.remove_prefix(c.bytes);
    }
    if (haveUtf8)
        uselocale(previous);
    return static_cast<long>(length);
}

}  // namespace plat
