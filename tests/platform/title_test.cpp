// Titles rendered on their own: with the C.UTF-8 locale, without it (a
// bare chroot has none), and with newlocale failing for want of memory.
// Each test holds a locale of its own, made afresh, so that what an
// earlier one made is not what this one reads.
#include <locale.h>

#include <cerrno>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "syscalls.h"
#include "title.h"

namespace {

// A holder with nothing made yet; what it made goes with it.
struct FreshLocale : plat::TitleLocale {
    ~FreshLocale() {
        if (locale_t made = Get(); made != static_cast<locale_t>(0))
            freelocale(made);
    }
};

// The title of text in room bytes, or "(refused)" for -1.
std::string Render(std::string_view text, std::size_t room, plat::TitleLocale &locale) {
    char title[256];
    const long length = plat::RenderTitle(text, title, room, locale);
    return length < 0 ? "(refused)" : std::string(title, static_cast<std::size_t>(length));
}

int gMade = 0;
int gMissingErrno = 0;  // 0: the real newlocale
locale_t CountedNewlocale(int mask, const char *name, locale_t base) {
    ++gMade;
    if (gMissingErrno != 0) {
        errno = gMissingErrno;
        return static_cast<locale_t>(0);
    }
    return newlocale(mask, name, base);
}

bool HaveUtf8Locale() {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 == static_cast<locale_t>(0))
        return false;
    freelocale(utf8);
    return true;
}

// newlocale counted, and failing with gMissingErrno where a test sets it;
// a locale holder of the test's own.
class Title : public ::testing::Test {
protected:
    void SetUp() override {
        gMade = 0;
        gMissingErrno = 0;
        plat::Sys().newlocale = CountedNewlocale;
    }
    // A locale that could not be made is asked for again, and used once
    // it can be made.
    void ExpectMadeOnceItCanBe() {
        if (!HaveUtf8Locale())
            GTEST_SKIP() << "no C.UTF-8 locale on this system: its making later is not shown";
        gMissingErrno = 0;
        EXPECT_EQ(Render("caf\xC3\xA9", 63, locale_), "caf\xC3\xA9");
    }
    FreshLocale locale_;
};

TEST_F(Title, WithTheLocaleEachCharacterNotShownIsOneQuestionMark) {
    if (!HaveUtf8Locale())
        GTEST_SKIP() << "no C.UTF-8 locale on this system";
    const struct {
        const char *label;
        std::string text;
        std::size_t room;
        std::string shown;
    } cases[] = {
        {"printable UTF-8", "caf\xC3\xA9 \xE4\xB8\xAD e\xCC\x81", 63,
         "caf\xC3\xA9 \xE4\xB8\xAD e\xCC\x81"},
        {"escape and delete", "a\x1b[2J\x7f", 63, "a?[2J?"},
        {"C1 control", "c1\xC2\x9B" "31m", 63, "c1?31m"},
        {"raw byte 0x9B", "raw\x9B", 63, "raw?"},
        {"right-to-left override", "rlo\xE2\x80\xAE" "cba", 63, "rlo?cba"},
        {"zero-width space and byte order mark", "z\xE2\x80\x8B" "b\xEF\xBB\xBF", 63, "z?b?"},
        {"surrogate", "s\xED\xA0\x80", 63, "s???"},
        {"sequence cut short", "t\xE2\x82", 63, "t??"},
        {"past U+10FFFF: one character, not shown", "\xF4\x90\x80\x80", 63, "?"},
        {"a character that would pass the room", "ab\xC3\xA9", 3, "ab"},
        {"a character that ends at the room", "ab\xC3\xA9z", 4, "ab\xC3\xA9"},
        {"question marks up to the room", "\x9B\x9B\x9B\xC3\xA9", 3, "???"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Render(c.text, c.room, locale_), c.shown) << c.label;
    EXPECT_EQ(gMade, 1) << "the locale is made once and kept";
}

// Without the locale every byte above ASCII is a '?'; ASCII is shown as
// it is.
TEST_F(Title, WithoutTheLocaleEveryByteAboveAsciiIsAQuestionMark) {
    gMissingErrno = ENOENT;
    EXPECT_EQ(Render("caf\xC3\xA9 \xE4\xB8\xAD", 63, locale_), "caf?? ???");
    EXPECT_EQ(Render("tab\there\x1b", 63, locale_), "tab?here?");
    EXPECT_EQ(Render("\xC3\xA9\xC3\xA9", 3, locale_), "???");
    EXPECT_EQ(gMade, 2) << "a locale that could not be made is asked for again";
    ExpectMadeOnceItCanBe();
}

// With no memory for the locale a title that needs it cannot be told:
// the answer is a refusal (the list fails), never a guess. Plain ASCII
// needs no locale, and is not refused.
TEST_F(Title, WithNoMemoryForTheLocaleATitleThatNeedsItIsRefused) {
    gMissingErrno = ENOMEM;
    EXPECT_EQ(Render("caf\xC3\xA9", 63, locale_), "(refused)");
    EXPECT_EQ(Render("plain ascii\x1b", 63, locale_), "plain ascii?");
    EXPECT_EQ(gMade, 1) << "plain ASCII asks for no locale";
    ExpectMadeOnceItCanBe();
}

}  // namespace
