// print_RXSTRING's three modes over every code, and WildCardCmp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "case_name.h"
#include "fake_os2.h"
#include "render.h"

namespace {

std::string Render(const std::string &text, std::uint32_t length, std::uint16_t expand,
                   std::uint16_t dot) {
    char *data = nullptr;
    std::size_t size = 0;
    FILE *out = open_memstream(&data, &size);
    RXSTRING s{text.size(), const_cast<char *>(text.data())};
    print_RXSTRING(s, length, expand, dot, out);
    std::fclose(out);
    std::string written(data, size);
    std::free(data);
    return written;
}

const char *Mnemonic(int code) {
    switch (code) {
    case 0: return "<NUL>";
    case 7: return "<BEL>";
    case 8: return "<'08'X>";
    case 9: return "<'09'X>";
    case 10: return "<LF>";
    case 13: return "<CR>";
    case 27: return "<ESC>";
    case 255: return "<DEL>";
    default: return nullptr;
    }
}

TEST(PrintRxstring, EveryCodeInEveryMode) {
    for (int code = 0; code < 256; ++code) {
        std::string one(1, static_cast<char>(code));
        const char *mnemonic = Mnemonic(code);
        EXPECT_EQ(Render(one, 1, 1, 0), mnemonic ? mnemonic : one) << code;
        EXPECT_EQ(Render(one, 1, 1, 1), mnemonic ? mnemonic : one) << code << " expand wins";
        EXPECT_EQ(Render(one, 1, 0, 1), mnemonic ? "." : one) << code;
        EXPECT_EQ(Render(one, 1, 0, 0), one) << code;
    }
}

TEST(PrintRxstring, WritesExactlyLengthCharacters) {
    std::string value("a\tb\0c", 5);
    EXPECT_EQ(Render(value, 5, 1, 0), "a<'09'X>b<NUL>c");
    EXPECT_EQ(Render(value, 5, 0, 1), "a.b.c");
    EXPECT_EQ(Render(value, 5, 0, 0), value);
    EXPECT_EQ(Render(value, 2, 1, 0), "a<'09'X>") << "shorter than strlength";
    EXPECT_EQ(Render(value, 0, 1, 0), "");
    std::string longer(3000, '\x1b');
    std::string expanded;
    for (int i = 0; i < 3000; ++i)
        expanded += "<ESC>";
    EXPECT_EQ(Render(longer, 3000, 1, 0), expanded) << "past the stream block";
}

struct MatchCase {
    const char *label;
    const char *pattern;
    const char *name;
    int match;
};

class WildCard : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildCard, MatchesWhenTheEditGivesTheNameBack) {
    fake::Reset();
    const MatchCase &c = GetParam();
    char name[64], pattern[64];
    std::strcpy(name, c.name);
    std::strcpy(pattern, c.pattern);
    EXPECT_EQ(WildCardCmp(name, pattern), c.match) << c.pattern << " / " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WildCard,
    ::testing::Values(MatchCase{"same", "ABC", "ABC", 1},
                      MatchCase{"small letters", "abc", "ABC", 1},
                      MatchCase{"prefix", "ABC", "ABCDEF", 1},
                      MatchCase{"other last letter", "ABC", "ABD", 0},
                      MatchCase{"not at the start", "ABC", "XABC", 0},
                      MatchCase{"question mark", "A?E", "AXE", 1},
                      MatchCase{"question mark and more", "A?E", "AXEL", 1},
                      MatchCase{"question mark then other letter", "A?E", "AXO", 0},
                      MatchCase{"empty pattern", "", "ANYNAME", 1},
                      MatchCase{"star in the pattern", "SYS*", "SYSX", 1},
                      MatchCase{"compound stem", "b.", "B.abc", 1}),
    CaseName());

TEST(WildCardSideEffect, BothTextsEndInCapitals) {
    fake::Reset();
    char name[] = "abcd", pattern[] = "ab";
    EXPECT_EQ(WildCardCmp(name, pattern), 1);
    EXPECT_STREQ(name, "ABCD");
    EXPECT_STREQ(pattern, "AB");
    char name2[] = "ABD", pattern2[] = "ABC";
    EXPECT_EQ(WildCardCmp(name2, pattern2), 0);
}

TEST(WildCardLimits, APatternWithoutRoomForTheStarMatchesNothing) {
    fake::Reset();
    std::string pattern(255, 'A');
    char name[] = "A";
    EXPECT_EQ(WildCardCmp(name, pattern.data()), 0);
    EXPECT_EQ(fake::S().calls.size(), 0u);
    fake::S().editName = [](const char *, const char *, char *, std::uint32_t) {
        return APIRET32{ERROR_BUFFER_OVERFLOW};
    };
    char a[] = "A", p[] = "A";
    EXPECT_EQ(WildCardCmp(a, p), 0) << "a failed edit is no match";
}

}  // namespace
