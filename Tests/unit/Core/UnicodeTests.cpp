#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Unicode.h"

namespace morvu::UnicodeTests {
namespace {

TEST(UnicodeTrimmed, DropsOnlyWhatThePredicateTakesFromBothEnds) {
    using Test = bool (*)(char32_t);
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
    for (const auto& c : cases) EXPECT_EQ(Unicode::trimmed(c.text, c.drop), c.kept) << c.what;
}

} // namespace
} // namespace morvu::UnicodeTests
