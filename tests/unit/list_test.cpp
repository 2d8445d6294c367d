// The items of support/list.h: each is the text between two separators,
// empty ones kept, and a separator that ends the text ends its last item.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "list.h"

namespace {

std::string Joined(const std::vector<std::string_view> &items) {
    std::string joined;
    for (std::string_view item : items)
        joined += "[" + std::string(item) + "]";
    return joined;
}

TEST(ListItems, EveryItemInOrderEmptyOnesKept) {
    const struct {
        std::string_view list;
        const char *items;
    } cases[] = {
        {"", ""},
        {"a", "[a]"},
        {"D:=/x,E:=/y", "[D:=/x][E:=/y]"},
        {",a,,b", "[][a][][b]"},
        {"a,", "[a]"},
        {",", "[]"},
        {std::string_view("a,b,c", 3), "[a][b]"},  // the view's end is the list's
    };
    for (const auto &c : cases) {
        std::vector<std::string_view> items;
        ForEachListItem(c.list, [&](std::string_view item) { items.push_back(item); });
        EXPECT_EQ(Joined(items), c.items) << '"' << c.list << '"';
    }
}

TEST(ListItems, TakingAnItemLeavesWhatFollowsItsSeparator) {
    // The fields of a line of /proc: one blank after each.
    std::string_view line = ") S 1  -1";
    std::vector<std::string_view> fields;
    for (int i = 0; i < 6; ++i)
        fields.push_back(TakeItem(line, ' '));
    EXPECT_EQ(Joined(fields), "[)][S][1][][-1][]");
    EXPECT_TRUE(line.empty());
    const std::string_view last = "a b";
    std::string_view rest = last.substr(2);
    EXPECT_EQ(TakeItem(rest, ' '), "b");
    EXPECT_EQ(rest.data(), last.data() + last.size()) << "what follows the last item is its end";
    // The items point into the text: nothing is copied.
    const std::string_view text = "ab cd";
    rest = text;
    EXPECT_EQ(TakeItem(rest, ' ').data(), text.data());
    EXPECT_EQ(rest.data(), text.data() + 3);
}

}  // namespace
