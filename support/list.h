// Walking a comma-separated list (OS2_DRIVES, pilot16's L switch) where it
// lies: no copy, nothing cut in place.
#pragma once

#include <string_view>

// Calls each(item) for every item of list, empty ones included, in order.
template <typename Each>
void ForEachListItem(std::string_view list, Each each) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        each(std::string_view(list.data(), comma == std::string_view::npos ? list.size() : comma));
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
}
