// Walking text made of items and their separators (OS2_DRIVES and
// pilot16's L switch, split at commas; the fields of a line of /proc,
// split at blanks) where it lies: no copy, nothing cut in place.
#pragma once

#include <string_view>

// The text up to the first separator (all of it where there is none),
// taken off the front of text together with that separator.
inline std::string_view TakeItem(std::string_view &text, char separator) {
    const std::size_t at = text.find(separator);
    const std::string_view item(text.data(), at == std::string_view::npos ? text.size() : at);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return item;
}

// Calls each(item) for every comma-separated item of list, empty ones
// included, in order; a comma that ends the list ends its last item.
template <typename Each>
void ForEachListItem(std::string_view list, Each each) {
    while (!list.empty())
        each(TakeItem(list, ','));
}
