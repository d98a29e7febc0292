/*
 * Checks list joining and possessives. list puts commas between the items and joins the last pair
 * with "and", or with "or" when either is set; an empty item keeps its place. languages names up
 * to four codes and counts five or more. ofLanguages makes a possessive of that phrase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Format/Words.h"

namespace WordsTests {

namespace Format = morvu::Format;

TEST(WordsList, JoinsWithCommasAndAFinalConjunction) {
    struct Case {
        std::vector<std::string> items;
        bool either;
        const char* expected;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{}, true, ""},
        {{"x"}, false, "x"},
        {{"x"}, true, "x"},
        {{"x", "y"}, false, "x and y"},
        {{"x", "y"}, true, "x or y"},
        {{"x", "y", "z"}, false, "x, y and z"},
        {{"x", "y", "z"}, true, "x, y or z"},
        {{"a", "", "c", "d"}, false, "a, , c and d"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::list(c.items, c.either), c.expected);
}

TEST(WordsPossessive, PossessivesAndLanguages) {
    EXPECT_EQ(Format::possessive("Lumen"), "Lumen's");
    EXPECT_EQ(Format::possessive("Lens"), "Lens'");
    // An uppercase final S still takes "'s", while the lowercase s of "Lens" takes a bare
    // apostrophe.
    EXPECT_EQ(Format::possessive("BOSS"), "BOSS's");

    const std::vector<std::string> four{"en-US", "de-DE", "fr-FR", "ja"};
    const std::vector<std::string> five{"en-US", "de-DE", "fr-FR", "ja", "ko"};
    EXPECT_EQ(Format::languages(four), "en-US, de-DE, fr-FR and ja");
    EXPECT_EQ(Format::languages(five), "5 languages");
    EXPECT_EQ(Format::languages({}), "");
    EXPECT_EQ(Format::ofLanguages({"es-ES"}), "es-ES's");
    EXPECT_EQ(Format::ofLanguages({"ms"}), "ms's") << "by count, not by the last letter";
    // Five codes give "5 languages", which ends in s and so takes only an apostrophe.
    EXPECT_EQ(Format::ofLanguages(five), "5 languages'");
}

} // namespace WordsTests
