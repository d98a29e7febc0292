/*
 * Checks how findings are parsed from level words, sorted by level, encoded as JSON, laid out as a
 * table, and turned into a pass-or-fail verdict with a one-line summary. The three builders give
 * fixed rule and message text so tests can compare whole values; error() takes an optional locale
 * so two errors can differ only in language. The verdict test runs each case through both fails
 * and summary, so the two are checked against the same inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MorvuCLI/Listing/Findings.h"

namespace morvu::FindingsTests {
namespace {

using Level = Finding::Level;

Finding error(std::optional<std::string> locale = std::nullopt) { return {Level::error, "limit", locale, "too long"}; }
Finding warning() { return {Level::warning, "keywords", "de-DE", "de-DE: spaces"}; }
Finding note() { return {Level::note, "assets", std::nullopt, "not checked"}; }

TEST(FindingLevel, ReadsOnlyItsThreeWordsAndOrdersErrorsFirst) {
    EXPECT_EQ(Level::fromRaw("note"), Level(Level::note));
    EXPECT_EQ(Level::fromRaw("warning"), Level(Level::warning));
    // fromRaw matches exactly: upper case, an unknown word, the empty string and a plural all give
    // nullopt.
    for (const char* word : {"ERROR", "info", "", "notes"}) EXPECT_EQ(Level::fromRaw(word), std::nullopt) << word;

    std::vector<Finding> findings{note(), error(), warning(), note(), error("fr")};
    // Ordering by level puts errors, then warnings, then notes; stable_sort keeps error() ahead of
    // error("fr") and the two notes in their first order, which the expected vector depends on.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.level < b.level; });
    EXPECT_EQ(findings, (std::vector<Finding>{error(), error("fr"), warning(), note(), note()}));
}

TEST(Finding, EncodesItsLanguageOnlyWhenItHasOne) {
    EXPECT_EQ(JsonText::compact(encodeValue(error("en-US"))),
              R"({"level":"error","locale":"en-US","message":"too long","rule":"limit"})");
    // With no locale the key is left out, not written as null; the compact text lists keys in
    // alphabetical order.
    EXPECT_EQ(JsonText::compact(encodeValue(note())), R"({"level":"note","message":"not checked","rule":"assets"})");
    EXPECT_NE(error(), error("en-US")) << "an absent language is not a present one";
}

TEST(FindingTable, HasOneRowPerFindingWithAnEmptyCellForNoLanguage) {
    // The header is there even when there are no findings.
    EXPECT_EQ(Findings::table({}).header, (std::vector<std::string>{"Level", "Rule", "Language", "Message"}));
    EXPECT_TRUE(Findings::table({}).rows.empty());
    auto table = Findings::table({warning(), note()});
    EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"warning", "keywords", "de-DE", "de-DE: spaces"},
                                                                 {"note", "assets", "", "not checked"}}));
}

TEST(FindingVerdict, FailsOnErrorsAndOnWarningsOnlyWhenStrict) {
    const std::string ready = "iOS 1.2 is ready for App Review";
    struct Case {
        std::vector<Finding> findings;
        bool strict;
        bool fails;
        std::optional<std::string> summary;
    };
    // Notes never count toward failing or the summary; a warning fails only a strict run, and a
    // failing run gets no summary at all.
    const Case cases[] = {
        {{}, false, false, "✓ iOS 1.2 is ready for App Review."},
        {{}, true, false, "✓ iOS 1.2 is ready for App Review."},
        {{note()}, true, false, "✓ iOS 1.2 is ready for App Review."},
        {{warning(), note()}, false, false, "✓ iOS 1.2 is ready for App Review, with 1 warning."},
        {{warning(), warning()}, false, false, "✓ iOS 1.2 is ready for App Review, with 2 warnings."},
        {{warning()}, true, true, std::nullopt},
        {{note(), error()}, false, true, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(Findings::fails(c.findings, c.strict), c.fails) << "case " << i;
        EXPECT_EQ(Findings::summary(c.findings, ready, c.strict), c.summary) << "case " << i;
    }
    // A count of 1200 shows the number is grouped with a comma by thousands.
    std::vector<Finding> many(1200, warning());
    EXPECT_EQ(Findings::summary(many, ready, false), "✓ iOS 1.2 is ready for App Review, with 1,200 warnings.");
}

} // namespace
} // namespace morvu::FindingsTests
