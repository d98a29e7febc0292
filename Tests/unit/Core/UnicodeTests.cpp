/*
 * Tests the Unicode helpers on UTF-8 byte strings: trimming by a predicate, removing control
 * characters, checking and repairing UTF-8, and dropping a byte order mark. It also covers
 * comparing canonically equivalent text, ASCII-only and full case folding, and splitting or
 * flattening lines at the line breaks Unicode defines. Many cases mix in invalid or cut-short
 * bytes. The helpers must keep such bytes as they are or replace them with U+FFFD, never read them
 * as part of a character.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::UnicodeTests {
namespace {

TEST(UnicodeTrimmed, DropsOnlyWhatThePredicateTakesFromBothEnds) {
    using Test = bool (*)(char32_t);
    // isBlank leaves out line breaks while isWhiteSpace includes them, so the same text trims
    // differently depending on which one is passed.
    const Test space = Unicode::isWhiteSpace, blank = Unicode::isBlank;
    struct Case {
        const char* what;
        Test drop;
        std::string text;
        std::string kept;
    } cases[] = {
        {"ASCII blanks", blank, " \t a b \t ", "a b"},
        {"ASCII blanks as white space", space, " \t a b \t ", "a b"},
        {"no-break and ideographic spaces", blank, "\u00a0\u3000a\u2003b\u3000\u00a0", "a\u2003b"},
        {"no-break and ideographic spaces as white space", space, "\u00a0\u3000a\u00a0b\u3000", "a\u00a0b"},
        {"line breaks are white space", space, "\r\n\u0085a\u2028\u2029\n", "a"},
        {"line breaks are no blanks", blank, "\n a \r\n", "\n a \r\n"},
        {"line feed inside a blank run stops the trim", blank, " \u00a0\nb\n\t ", "\nb\n"},
        {"all white space", space, " \t\r\n\u00a0\u3000\u2028", ""},
        {"all blanks", blank, "\t \u3000\u00a0", ""},
        {"empty", space, "", ""},
        {"nothing to drop", blank, "tok-en", "tok-en"},
        {"invalid bytes at the ends are kept", space, "\xff a \xc3", "\xff a \xc3"},
        {"invalid bytes behind blanks stop the trim", space, " \xff a \x80 ", "\xff a \x80"},
        {"a truncated no-break space is no space", blank, " a \xc2", "a \xc2"},
    };
    // Trimming decodes one character at a time from each end; an invalid or cut-short sequence is
    // never dropped, so it ends the trim. In " a \xc2" the lone 0xC2 is no no-break space, so only
    // the leading space goes.
    for (const auto& c : cases) EXPECT_EQ(Unicode::trimmed(c.text, c.drop), c.kept) << c.what;
}

TEST(UnicodeControls, RemovesC0DelAndC1ButKeepsWhatIsAskedAndAllElse) {
    struct Case {
        const char* what;
        std::string text;
        std::string kept;
        std::string shown;
        bool had;
    } cases[] = {
        {"plain text", "caf\u00e9 \u2013 ok", "", "caf\u00e9 \u2013 ok", false},
        {"escape sequences lose their ESC", "\x1b]0;title\x07\x1b[2J", "", "]0;title[2J", true},
        {"DEL and NUL", std::string("a\x7f" "b\0c", 5), "", "abc", true},
        {"C1 controls (CSI as U+009B)", "a\u009b2Jb\u0085", "", "a2Jb", true},
        {"line feed and tab kept when asked", "a\n\tb\r", "\n\t", "a\n\tb", true},
        {"only the kept ones present", "a\nb", "\n", "a\nb", false},
        {"U+00A0 and other 0xC2 letters are no controls", "\u00a0\u00a9", "", "\u00a0\u00a9", false},
        {"a lone 0xC2 at the end stays", "a\xc2", "", "a\xc2", false},
    };
    // C1 controls are U+0080 to U+009F, encoded as 0xC2 followed by 0x80 to 0x9F, so a 0xC2
    // followed by 0xA0 or above, or by nothing, must stay.
    for (const auto& c : cases) {
        EXPECT_EQ(Unicode::withoutControls(c.text, c.kept), c.shown) << c.what;
        // kept lists characters that are neither removed nor counted, so a\nb with \n kept has no
        // controls.
        EXPECT_EQ(Unicode::hasControls(c.text, c.kept), c.had) << c.what;
    }
}

TEST(UnicodeValidity, TellsWellFormedUtf8FromTheRest) {
    for (std::string good : {"", "plain", "caf\u00e9", "\U0001F600", "\u4e2d\u6587"})
        EXPECT_TRUE(Unicode::isValidUtf8(good)) << good;
    for (std::string bad : {"\xff", "caf\xe9", "\xc0\xaf" /* overlong "/" */, "\xed\xa0\x80" /* surrogate */,
                            "\xf4\x90\x80\x80" /* past U+10FFFF */, "\xe2\x82" /* cut short */})
        EXPECT_FALSE(Unicode::isValidUtf8(bad)) << bad;
}

TEST(UnicodeValidity, StrayBytesAreShownAsReplacementCharacters) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"caf\u00e9", "caf\u00e9"},
        {"Caf\xe9.png", "Caf\uFFFD.png"},
        {"\xe2\x82", "\uFFFD"},                         // a sequence cut short is one
        {"a\xff\xfe\u00e9", "a\uFFFD\uFFFD\u00e9"},     // each stray byte is one
        {"\xed\xa0\x80x", "\uFFFD\uFFFD\uFFFDx"},       // a surrogate's bytes are no sequence
    };
    // A cut-short sequence becomes one U+FFFD, but each byte of an ill-formed one becomes its own,
    // so the surrogate's three bytes give three; each result must then pass isValidUtf8.
    for (const auto& c : cases) {
        EXPECT_EQ(Unicode::withValidUtf8(c.text), c.shown) << c.text;
        EXPECT_TRUE(Unicode::isValidUtf8(Unicode::withValidUtf8(c.text))) << c.text;
    }
}

TEST(UnicodeValidity, OnlyALeadingByteOrderMarkIsDropped) {
    // Only the three bytes of the mark at the very start are removed, and only once; the first two
    // of them alone stay.
    EXPECT_EQ(Unicode::withoutByteOrderMark("\xEF\xBB\xBFQuill"), "Quill");
    EXPECT_EQ(Unicode::withoutByteOrderMark("\xEF\xBB\xBF"), "");
    EXPECT_EQ(Unicode::withoutByteOrderMark("\xEF\xBB\xBF\xEF\xBB\xBFQ"), "\xEF\xBB\xBFQ") << "one mark, once";
    EXPECT_EQ(Unicode::withoutByteOrderMark("Qu\xEF\xBB\xBFill"), "Qu\xEF\xBB\xBFill");
    EXPECT_EQ(Unicode::withoutByteOrderMark("\xEF\xBBQ"), "\xEF\xBBQ");
}

TEST(UnicodeEqual, CanonicalFormsAreOneTextAndStrayBytesOnlyThemselves) {
    // Composed and decomposed forms compare equal, but invalid UTF-8 is compared byte for byte, so
    // two different stray bytes differ, and so do a stray byte and U+FFFD.
    EXPECT_TRUE(unicodeEqual("Intro \u00e9.mp4", "Intro e\u0301.mp4"));
    EXPECT_TRUE(unicodeEqual("\u00fcber", "u\u0308ber"));
    EXPECT_FALSE(unicodeEqual("\u00e9", "e"));
    EXPECT_TRUE(unicodeEqual("caf\xe9", "caf\xe9"));
    // Read as UTF-8 both would become U+FFFD, yet they are different bytes.
    EXPECT_FALSE(unicodeEqual("caf\xe9", "caf\xff"));
    EXPECT_FALSE(unicodeEqual("caf\xe9", "caf\uFFFD"));
}

TEST(UnicodeCase, FoldsAsciiLettersOnly) {
    // Only A to Z and a to z change case; É is left as it is, so the caseless comparison of É and
    // é fails.
    EXPECT_EQ(Unicode::asciiLowered("HTTPS://Ex.COM/\u00c9"), "https://ex.com/\u00c9");
    EXPECT_EQ(Unicode::asciiUppered("6f1d-ab\u00e9"), "6F1D-AB\u00e9");
    EXPECT_TRUE(Unicode::equalsCaseless("Content-Type", "content-type"));
    EXPECT_FALSE(Unicode::equalsCaseless("Content-Type", "content-typ"));
    EXPECT_FALSE(Unicode::equalsCaseless("\u00c9", "\u00e9"));
    EXPECT_TRUE(Unicode::startsWithCaseless("HTTPS://x", "https://"));
    EXPECT_FALSE(Unicode::startsWithCaseless("http", "https://"));
}

TEST(UnicodeCase, LowersTheWholeTextWithUnicodesMappings) {
    struct Case {
        std::string given, lowered;
    } cases[] = {
        {"\u00c9T\u00c9", "\u00e9t\u00e9"},               // ÉTÉ
        {"Caf\u00c9 MIX", "caf\u00e9 mix"},
        {"\u00c5SA", "\u00e5sa"},                          // ÅSA
        {"\u0130", "i\u0307"},                             // İ: two characters, not a Turkish dotless rule
        {"\u0414\u041e\u041c", "\u0434\u043e\u043c"}, // ДОМ
        {"\u212a", "k"},                                   // the Kelvin sign
        {"ALREADY lower", "already lower"},
        {"", ""},
        {"\xff\u00c9AB", "\xff\u00c9ab"}, // not UTF-8: only the ASCII letters
    };
    // One invalid byte anywhere makes lowered fall back to ASCII-only lowering for the whole text,
    // as the last case shows with É kept upper case.
    for (const auto& c : cases) EXPECT_EQ(Unicode::lowered(c.given), c.lowered) << c.given;
}

TEST(UnicodeLines, SplitsAtEveryLineBreakAndDropsEmptyLines) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(Unicode::nonEmptyLines(""), Lines{});
    EXPECT_EQ(Unicode::nonEmptyLines("\r\n\n"), Lines{});
    // \r\n counts as one break, while a lone \r, \n, vertical tab and form feed each count as one.
    EXPECT_EQ(Unicode::nonEmptyLines("a\r\nb\rc\nd\ve\ff"), (Lines{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(Unicode::nonEmptyLines("a\u0085b\u2028c\u2029d"), (Lines{"a", "b", "c", "d"}));
    // U+2027 and U+0084 are not breaks; a lone lead byte at the end is kept.
    EXPECT_EQ(Unicode::nonEmptyLines("a\u2027b\u0084c\xe2"), Lines{"a\u2027b\u0084c\xe2"});
    // lineBreakAt gives the break's length in bytes at an offset: 2 for \r\n, 1 for \r, and 0
    // where no break starts, such as a lone 0xC2 that can't begin U+0085.
    EXPECT_EQ(Unicode::lineBreakAt("\r\n", 0), 2u);
    EXPECT_EQ(Unicode::lineBreakAt("\r", 0), 1u);
    EXPECT_EQ(Unicode::lineBreakAt("x\xc2", 1), 0u);
}

TEST(UnicodeLines, AllLinesKeepTheEmptyOnes) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(Unicode::lines(""), Lines{""});
    EXPECT_EQ(Unicode::lines("a"), Lines{"a"});
    // Unlike nonEmptyLines, lines keeps empty lines, including one after a final break, so this
    // input gives four lines; a tab is no break.
    EXPECT_EQ(Unicode::lines("a\r\n\nb\u2028"), (Lines{"a", "", "b", ""}));
    EXPECT_EQ(Unicode::lines("\rc\vd\fe\u0085f\u2029g\tg"), (Lines{"", "c", "d", "e", "f", "g\tg"}));
}

TEST(UnicodeLines, EachLineBreakAndTabIsOneSpaceOnOneLine) {
    // Each break becomes one space, with \r\n counting once but \n\r twice, so b\n\rc gives two
    // spaces; a tab becomes a space too.
    EXPECT_EQ(Unicode::lineBreaksAsSpaces("a\r\nb\n\rc\vd\fe\tf"), "a b  c d e f");
    EXPECT_EQ(Unicode::lineBreaksAsSpaces("a\u0085b\u2028c\u2029d"), "a b c d");
    // Other controls are the filter's to take; U+2027, U+0084 and a lone lead byte stay.
    EXPECT_EQ(Unicode::lineBreaksAsSpaces("\x1b[2Ja\u2027b\u0084c\xe2"), "\x1b[2Ja\u2027b\u0084c\xe2");
}

} // namespace
} // namespace morvu::UnicodeTests
