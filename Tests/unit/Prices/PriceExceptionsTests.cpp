/*
 * Tests PriceExceptions. It gathers --override and --keep values into PriceOverride entries,
 * refuses the first fault, and merges them with metadata/pricing.json and an optional
 * DaroroAnswer. merged writes what it took from the file to standard error before it returns the
 * list; the tests capture that text with consoleError and a ToError output. A file that fails to
 * read throws CLIError before anything is printed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Prices/PriceExceptions.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"

namespace morvu::PriceExceptionsTests {

using test::TempDir;

// Output whose human lines go to standard error, where the tests read them.
struct ToError : Output {
    bool json() const override { return true; }
};

// Shows each override as its country and its value as typed, for example "se -10%", so lists can
// be compared as plain strings.
std::vector<std::string> typed(const std::vector<PriceOverride>& overrides) {
    std::vector<std::string> out;
    for (const auto& entry : overrides) out.push_back(entry.country + " " + entry.typed());
    return out;
}

// Builds the flags the way the command line hands them over: one override string may hold several
// comma-separated entries.
PriceExceptions flags(std::vector<std::string> overrides, std::vector<std::string> keep = {}) {
    return PriceExceptions{std::move(overrides), std::move(keep)};
}

TEST(PriceExceptionsFlags, EntriesComeInTheOrderTyped) {
    auto given = flags({"se=-10%,dk=+2", "eu=keep"}, {"fr"});
    EXPECT_EQ(given.refusal(), std::nullopt);
    // Keeps come after the overrides, and each group stays in the order it was typed.
    EXPECT_EQ(typed(given.given()), (std::vector<std::string>{"se -10%", "dk +2", "eu keep", "fr keep"}));

    auto commas = flags({" , ,"});
    // A value of only commas and spaces still counts for any(), but it gives no entries and no
    // refusal.
    EXPECT_TRUE(commas.any());
    EXPECT_TRUE(commas.given().empty());
    EXPECT_EQ(commas.refusal(), std::nullopt);
    EXPECT_FALSE(flags({}).any());
}

TEST(PriceExceptionsFlags, RefusesTheFirstFaultInOrder) {
    const std::string twice = " is named twice: give each country one --override or --keep.";
    struct Case {
        PriceExceptions flags;
        std::optional<std::string> refusal;
    };
    // SE and se clash in any letter case, both across flags and within one flag, while se and SWE
    // are different texts. Overrides are judged before keeps, so dk=-0% is refused ahead of
    // sweden. Within the keeps, the bad name sweden is refused before the duplicate se that
    // follows it.
    const std::vector<Case> cases{
        {flags({"se=59"}, {"SE"}), "SE" + twice},
        {flags({"SE=59,se=+2"}), "SE" + twice},
        {flags({"se=59"}, {"SWE"}), std::nullopt},
        {flags({"eu=-10%"}, {"EU"}), "EU" + twice},
        {flags({" se "}), "--override se: a country and its price: se=59, se=+2 (steps), se=-10% or se=keep."},
        {flags({"se=59", "dk=-0%"}, {"sweden"}), "--override dk=-0%: 0% changes nothing."},
        {flags({"se=59"}, {"sweden", "se"}),
         "--keep sweden: a country (se, or Apple's territory SWE), eu, eur (the euro's) or one of Apple's regions: "
         "europe, asiapacific, latinamerica, uscanada or africamiddleeast."},
    };
    // Each case compares the whole refusal text, with the country's case as typed.
    for (const auto& c : cases) EXPECT_EQ(c.flags.refusal(), c.refusal);
}

TEST(PriceExceptionsMerge, FlagsWinOverTheFileWhichIsListedAsRead) {
    TempDir repo;
    repo.write("metadata/pricing.json", R"({"pro": {"se": "-10%", "dk": 59}})");
    std::vector<PriceOverride> merged;
    const std::string said = test::consoleError(
        [&] { merged = flags({"se=+2"}).merged(repo.path(), "pro", false, nullptr, false, PriceLanding{}, std::nullopt, ToError{}); });
    // The report names every file entry, upper-cased and in region order, including se, which the
    // flag then replaces.
    EXPECT_EQ(said, "From metadata/pricing.json: DK 59, SE -10%.\n");
    // File entries that the flags leave untouched come first, then the flags' entries.
    EXPECT_EQ(typed(merged), (std::vector<std::string>{"dk 59", "se +2"}));

    // A keep takes the file's value out entirely; a group and a country inside it both stay.
    std::vector<PriceOverride> kept;
    (void)test::consoleError([&] {
        kept = flags({"eu=-5%"}, {"se"}).merged(repo.path(), "pro", false, nullptr, false, PriceLanding{}, std::nullopt, ToError{});
    });
    EXPECT_EQ(typed(kept), (std::vector<std::string>{"dk 59", "eu -5%", "se keep"}));
}

TEST(PriceExceptionsMerge, ADerivedPriceLeavesOutTheFilesRelativeEntries) {
    TempDir repo;
    repo.write("metadata/pricing.json", R"({"yearly": {"se": "-10%", "dk": 59, "no": -2, "fr": "keep"}})");
    std::vector<PriceOverride> merged;
    const std::string said = test::consoleError([&] {
        // The second-to-last argument names a derived source. The file's steps and percentages are
        // then dropped and reported on their own line, ahead of the usual "From" line.
        merged = flags({}).merged(repo.path(), "yearly", false, nullptr, false, PriceLanding{}, std::string("pro_yearly"), ToError{});
    });
    EXPECT_EQ(said,
              "Left out of metadata/pricing.json: NO -2, SE -10%, which are off Apple's match; the prices are derived "
              "from pro_yearly.\n"
              "From metadata/pricing.json: DK 59, FR keep.\n");
    EXPECT_EQ(typed(merged), (std::vector<std::string>{"dk 59", "fr keep"}));
}

TEST(PriceExceptionsMerge, TenFileEntriesNameEightAndNothingSaysNothing) {
    TempDir repo;
    repo.write("metadata/pricing.json",
               R"({"app": {"at": 1, "be": 2, "ch": 3, "de": 4, "dk": 5, "es": 6, "fi": 7, "fr": 8, "it": 9, "nl": 10}})");
    const std::string said = test::consoleError(
        [&] { (void)flags({}).merged(repo.path(), "app", false, nullptr, false, PriceLanding{}, std::nullopt, ToError{}); });
    // Only the first eight file entries are named; the rest are counted.
    EXPECT_EQ(said, "From metadata/pricing.json: AT 1, BE 2, CH 3, DE 4, DK 5, ES 6, FI 7, FR 8 and 2 more.\n");

    TempDir empty;
    // merged starts non-empty, so the check shows it is replaced by an empty list, with nothing
    // printed, when there is neither a file nor flags.
    std::vector<PriceOverride> merged{PriceOverride{}};
    EXPECT_EQ(test::consoleError([&] {
                  merged = flags({}).merged(empty.path(), "app", false, nullptr, false, PriceLanding{}, std::nullopt, ToError{});
              }),
              "");
    EXPECT_TRUE(merged.empty());
}

TEST(PriceExceptionsMerge, TheLandingReachesPercentagesAndStepsOnly) {
    TempDir empty;
    // The entries come in the order se, dk, no, fr.
    const auto merged = flags({"se=-10%,dk=+2,no=59"}, {"fr"})
                            .merged(empty.path(), "app", false, nullptr, false, PriceLanding{"at-most", Decimal::fromInt(5), "99"},
                                    std::nullopt, ToError{});
    ASSERT_EQ(merged.size(), 4u);
    // The percentage gets the full landing.
    EXPECT_EQ(merged[0].round, "at-most");
    EXPECT_EQ(merged[0].nice, Decimal::fromInt(5));
    EXPECT_EQ(merged[0].ending, "99");
    // The step entry gets nice and ending but no round.
    EXPECT_EQ(merged[1].round, std::nullopt);
    EXPECT_EQ(merged[1].nice, Decimal::fromInt(5));
    EXPECT_EQ(merged[1].ending, "99");
    // The plain price and the keep get no landing at all.
    for (std::size_t i : {2u, 3u}) {
        EXPECT_EQ(merged[i].round, std::nullopt);
        EXPECT_EQ(merged[i].nice, std::nullopt);
        EXPECT_EQ(merged[i].ending, std::nullopt);
    }
    const auto closest = flags({"dk=+2"}).merged(empty.path(), "app", false, nullptr, false, PriceLanding{"closest", std::nullopt, std::nullopt},
                                                 std::nullopt, ToError{});
    // A landing that holds only round leaves a step entry exactly as parsed, because round does
    // not reach steps.
    EXPECT_EQ(closest.at(0), *PriceOverride::parse("dk=+2"));
}

TEST(PriceExceptionsMerge, AFileThatDoesntReadFailsBeforeAnythingIsSaid) {
    TempDir repo;
    // A boolean is not a valid entry, so merged throws. The empty capture shows the throw happens
    // before any line is written.
    repo.write("metadata/pricing.json", R"({"app": {"se": true}})");
    std::string said = test::consoleError([&] {
        EXPECT_THROW((void)flags({"dk=5"}).merged(repo.path(), "app", false, nullptr, false, PriceLanding{}, std::nullopt, ToError{}),
                     CLIError);
    });
    EXPECT_EQ(said, "");
}

TEST(PriceExceptionsMerge, IntroductoryOffersReadTheirOwnEntry) {
    TempDir repo;
    repo.write("metadata/pricing.json", R"({"pro": {"dk": 59}, "intro-offers": {"pro": {"se": "keep"}}})");
    std::vector<PriceOverride> merged;
    const std::string said = test::consoleError(
        [&] { merged = flags({}).merged(repo.path(), "pro", true, nullptr, false, PriceLanding{}, std::nullopt, ToError{}); });
    EXPECT_EQ(said, "From metadata/pricing.json: SE keep.\n");
    EXPECT_EQ(typed(merged), (std::vector<std::string>{"se keep"}));
}

TEST(PriceExceptionsMerge, DaroroTakesItsStorefrontsFromTheFileAndTheFlagsWinOverBoth) {
    TempDir repo;
    repo.write("metadata/pricing.json", R"({"pro": {"se": 49, "dk": 59}})");
    // A storefront with multiplier 0.7 becomes se -30%. One marked "why": "kept" becomes us keep.
    const auto daroro = DaroroAnswer::decode(Json::parse(R"({"settings": {}, "storefronts": [
        {"storefront": "SE", "multiplier": 0.7}, {"storefront": "us", "multiplier": 1.0, "why": "kept"}]})"));
    std::vector<PriceOverride> merged;
    const std::string said = test::consoleError([&] {
        merged = flags({"dk=+1"}).merged(repo.path(), "pro", false, &daroro, true, PriceLanding{}, std::nullopt, ToError{});
    });
    // The file's se 49 is neither used nor reported, because the DaroroAnswer gives se.
    EXPECT_EQ(said, "From metadata/pricing.json: DK 59.\n"
                    "From Daroro, by the morvu Global Price Index: 1 storefront's own prices, 1 under Apple's match; "
                    "US held at its price now.\n");
    // The DaroroAnswer entries come first. The flag dk=+1 replaces the file's dk 59 and comes
    // last.
    EXPECT_EQ(typed(merged), (std::vector<std::string>{"se -30%", "us keep", "dk +1"}));

    // Without a price, nothing is held.
    (void)test::consoleError([&] {
        merged = flags({}).merged(repo.path(), "pro", false, &daroro, false, PriceLanding{}, std::nullopt, ToError{});
    });
    // With the fifth argument false, the kept us entry is dropped.
    EXPECT_EQ(typed(merged), (std::vector<std::string>{"dk 59", "se -30%"}));
}

} // namespace morvu::PriceExceptionsTests
