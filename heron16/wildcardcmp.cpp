#include "wildcardcmp.h"

#include <cstring>

#include "ascii.h"
#include "os2_services.h"

std::int16_t WildCardCmp(char *Source, char *SourceWildCard) {
    AsciiUpperInPlace(SourceWildCard);
    AsciiUpperInPlace(Source);
    // The pattern with a "*" behind it, so that the rest of the name is
    // kept; a pattern that leaves no room for the "*" matches nothing.
    char pattern[256];
    const std::size_t length = std::strlen(SourceWildCard);
    if (length + 2 > sizeof pattern)
        return 0;
    std::memcpy(pattern, SourceWildCard, length);
    pattern[length] = '*';
    pattern[length + 1] = '\0';
    char edited[256];
    if (Dos16EditName(1, Source, pattern, edited, sizeof edited) != NO_ERROR)
        return 0;
    return std::strcmp(Source, edited) == 0 ? 1 : 0;
}
