/*
 * Checks two things: that PriceChangeBody encodes only the fields that were set, with decimals
 * written as exact JSON numbers, and that PriceChangeText builds the right sentences for a change.
 * The helpers dec and entry unwrap their parse results with value(), so a malformed literal throws
 * instead of passing quietly. facts builds the PriceChangeFacts that each text test then adjusts.
 * Every date is judged against the fixed moment now.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Prices/PriceChange.h"
#include "MorvuCLI/Prices/PriceChangeText.h"
#include "support/Moments.h"

namespace morvu::PriceChangeTests {

using test::at;

// The text functions take this moment as their reference, so start days in 2026 print as "Mar 1",
// with no year.
const Clock::Moment now = at("2026-02-15T12:00:00Z");

Decimal dec(const char* text) { return Decimal::parse(text).value(); }
PriceOverride entry(const char* typed) { return PriceOverride::parse(typed).value(); }

TEST(PriceChangeBody, SendsOnlyWhatWasGivenWithExactNumbers) {
    PriceChangeBody plain;
    plain.price = dec("4.99");
    plain.startDate = "2026-02-17";
    // With a price, existingToo(false) and an empty overridesFrom, neither preserveCurrent nor
    // overrides appears in the output.
    plain.existingToo(false);
    plain.overridesFrom({});
    EXPECT_EQ(JsonText::body(plain.encode()), R"({"price":4.99,"startDate":"2026-02-17"})");

    PriceChangeBody full;
    full.territory = "SWE";
    full.startDate = "2026-03-01";
    full.endDate = "2026-12-26";
    // existingToo(true) is written as preserveCurrent:false, the opposite sense of the word.
    full.existingToo(true);
    // Each kind of override goes to its own key, in the order given: a plain number to price, +2
    // to steps, -10% to percent, and PriceOverride::kept to keep:true.
    full.overridesFrom({entry("se=59"), entry("dk=+2"), entry("eu=-10%"), *PriceOverride::kept("fr")});
    EXPECT_EQ(JsonText::body(full.encode()),
              R"({"territory":"SWE","startDate":"2026-03-01","endDate":"2026-12-26","preserveCurrent":false,)"
              R"("overrides":[{"country":"se","price":59},{"country":"dk","steps":2},)"
              R"({"country":"eu","percent":-10},{"country":"fr","keep":true}]})");

    PriceChangeBody derived;
    derived.startDate = "2026-03-01";
    // An empty PriceLanding adds no round, nice or ending keys to derived.
    derived.derived = PriceChangeDerived("monthly", dec("7.5"), PriceLanding{});
    EXPECT_EQ(JsonText::body(derived.encode()),
              R"({"startDate":"2026-03-01","derived":{"from":"monthly","multiplier":7.5}})");
    // With a landing, its three parts follow multiplier: nice 5 is written as a number, while the
    // ending stays the string "00".
    derived.derived = PriceChangeDerived("monthly", dec("7.5"), PriceLanding{"closest", Decimal::fromInt(5), "00"});
    EXPECT_EQ(JsonText::body(derived.encode()["derived"]),
              R"({"from":"monthly","multiplier":7.5,"round":"closest","nice":5,"ending":"00"})");

    // Both values carry more digits than a double holds, so the output only matches if the
    // decimals are written from their exact digits.
    PriceChangeBody exact;
    exact.price = dec("123456789012345.99");
    exact.startDate = "2026-03-01";
    exact.derived = PriceChangeDerived("monthly", dec("7.123456789012345678901234567"), PriceLanding{});
    EXPECT_EQ(JsonText::body(exact.encode()), R"({"price":123456789012345.99,"startDate":"2026-03-01",)"
                                              R"("derived":{"from":"monthly","multiplier":7.123456789012345678901234567}})")
        << "every digit, as numbers";
}

// Gives facts that start on Mar 1 for the given road. Any road other than app gets the label
// "Pro", which the sentences use as the product's name, while the app road is called "The app".
PriceChangeFacts facts(PriceRoad road = PriceRoad::app) {
    PriceChangeFacts out;
    out.road = road;
    if (road != PriceRoad::app) out.label = "Pro";
    out.startDay = "2026-03-01";
    return out;
}

TEST(PriceChangeText, CountriesAreNamedUpToFiveThenCounted) {
    std::vector<PriceOverride> five{entry("se=1"), entry("de=1"), entry("fr=1"), entry("it=1"), entry("es=1")};
    // Up to five countries are joined with commas and a final "and". A sixth entry turns the list
    // into a count. Two-letter codes are upper-cased, while eu and SWE keep their typed case.
    EXPECT_EQ(PriceChangeText::countries(five), "SE, DE, FR, IT and ES");
    five.push_back(entry("eu=-5%"));
    EXPECT_EQ(PriceChangeText::countries(five), "6 countries");
    EXPECT_EQ(PriceChangeText::countries({entry("eu=-5%"), entry("SWE=2")}), "eu and SWE");
}

TEST(PriceChangeText, ThePriceLineOfEachKindOfChange) {
    auto free = facts();
    free.price = dec("0");
    // "us" and "USA" both print as "the US", while a code such as SWE is shown as typed.
    for (const char* country : {"us", "USA"}) {
        free.territory = country;
        EXPECT_EQ(PriceChangeText::priceLine(free, std::nullopt, now),
                  "The app is free in the US from Mar 1, Apple's match everywhere else.");
    }
    free.territory = "SWE";
    EXPECT_EQ(PriceChangeText::priceLine(free, std::nullopt, now),
              "The app is free in SWE from Mar 1, Apple's match everywhere else.");

    auto sale = facts();
    sale.price = dec("2.99");
    sale.endDay = "2026-03-08";
    // With no JobDetails and no territory, the price is shown in dollars and the place as the US;
    // endDay adds "to Mar 8".
    EXPECT_EQ(PriceChangeText::priceLine(sale, std::nullopt, now),
              "The app costs $2.99 in the US from Mar 1 to Mar 8, Apple's match everywhere else.");
    // Overrides are named between the dates and "Apple's match everywhere else".
    sale.overrides = {entry("se=29"), entry("eu=-10%")};
    EXPECT_EQ(PriceChangeText::priceLine(sale, std::nullopt, now),
              "The app costs $2.99 in the US from Mar 1 to Mar 8, SE and eu overridden, Apple's match everywhere else.");
    JobDetails euros;
    euros.currency = "EUR";
    sale.territory = "de";
    sale.overrides.clear();
    // JobDetails' currency picks the symbol, and the two-letter territory "de" is upper-cased.
    EXPECT_EQ(PriceChangeText::priceLine(sale, euros, now),
              "The app costs \u20AC2.99 in DE from Mar 1 to Mar 8, Apple's match everywhere else.");

    auto derived = facts(PriceRoad::subscription);
    derived.derived = PriceChangeDerived("pro_monthly", dec("7.5"), PriceLanding{});
    derived.overrides = {entry("se=599")};
    // A derived price names its multiplier and source product, and the overridden countries are
    // said to have prices "of their own".
    EXPECT_EQ(PriceChangeText::priceLine(derived, std::nullopt, now),
              "Pro costs 7.5 times pro_monthly's price in each country from Mar 1, SE of their own.");

    auto only = facts(PriceRoad::inAppPurchase);
    only.overrides = {entry("se=-10%"), entry("dk=keep")};
    // With only overrides, and neither a price nor a derived price, done names the countries
    // rather than an amount.
    EXPECT_EQ(PriceChangeText::done(only, std::nullopt, now), "\u2713 Pro's price in SE and DK from Mar 1.");
}

TEST(PriceChangeText, SummariesAndDoneLinesByRoad) {
    auto sub = facts(PriceRoad::subscription);
    sub.overrides = {entry("se=-10%")};
    // A percentage override with no price adds the matchedFrom line, which names the US for a
    // subscription.
    EXPECT_EQ(PriceChangeText::summary(sub, std::nullopt, true, now),
              "Pro's price in SE from Mar 1.\n"
              "Existing subscribers keep their current price.\n"
              "No price given, so steps and percentages start from Apple's match of the price in the US now.\n");
    sub.existingToo = true;
    JobDetails lower;
    lower.countries = 1;
    // A change line for se with the amounts 59 and 49 makes the existingToo sentence speak of a
    // lower price that Apple gives everyone.
    lower.changes = std::vector<PriceChangeLine>{PriceChangeLine{"se", "59", "49", "SEK", "percent", std::nullopt}};
    EXPECT_EQ(PriceChangeText::summary(sub, lower, false, now),
              "Pro's price in SE from Mar 1.\n"
              "Existing subscribers get the lower price too, as Apple gives everyone a decrease.\n"
              "No price given, so steps and percentages start from Apple's match of the price in the US now.\n");
    sub.overrides = {entry("se=59")};
    // A plain price override gives no matchedFrom line, and existingToo now says subscribers pay
    // the new price.
    EXPECT_EQ(PriceChangeText::summary(sub, std::nullopt, true, now),
              "Pro's price in SE from Mar 1.\nExisting subscribers pay the new price too.\n");
    EXPECT_EQ(PriceChangeText::done(sub, std::nullopt, now), "\u2713 morvu sets it as your key's hour allows.");
    // With JobDetails counting one country, done names "1 country".
    EXPECT_EQ(PriceChangeText::done(sub, lower, now), "\u2713 morvu sets it in 1 country as your key's hour allows.");

    auto app = facts();
    app.overrides = {entry("se=+2")};
    // For the app road, a true third argument leaves out the price line, so only the matchedFrom
    // line is left, with no trailing newline. The subscription summaries above keep their price
    // line either way.
    EXPECT_EQ(PriceChangeText::summary(app, std::nullopt, true, now),
              "No price given, so steps and percentages start from Apple's match of the price in its base country now.");
    EXPECT_EQ(PriceChangeText::summary(app, std::nullopt, false, now),
              "The app's price in SE from Mar 1.\n"
              "No price given, so steps and percentages start from Apple's match of the price in its base country now.\n");
    app.price = dec("1");
    // A price with no relative overrides leaves nothing for the app summary to say, so it returns
    // nullopt.
    EXPECT_EQ(PriceChangeText::summary(app, std::nullopt, true, now), std::nullopt);

    // jobHint puts the job id into both the status and the undo commands.
    EXPECT_EQ(PriceChangeText::jobHint("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
              "Next: morvu prices status 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n"
              "Undo: morvu prices undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427, until it starts");
}

} // namespace morvu::PriceChangeTests
