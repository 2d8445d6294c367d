// DosEditName's level-1 editing rules, and its bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "case_name.h"
#include "os2_services.h"

namespace {

struct EditCase {
    const char *label;
    const char *source;
    const char *edit;
    const char *result;
};

class EditRules : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditRules, GiveTheEditedName) {
    const EditCase &c = GetParam();
    char target[256];
    ASSERT_EQ(DosEditName(1, c.source, c.edit, target, sizeof target), NO_ERROR);
    EXPECT_STREQ(target, c.result) << c.source << " with " << c.edit;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditRules,
    ::testing::Values(
        EditCase{"star dot bak", "readme.txt", "*.bak", "readme.bak"},
        EditCase{"star stops at the next character in any case", "file.txt", "*E.TMP", "filE.TMP"},   // * stops at the next char, any case
        EditCase{"final star copies the rest", "readme.txt", "*", "readme.txt"},    // a final * copies the rest
        EditCase{"star dot star", "readme.txt", "*.*", "readme.txt"},
        EditCase{"dot jumps to the source dot", "readme.txt", "new.*", "new.txt"},   // . jumps to the source's dot
        EditCase{"question marks then dot", "readme.txt", "??.*", "re.txt"},
        EditCase{"question mark copies no dot", "ab.c", "????", "ab"},               // ? copies no '.' and nothing past the end
        EditCase{"plain characters replace", "abc", "?X?", "aXc"},                // plain characters replace
        EditCase{"plain characters go on past the end", "abc", "ABCDE", "ABCDE"},            // and go on past the source's end
        EditCase{"no dot in the source", "readme", "*.bak", "readme.bak"},    // no dot in the source
        EditCase{"nth dot answers nth dot", "a.b.c", "*.*.X", "a.b.X"},          // the n-th dot answers the n-th dot
        EditCase{"case kept from the source", "ReadMe.TXT", "*.*", "ReadMe.TXT"},  // case kept from the source
        EditCase{"empty source", "", "*", ""},
        EditCase{"empty edit", "name", "", ""},
        EditCase{"dump pattern matches", "ABCDEF", "ABC*", "ABCDEF"},         // the pattern matches of the dump
        EditCase{"dump pattern does not match", "XABC", "ABC*", "ABCC"},
        EditCase{"dump pattern with question mark", "AXEL", "A?E*", "AXEL"}),
    CaseName());

TEST(EditName, ResultThatDoesNotFitIsAnOverflowAndStaysInside) {
    char target[16];
    std::memset(target, 'Z', sizeof target);
    // Exactly fits: 9 characters and the NUL in 10 bytes.
    EXPECT_EQ(DosEditName(1, "abcdefghi", "*", target, 10), NO_ERROR);
    EXPECT_STREQ(target, "abcdefghi");
    std::memset(target, 'Z', sizeof target);
    EXPECT_EQ(DosEditName(1, "abcdefghij", "*", target, 10), ERROR_BUFFER_OVERFLOW);
    for (std::size_t i = 10; i < sizeof target; ++i)
        EXPECT_EQ(target[i], 'Z') << i;
    EXPECT_EQ(Dos16EditName(1, "x", "*", target, 1), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosEditName(1, "x", "*", target, 0), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(target[0], '\0');

    std::string longName(300, 'n');
    char big[256];
    EXPECT_EQ(DosEditName(1, longName.c_str(), "*", big, sizeof big), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosEditName(1, longName.c_str(), "x", big, sizeof big), NO_ERROR);
    EXPECT_STREQ(big, "x");
}

TEST(EditName, LongArgumentsGiveTheSameAnswers) {
    // The source's dots are found in one pass and the walk ends once the
    // result is too long; neither may change an answer.
    const std::size_t n = 500000;
    std::string pairs, dots(n, '.'), many(n, '?');
    for (std::size_t i = 0; i < n; ++i)
        pairs += "a.";
    char big[256];
    EXPECT_EQ(DosEditName(1, pairs.c_str(), dots.c_str(), big, sizeof big), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosEditName(1, pairs.c_str(), dots.substr(0, 255).c_str(), big, sizeof big),
              NO_ERROR);
    EXPECT_EQ(std::string(big), dots.substr(0, 255));
    // A long edit string whose result stays short: '?' copies no '.'.
    EXPECT_EQ(DosEditName(1, ".", (many + "x").c_str(), big, sizeof big), NO_ERROR);
    EXPECT_STREQ(big, "x");
    // The last of many dots still lines up with the source's.
    std::string edit = std::string(200, '.') + "*";
    std::string source;
    for (int i = 0; i < 200; ++i)
        source += ".";
    source += "tail";
    EXPECT_EQ(DosEditName(1, source.c_str(), edit.c_str(), big, sizeof big), NO_ERROR);
    EXPECT_EQ(std::string(big), std::string(200, '.') + "tail");
}

TEST(EditName, BadLevelOrArguments) {
    char target[16];
    EXPECT_EQ(DosEditName(2, "a", "*", target, sizeof target), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosEditName(1, nullptr, "*", target, sizeof target), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosEditName(1, "a", nullptr, target, sizeof target), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosEditName(1, "a", "*", nullptr, sizeof target), ERROR_INVALID_PARAMETER);
}

}  // namespace
