/*
 * Checks SetPriceLine::refusal, which validates one set-price command line against a fixed now and
 * returns the message for its first fault, or nullopt when the line passes. Each case starts from
 * a default line, sets only the fields it concerns through with(), and names the expected message.
 * Cases with several faults record which check comes first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Prices/SetPriceChecks.h"
#include "support/Moments.h"

namespace morvu::SetPriceChecksTests {

using test::at;

// 04:00 UTC: soonest is 2026-12-14.
const Clock::Moment now = at("2026-12-13T04:00:00Z");

// Only the fields a case sets differ from a default SetPriceLine.
SetPriceLine with(const std::function<void(SetPriceLine&)>& set) {
    SetPriceLine line;
    set(line);
    return line;
}

// Shared first sentence for group codes; each case appends its own advice.
const std::string group = "--country is one country, whose price Apple matches everywhere else: never eu, eur or "
                          "one of Apple's regions.";

TEST(SetPriceChecks, RefusesTheFirstFaultInOrder) {
    struct Case {
        const char* name;
        SetPriceLine line;
        std::optional<std::string> refusal;
    };
    const std::string price = "The price is a number with a point for its cents: 4.99, or 0.";
    const std::string until = "--until is a date after --from, as 2026-12-26.";
    const std::string productId =
        "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro.";
    const std::string together = "--derived-from and --multiplier go together.";
    const std::string subscription = "--existing-too and --wait are a subscription's: name it with --product.";
    const auto multiplier = Decimal::parse("7.5");
    // Worked checks. A price of "x" with an impossible from date gets the price message, so price
    // is checked before from. until must be strictly after from, and with no from it must be after
    // the soonest day: "soonest" and the soonest day itself fail, while the next day passes.
    // derivedFrom is compared with product case-sensitively, so "Pro" against "pro" passes. US may
    // be given as "US" or "usa" for Daroro. wait alone fails before daroroOptions is looked at.
    const std::vector<Case> cases{
        {"free", with([](auto& l) { l.price = "0"; }), std::nullopt},
        {"cents", with([](auto& l) { l.price = "4.99"; }), std::nullopt},
        {"three places", with([](auto& l) { l.price = "4.999"; }), price},
        {"comma", with([](auto& l) { l.price = "4,99"; }), price},
        {"price before from", with([](auto& l) { l.price = "x"; l.from = "2026-02-30"; }), price},
        {"eu", with([](auto& l) { l.country = "eu"; }),
         group + " Its countries take --override, as eu=-10%, or --keep eu."},
        {"EUR", with([](auto& l) { l.country = "EUR"; }),
         group + " For one price in every euro country: --country de --override eur=4.99."},
        {"sweden", with([](auto& l) { l.country = "sweden"; }),
         "--country is a storefront (se) or Apple's territory (SWE)."},
        {"SE", with([](auto& l) { l.country = "SE"; }), std::nullopt},
        {"swe", with([](auto& l) { l.country = "swe"; }), std::nullopt},
        {"no such day", with([](auto& l) { l.from = "2026-02-30"; }), "--from is a date, as 2026-11-02, or soonest."},
        {"tomorrow", with([](auto& l) { l.from = "tomorrow"; }), std::nullopt},
        {"until the same day", with([](auto& l) { l.from = "2026-12-20"; l.until = "2026-12-20"; }), until},
        {"until before", with([](auto& l) { l.from = "2026-12-20"; l.until = "2026-12-19"; }), until},
        {"until soonest", with([](auto& l) { l.until = "soonest"; }), until},
        {"until soonest's day", with([](auto& l) { l.until = "2026-12-14"; }), until},
        {"until after soonest", with([](auto& l) { l.until = "2026-12-15"; }), std::nullopt},
        {"until tomorrow after a past from", with([](auto& l) { l.from = "2026-12-01"; l.until = "tomorrow"; }),
         std::nullopt},
        {"product", with([](auto& l) { l.product = "com.x/pro"; }), productId},
        {"derived alone", with([](auto& l) { l.product = "yearly"; l.derivedFrom = "monthly"; }), together},
        {"multiplier alone", with([&](auto& l) { l.product = "yearly"; l.multiplier = multiplier; }), together},
        {"derived without product", with([&](auto& l) { l.derivedFrom = "monthly"; l.multiplier = multiplier; }),
         "--derived-from is a subscription's: name the one it sets with --product."},
        {"derived id", with([&](auto& l) { l.product = "y"; l.derivedFrom = "m m"; l.multiplier = multiplier; }),
         productId},
        {"own", with([&](auto& l) { l.product = "pro"; l.derivedFrom = "pro"; l.multiplier = multiplier; }),
         "A subscription's prices can't be derived from its own."},
        {"own in other case", with([&](auto& l) { l.product = "pro"; l.derivedFrom = "Pro"; l.multiplier = multiplier; }),
         std::nullopt},
        {"derived with a price",
         with([&](auto& l) {
             // Both a price and a country are set, and the price message wins, so for derived
             // lines the price is checked before the country.
             l.product = "y"; l.derivedFrom = "m"; l.multiplier = multiplier; l.price = "1"; l.country = "se";
         }),
         "--derived-from takes the place of a price: leave the price out."},
        {"derived with a country",
         with([&](auto& l) { l.product = "y"; l.derivedFrom = "m"; l.multiplier = multiplier; l.country = "se"; }),
         "--derived-from goes without --country, --until and --parity."},
        {"derived with until",
         with([&](auto& l) { l.product = "y"; l.derivedFrom = "m"; l.multiplier = multiplier; l.until = "2027-01-01"; }),
         "--derived-from goes without --country, --until and --parity."},
        {"wait for the app", with([](auto& l) { l.wait = true; }), subscription},
        {"existing too for the app", with([](auto& l) { l.existingToo = true; }), subscription},
        {"wait for a product", with([](auto& l) { l.wait = true; l.product = "pro"; }), std::nullopt},
        {"derived with Daroro",
         with([&](auto& l) { l.product = "y"; l.derivedFrom = "m"; l.multiplier = multiplier; l.daroro = true; }),
         "--derived-from goes without --country, --until and --parity."},
        {"Daroro for the app", with([](auto& l) { l.daroro = true; }),
         "--parity is a subscription's: name it with --product."},
        {"Daroro in the US", with([](auto& l) { l.daroro = true; l.product = "pro"; l.country = "US"; }), std::nullopt},
        {"Daroro in the USA", with([](auto& l) { l.daroro = true; l.product = "pro"; l.country = "usa"; }),
         std::nullopt},
        {"Daroro in Sweden", with([](auto& l) { l.daroro = true; l.product = "pro"; l.country = "se"; }),
         "Daroro's shares are of Apple's match of the US price, so --parity goes without --country, or with "
         "--country us."},
        {"Daroro's options with Daroro", with([](auto& l) { l.daroro = true; l.product = "pro"; l.daroroOptions = true; }),
         std::nullopt},
        {"Daroro's options alone", with([](auto& l) { l.product = "pro"; l.daroroOptions = true; }),
         "--index, --strength, --floor, --cap, --tolerance, --exact, --only and --countries go with --parity."},
        {"wait before Daroro's options", with([](auto& l) { l.wait = true; l.daroroOptions = true; }), subscription},
    };
    // Every case runs against the same now, and its name labels any failure.
    for (const auto& c : cases) EXPECT_EQ(c.line.refusal(now), c.refusal) << c.name;
}

} // namespace morvu::SetPriceChecksTests
