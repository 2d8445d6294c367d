// print_RXSTRING's three modes over every code (render.cpp), and
// WildCardCmp (wildcardcmp.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "case_name.h"
#include "fake_os2.h"
#include "linewriter.h"
#include "render.h"
#include "wildcardcmp.h"

namespace {

// What print_RXSTRING writes through the dump's own line writer, of text
// in a buffer exactly as large, so that a read past it is caught.
std::string Render(const std::string &text, std::uint32_t length, std::uint16_t expand,
                   std::uint16_t dot) {
    std::unique_ptr<char[]> exact(new char[text.size()]);
    std::memcpy(exact.get(), text.data(), text.size());
    FILE *file = std::tmpfile();
    {
        // The longest mnemonics, such as <'08'X>, have seven characters, so seven times the text
        // bounds the expanded line; the writer is told that bound, with 8 to spare. Five
        // characters give 43.
        LineWriter out(file, 7 * text.size() + 8);
        RXSTRING s{text.size(), exact.get()};
        print_RXSTRING(s, length, expand, dot, out);
        EXPECT_TRUE(out.Flush());
    }
    std::string written;
    std::rewind(file);
    char chunk[4096];
    // The count from fread decides how much is added, because the rendered text can hold NUL
    // characters.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        written.append(chunk, n);
    std::fclose(file);
    return written;
}

// The characters from first to last, as text.
std::string Codes(int first, int last) {
    std::string text;
    // The counter is an int because a char cannot hold 256, the value that ends the loop when last
    // is 255.
    for (int code = first; code <= last; ++code)
        text += static_cast<char>(code);
    return text;
}

TEST(PrintRxstring, EveryCodeInEveryMode) {
    const std::string all = Codes(0, 255);
    // Eight codes are shown as mnemonics, or as dots; every other code as
    // it is.
    const std::string expanded = std::string("<NUL>") + Codes(1, 6) + "<BEL><'08'X><'09'X><LF>" +
                                 Codes(11, 12) + "<CR>" + Codes(14, 26) + "<ESC>" +
                                 Codes(28, 254) + "<DEL>";
    // The run of four dots stands for codes 7 to 10, the single ones for 0, 13, 27 and 255. One
    // dot for each code keeps the text at 256 characters.
    const std::string dotted = std::string(".") + Codes(1, 6) + "...." + Codes(11, 12) + "." +
                               Codes(14, 26) + "." + Codes(28, 254) + ".";
    EXPECT_EQ(Render(all, 256, 1, 0), expanded);
    EXPECT_EQ(Render(all, 256, 1, 1), expanded) << "expansion wins over dots";
    EXPECT_EQ(Render(all, 256, 0, 1), dotted);
    EXPECT_EQ(Render(all, 256, 0, 0), all);
}

TEST(PrintRxstring, WritesExactlyLengthCharacters) {
    // The count is given because the literal holds a NUL, where a plain conversion would stop.
    std::string value("a\tb\0c", 5);
    EXPECT_EQ(Render(value, 5, 1, 0), "a<'09'X>b<NUL>c");
    EXPECT_EQ(Render(value, 5, 0, 1), "a.b.c");
    EXPECT_EQ(Render(value, 5, 0, 0), value);
    // The length counts characters read, not written: "a" and the tab come out as eight
    // characters.
    EXPECT_EQ(Render(value, 2, 1, 0), "a<'09'X>") << "shorter than strlength";
    EXPECT_EQ(Render(value, 0, 1, 0), "");
    // Each escape becomes five characters, so 3,000 of them give 15,000 and the 4,000 further down
    // give 20,000.
    std::string longer(3000, '\x1b');
    std::string expanded;
    for (int i = 0; i < 3000; ++i)
        expanded += "<ESC>";
    EXPECT_EQ(Render(longer, 3000, 1, 0), expanded) << "past the stream block";
    longer.assign(4000, '\x1b');
    expanded.clear();
    for (int i = 0; i < 4000; ++i)
        expanded += "<ESC>";
    EXPECT_EQ(Render(longer, 4000, 1, 0), expanded) << "past the line writer's block";
}

TEST(PrintRxstring, ACodeAtEveryPlaceOfShortAndLongTexts) {
    // Texts are read eight characters at a time and their last few in
    // smaller loads: a code to replace, or one next to those, at every
    // place of texts of those sizes.
    struct Code {
        char code;
        const char *expanded;
        const char *dotted;
    };
    // Codes 00, 08 and FF are replaced; 1F, blank, 7F and FE must come through unchanged in both
    // modes.
    const Code codes[] = {{'\0', "<NUL>", "."},       {'\x08', "<'08'X>", "."},
                          {'\xff', "<DEL>", "."},     {'\x1f', "\x1f", "\x1f"},
                          {' ', " ", " "},             {'\x7f', "\x7f", "\x7f"},
                          {'\xfe', "\xfe", "\xfe"}};
    // Lengths 1 to 7 hold no full group of eight, 8 to 15 one and 16 to 20 two, so each remainder
    // from 0 to 7 occurs, with and without a full group before it.
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (const Code &c : codes) {
                std::string text(length, 'a');
                text[at] = c.code;
                const std::string before(at, 'a'), after(length - at - 1, 'a');
                EXPECT_EQ(Render(text, length, 1, 0), before + c.expanded + after)
                    << length << " characters, code " << int(c.code) << " at " << at;
                EXPECT_EQ(Render(text, length, 0, 1), before + c.dotted + after)
                    << length << " characters, code " << int(c.code) << " at " << at;
            }
        }
    }
}

struct MatchCase {
    const char *label;
    const char *pattern;
    const char *name;
    int match;
};

class WildCard : public ::testing::TestWithParam<MatchCase> {};

TEST_P(WildCard, MatchesWhenTheEditGivesTheNameBack) {
    const MatchCase &c = GetParam();
    // WildCardCmp turns both texts into capitals in place, so it gets writable copies. strcpy
    // checks no size: a case's texts must stay shorter than 64 characters.
    char name[64], pattern[64];
    std::strcpy(name, c.name);
    std::strcpy(pattern, c.pattern);
    // The name goes first here, while a MatchCase lists the pattern first.
    EXPECT_EQ(WildCardCmp(name, pattern), c.match) << c.pattern << " / " << c.name;
}

// A star is added to the pattern, so ABC acts as ABC*: ABCDEF matches, XABC does not, and an empty
// pattern matches ANYNAME.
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
    char name[] = "abcd", pattern[] = "ab";
    EXPECT_EQ(WildCardCmp(name, pattern), 1);
    EXPECT_STREQ(name, "ABCD");
    // The added star must not be left in the caller's pattern.
    EXPECT_STREQ(pattern, "AB");
    char name2[] = "ABD", pattern2[] = "ABC";
    EXPECT_EQ(WildCardCmp(name2, pattern2), 0);
}

TEST(WildCardLimits, APatternWithoutRoomForTheStarMatchesNothing) {
    std::string pattern(255, 'A');
    char name[] = "A";
    EXPECT_EQ(WildCardCmp(name, pattern.data()), 0);
    // The name "A" would not match 255 letters anyway, so the result alone proves little; the
    // empty call list shows that the pattern is refused before the edit.
    EXPECT_EQ(fake::S().calls.size(), 0u);
    fake::S().editName = [](const char *, const char *, char *, std::uint32_t) {
        return APIRET32{ERROR_BUFFER_OVERFLOW};
    };
    // Equal texts match when the edit works, so the 0 can only come from the error the replaced
    // edit returns.
    char a[] = "A", p[] = "A";
    EXPECT_EQ(WildCardCmp(a, p), 0) << "a failed edit is no match";
}

}  // namespace
