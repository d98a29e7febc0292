/*
 * Checks PriceLanding, which holds the round, nice and nice-ending settings. A landing is read
 * either from command-line text or, with PriceLanding::fileKey, from a pricing file's keys, and
 * refusals name whichever source was used. A read landing renders itself as command words, flags,
 * JSON and a query, can lie over a landing taken from the file, and can be carried into a
 * PriceOverride.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Store/PriceLanding.h"

namespace morvu::PriceLandingTests {

namespace {

using Typed = std::optional<std::string>;

// The landing read from the command line, shown as its options, or the rule of its refusal.
std::string read(Typed round, Typed nice, Typed ending) {
    // Refusals are thrown as StoreRefusal. A landing with nothing set prints as empty so that it
    // cannot be mistaken for a refusal.
    try {
        auto landing = PriceLanding::read(round, nice, ending);
        return landing.any() ? landing.words() : "empty";
    } catch (const StoreRefusal& refusal) {
        return "refused: " + refusal.rule;
    }
}

Decimal dec(std::string_view text) { return Decimal::parse(text).value(); }

// Joins the items as name=value pairs with &, in the order the query holds them. An item without a
// value gives name=.
std::string queryText(const Query& query) {
    std::string out;
    for (const auto& item : query) out += (out.empty() ? "" : "&") + item.name + "=" + item.value.value_or("");
    return out;
}

} // namespace

TEST(PriceLanding, ReadsTheCommandLinesSettings) {
    const std::string window = "refused: --nice-within is a percentage from 1% to 15%";
    struct Case {
        Typed round, nice, ending;
        std::string out;
    };
    // Expected: round matches in any letter case but is not trimmed. The nice window is trimmed
    // and takes an optional percent sign right after the number, so " 3% " passes and "3 %" does
    // not. It must lie from 1 to 15, and 5 is shown as the bare --nice. An ending needs a window
    // and is 99 or 00.
    for (const auto& c : std::vector<Case>{
             {"CLOSEST", {}, {}, "--round closest"},
             {"up", {}, {}, "refused: --round is at-least, at-most or closest"},
             {" closest", {}, {}, "refused: --round is at-least, at-most or closest"},
             {{}, "3", {}, "--nice-within 3%"},
             {{}, "2.5%", {}, "--nice-within 2.5%"},
             {{}, " 3% ", {}, "--nice-within 3%"},
             {{}, "15", {}, "--nice-within 15%"},
             {{}, "1", {}, "--nice-within 1%"},
             {{}, "5.0", {}, "--nice"},
             {{}, "0.5", {}, window},
             {{}, "16%", {}, window},
             {{}, "15.01", {}, window},
             {{}, "3 %", {}, window},
             {{}, "ten", {}, window},
             {{}, "", {}, window},
             {{}, "-3", {}, window},
             {{}, "1e1", {}, window},
             {{}, "100000000000000000000000000000000000000", {}, window},
             {{}, {}, "99", "refused: --nice-ending goes with --nice"},
             {{}, "3", "95", "refused: --nice-ending is 99 or 00"},
             {{}, {}, "95", "refused: --nice-ending is 99 or 00"},
             {{}, "3", " 99", "refused: --nice-ending is 99 or 00"},
             {{}, "3", "99", "--nice-within 3% --nice-ending 99"},
             {"at-least", "5", "00", "--round at-least --nice --nice-ending 00"},
             {"up", "0", "95", "refused: --round is at-least, at-most or closest"}, // the first failure decides
             {{}, {}, {}, "empty"},
         }) {
        EXPECT_EQ(read(c.round, c.nice, c.ending), c.out)
            << c.round.value_or("-") << " " << c.nice.value_or("-") << " " << c.ending.value_or("-");
    }
}

TEST(PriceLanding, RefusalsNameThePricingFilesKeys) {
    auto refusal = [](Typed round, Typed nice, Typed ending) {
        try {
            // fileKey switches the refusals to the file's key names, without leading dashes.
            PriceLanding::read(round, nice, ending, PriceLanding::fileKey);
            return std::string("read");
        } catch (const StoreRefusal& r) {
            return r.rule;
        }
    };
    EXPECT_EQ(refusal("up", {}, {}), "round is at-least, at-most or closest");
    EXPECT_EQ(refusal({}, "20", {}), "nice is a percentage from 1% to 15%");
    EXPECT_EQ(refusal({}, {}, "99"), "ending goes with nice");
    EXPECT_EQ(refusal({}, "2", "9"), "ending is 99 or 00");
}

TEST(PriceLanding, WritesItselfForEachPlace) {
    PriceLanding full{"at-least", dec("5"), "99"};
    EXPECT_EQ(full.words(), "--round at-least --nice --nice-ending 99");
    EXPECT_EQ(full.flags(), " --round at-least --nice --nice-ending 99");
    // The JSON writes a window of 5 as nice true and other windows as a percent string. The query
    // gives the window as a fraction, so 5 becomes 0.05 and 2.5 becomes 0.025.
    EXPECT_EQ(JsonText::compact(full.json()), R"({"ending":"99","nice":true,"round":"at-least"})");
    EXPECT_EQ(queryText(full.query()), "round=at-least&nice=0.05&ending=99");

    PriceLanding three{std::nullopt, dec("3"), std::nullopt};
    EXPECT_EQ(three.words(), "--nice-within 3%");
    EXPECT_EQ(JsonText::compact(three.json()), R"({"nice":"3%"})");
    EXPECT_EQ(queryText(three.query()), "nice=0.03");
    EXPECT_EQ(queryText(PriceLanding{std::nullopt, dec("2.5"), std::nullopt}.query()), "nice=0.025");
    EXPECT_EQ(queryText(PriceLanding{std::nullopt, dec("15"), std::nullopt}.query()), "nice=0.15");

    PriceLanding empty;
    // An empty landing writes nothing in every form, and any() is true once a single setting is
    // set.
    EXPECT_EQ(empty.words(), "");
    EXPECT_EQ(empty.flags(), "");
    EXPECT_EQ(JsonText::compact(empty.json()), "{}");
    EXPECT_TRUE(empty.query().empty());
    EXPECT_FALSE(empty.any());
    EXPECT_TRUE((PriceLanding{"closest", std::nullopt, std::nullopt}.any()));
}

TEST(PriceLanding, TypedSettingsLieOverTheFilesOnes) {
    PriceLanding typed{"closest", std::nullopt, std::nullopt};
    PriceLanding file{"at-most", dec("5"), std::nullopt};
    // A typed setting wins and a missing one is filled from the file, so closest replaces at-most
    // while the file's window of 5 is kept.
    EXPECT_EQ(typed.over(file), (PriceLanding{"closest", dec("5"), std::nullopt}));
    EXPECT_EQ(typed.over(std::nullopt), typed);
    EXPECT_EQ(PriceLanding{}.over(file), file);
}

TEST(PriceLanding, CarriesItselfIntoOverrides) {
    PriceLanding landing{"at-most", dec("5"), "99"};
    // Percentage overrides take all three settings, and steps take the window and ending but no
    // round. Exact prices and keep come back unchanged.
    auto percent = landing.apply(PriceOverride::read("se=-10%"));
    EXPECT_EQ(JsonText::body(percent.encode()),
              R"({"country":"se","percent":-10,"round":"at-most","nice":5,"ending":"99"})");
    auto steps = landing.apply(PriceOverride::read("se=+2"));
    EXPECT_EQ(JsonText::body(steps.encode()), R"({"country":"se","steps":2,"nice":5,"ending":"99"})");
    EXPECT_EQ(landing.apply(PriceOverride::read("se=59")), PriceOverride::read("se=59"));
    EXPECT_EQ(landing.apply(PriceOverride::read("se=keep")), PriceOverride::read("se=keep"));

    // A landing's empty round and ending replace an override's own; without a window the
    // override keeps its nice and ending.
    PriceOverride own = PriceOverride::read("se=-10%");
    own.round = "closest";
    own.nice = dec("3");
    own.ending = "00";
    // A landing with a window replaces the override's round and ending too, and clears them when
    // it has none. A landing without a window sets only its round and leaves the override's window
    // and ending as they were.
    PriceOverride niceOnly = PriceLanding{std::nullopt, dec("4"), std::nullopt}.apply(own);
    EXPECT_FALSE(niceOnly.round);
    EXPECT_EQ(niceOnly.nice, dec("4"));
    EXPECT_FALSE(niceOnly.ending);
    PriceOverride roundOnly = PriceLanding{"at-least", std::nullopt, std::nullopt}.apply(own);
    EXPECT_EQ(roundOnly.round, "at-least");
    EXPECT_EQ(roundOnly.nice, dec("3"));
    EXPECT_EQ(roundOnly.ending, "00");
}

} // namespace morvu::PriceLandingTests
