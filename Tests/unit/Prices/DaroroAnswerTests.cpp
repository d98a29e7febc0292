/*
 * Checks how a Daroro answer body decodes and what its derived views compute: lenient card lists,
 * strict other parts, connection states, product names, whole-number rounding, per-storefront
 * percentages, change and off-target tests, overrides and the recorded settings. Each test decodes
 * JSON text through the answer helper and then reads accessors, so each expectation depends on
 * decoding succeeding first. Several bodies mix storefront case, duplicates and order on purpose,
 * so that the expectations show how keys are normalised and how results are ordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::DaroroAnswerTests {

// Goes through the same Client::decode path as the program, so a DecodeError thrown there is what
// EXPECT_THROW sees.
DaroroAnswer answer(std::string_view body) { return Client::decode<DaroroAnswer>(body); }

// Lists card kinds in decoded order; value() throws if the card list is absent, which fails the
// calling test.
std::vector<std::string> kinds(const DaroroAnswer& a) {
    std::vector<std::string> out;
    for (const auto& c : a.cards.value()) out.push_back(c.kind);
    return out;
}

TEST(DaroroAnswerDecoding, EmptyNullAndLenientParts) {
    // An empty object gives no storefronts, no card list at all (rather than an empty one), and
    // counts as unworked.
    const auto empty = answer("{}");
    EXPECT_TRUE(empty.storefronts.empty());
    EXPECT_FALSE(empty.cards.has_value());
    EXPECT_TRUE(empty.unworked());

    EXPECT_TRUE(answer(R"({"storefronts":null})").storefronts.empty());
    // A storefront entry without its storefront key fails the whole answer, even though a null
    // storefronts is accepted.
    EXPECT_THROW(answer(R"({"storefronts":[{"price":4.99}]})"), DecodeError);

    // Bad cards are passed over one by one; the rest keep their order.
    const auto mixed = answer(R"({"cards":[{"kind":"drift","since":"2026-03-03"},5,{"storefront":"br"},)"
                              R"({"kind":"raise","rate":"high"},{"kind":"raise"}]})");
    // Of the five cards, the bare number, the card without a kind and the raise whose rate is a
    // string are dropped; the drift and the plain raise keep their places.
    EXPECT_EQ(kinds(mixed), (std::vector<std::string>{"drift", "raise"}));
    EXPECT_EQ(mixed.cards->front().since, "2026-03-03");
    // A cards value that isn't an array decodes to no list, while an empty array is a present list
    // of size zero.
    for (const char* body : {R"({"cards":"none"})", R"({"cards":null})", R"({"cards":{}})"})
        EXPECT_FALSE(answer(body).cards.has_value()) << body;
    EXPECT_EQ(answer(R"({"cards":[]})").cards->size(), 0u);

    // Outside the cards, a wrong type or a missing required key fails the whole answer.
    EXPECT_THROW(answer(R"({"zones":[{"zone":"C"}]})"), DecodeError);
    // Strength must be a JSON number; a percent string is a type error and is not parsed.
    EXPECT_THROW(answer(R"({"settings":{"strength":"60%"}})"), DecodeError);
    // A base with only an amount lacks required keys and fails.
    EXPECT_THROW(answer(R"({"base":{"amount":9.99}})"), DecodeError);
    EXPECT_THROW(answer(R"({"storefronts":[{"storefront":"de","confidence":2.5}]})"), DecodeError);

    const auto base = answer(R"({"base":{"storefront":"us","currency":"USD","amount":2.495}})");
    // The amount compares equal to the decimal parsed from the same text, so the test expects
    // 2.495 as an exact value.
    EXPECT_EQ(base.base->amount, Decimal::parse("2.495"));
}

TEST(DaroroAnswerDecoding, States) {
    const auto zonesNull = answer(R"({"settings":{"zones":null}})");
    // A null zones reads as false and a missing strength stays empty; having settings alone keeps
    // the answer from being unworked.
    EXPECT_FALSE(zonesNull.settings->zones);
    EXPECT_FALSE(zonesNull.settings->strength.has_value());
    EXPECT_FALSE(zonesNull.unworked());

    // nokey with settings is neither unworked nor a missing subscription; only the exact lowercase
    // nosubscription counts.
    const auto both = answer(R"({"connect":"nokey","settings":{}})");
    EXPECT_FALSE(both.unworked());
    EXPECT_FALSE(both.noSubscription());
    EXPECT_TRUE(answer(R"({"connect":"nosubscription"})").noSubscription());
    EXPECT_FALSE(answer(R"({"connect":"NoSubscription"})").noSubscription());
}

TEST(DaroroAnswerDecoding, NameOfAProduct) {
    // With no products, or no product of that ID, name returns the ID it was given.
    EXPECT_EQ(answer("{}").name("pro"), "pro");
    const auto a = answer(R"({"products":[{"productId":"pro"},{"productId":"pro","name":"Pro"},)"
                          R"({"productId":"team","name":"Team"}]})");
    EXPECT_EQ(a.name("pro"), "pro") << "the first product of the ID decides";
    EXPECT_EQ(a.name("team"), "Team");
    EXPECT_EQ(a.name("Team"), "Team");
    EXPECT_EQ(a.name("solo"), "solo");
}

TEST(DaroroRounding, WholeNumbersHalvesAwayFromZeroAndNothingOutOfRange) {
    // (0.8 - 1) * 100 lands a hair off -20 in binary, yet whole gives -20, so it rounds to the
    // nearest integer; (1.005 - 1) * 100 is just under 0.5 and gives 0.
    EXPECT_EQ(Daroro::whole((0.8 - 1) * 100), -20);
    EXPECT_EQ(Daroro::whole((1.005 - 1) * 100), 0);
    // Exact halves go away from zero in both directions: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(Daroro::whole(2.5), 3);
    EXPECT_EQ(Daroro::whole(-2.5), -3);
    // percentOf scales a fraction by 100 before rounding: -0.005 gives about -0.5, which goes to
    // -1, and 0.004 gives 0.4, which goes to 0.
    EXPECT_EQ(Daroro::percentOf(-0.005), -1);
    EXPECT_EQ(Daroro::percentOf(0.004), 0);
    // Infinities, NaN and magnitudes beyond the int64 range (9.3e18 is above about 9.22e18) give
    // no value.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN(), 9.3e18, -9.3e18, 1e300})
        EXPECT_FALSE(Daroro::whole(bad).has_value()) << bad;
    // -2^63 is exactly representable and is the int64 minimum, so the lower bound is inclusive.
    EXPECT_EQ(Daroro::whole(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
}

TEST(DaroroComputations, PercentagesFromMultipliers) {
    struct Case {
        const char* storefront;
        std::optional<std::int64_t> percent;
    };
    const auto a = answer(R"({"settings":{},"storefronts":[
        {"storefront":"de","multiplier":0.8},{"storefront":"fr","multiplier":1.25},
        {"storefront":"it","multiplier":1.004},{"storefront":"es","multiplier":0.995},
        {"storefront":"br","multiplier":0.7,"why":"kept"},{"storefront":"mx"},
        {"storefront":"US","multiplier":0.9},{"storefront":"us","multiplier":0.5},
        {"storefront":"jp","multiplier":1e308},{"storefront":"kr","multiplier":1.005}]})");
    // de 0.8 gives -20 and fr 1.25 gives 25; es 0.995 gives -0.5000… and rounds to -1. it (1.004)
    // and kr (1.005, just under 0.5) round to 0 and are left out. br has a why, mx has no
    // multiplier and jp's multiplier is too large for whole. US is listed before us and its 0.9
    // gives the -10 kept under us.
    const Case cases[] = {{"de", -20}, {"fr", 25}, {"it", std::nullopt}, {"es", -1}, {"br", std::nullopt},
                          {"mx", std::nullopt}, {"us", -10}, {"jp", std::nullopt}, {"kr", std::nullopt}};
    const auto p = a.percentages().value();
    for (const auto& c : cases) {
        auto it = p.find(c.storefront);
        if (!c.percent) EXPECT_EQ(it, p.end()) << c.storefront;
        else if (it == p.end()) ADD_FAILURE() << c.storefront << " missing";
        else EXPECT_EQ(it->second, Decimal::fromInt(*c.percent)) << c.storefront;
    }
    // Only de, fr, es and us remain, so the two us entries collapse into one lowercase key.
    EXPECT_EQ(p.size(), 4u);

    // Kept: no percentage, not covered, a keep entry when a price is set.
    EXPECT_FALSE(a.covered().contains("br"));
    EXPECT_TRUE(a.covered().contains("mx")) << "no multiplier and no why: covered";
    EXPECT_TRUE(a.covered().contains("us"));

    // With connect nokey, percentages are withheld and overrides are empty, even though settings
    // and a multiplier are present.
    EXPECT_FALSE(answer(R"({"connect":"nokey","settings":{},"storefronts":[{"storefront":"de","multiplier":0.8}]})")
                     .percentages());
    EXPECT_TRUE(answer(R"({"connect":"nokey","settings":{},"storefronts":[{"storefront":"de","multiplier":0.8}]})")
                    .overrides(true)
                    .empty());
    // Without settings, percentages are withheld too; with settings and only a multiplier that
    // rounds to zero, the map is present but empty.
    EXPECT_FALSE(answer(R"({"storefronts":[{"storefront":"de","multiplier":0.8}]})").percentages());
    const auto flat = answer(R"({"settings":{},"storefronts":[{"storefront":"de","multiplier":1.003}]})");
    ASSERT_TRUE(flat.percentages().has_value());
    EXPECT_TRUE(flat.percentages()->empty());
}

TEST(DaroroComputations, ChangesMovesAndToMatch) {
    const auto a = answer(R"({"settings":{},"storefronts":[
        {"storefront":"de","price":4.99,"change":-0.005},
        {"storefront":"fr","price":4.99,"change":0.004},
        {"storefront":"it","multiplier":0.8},
        {"storefront":"es","price":4.99,"multiplier":0.8},
        {"storefront":"bo","price":4.99,"change":0.2},
        {"storefront":"ar","price":4.99,"change":0.2},
        {"storefront":"br","price":4.99,"change":0.2,"why":"kept"}]})");
    const auto& s = a.storefronts;
    // changePercent goes through the same rounding as percentOf: -0.005 gives -1 and 0.004 gives
    // 0.
    EXPECT_EQ(s[0].changePercent(), -1);
    EXPECT_EQ(s[1].changePercent(), 0);
    EXPECT_TRUE(s[0].moves());
    EXPECT_FALSE(s[1].moves()) << "0.004 rounds to no change";
    EXPECT_TRUE(s[2].moves()) << "no price today, a percentage";
    EXPECT_FALSE(s[3].moves()) << "a price, no change";
    // toMatch needs a price and a change that rounds to nonzero, so it, which has no price, is
    // left out.
    EXPECT_TRUE(s[0].toMatch());
    EXPECT_FALSE(s[2].toMatch());
    EXPECT_FALSE(s[6].toMatch()) << "kept";
    // fr's change rounds to zero, it and es have no change and br is kept, which leaves de, ar and
    // bo; ar comes before bo even though bo was given first.
    EXPECT_EQ(a.toMatch(), (std::vector<std::string>{"de", "ar", "bo"}));
}

TEST(DaroroComputations, OffTargetAgainstTheTolerance) {
    struct Case {
        const char* storefront;
        std::optional<double> off;
        bool offTarget;
    };
    const auto a = answer(R"({"storefronts":[
        {"storefront":"a1","price":4.99,"target":5.99},
        {"storefront":"a2","price":1.15,"target":1.00},
        {"storefront":"a3","price":4.00,"change":-0.2},
        {"storefront":"a4","price":4.00,"target":0,"change":-0.2},
        {"storefront":"a5","price":4.00,"change":-1},
        {"storefront":"a6","target":5.00},
        {"storefront":"a7","price":4.80,"target":4.00}]})");
    // off is price / target - 1. Without a target, or with a target of 0, a change c gives 1 / (1
    // + c) - 1, so -0.2 gives 0.25. a5's change of -1 would need 1 / 0 and gives nothing, and a6
    // has no price. a2's 0.15 is not over the 0.15 tolerance, while a7's 0.20 is.
    const Case cases[] = {{"a1", 4.99 / 5.99 - 1, true},        {"a2", 1.15 / 1.00 - 1, false},
                          {"a3", 1 / (1 - 0.2) - 1, true},      {"a4", 1 / (1 - 0.2) - 1, true},
                          {"a5", std::nullopt, false},          {"a6", std::nullopt, false},
                          {"a7", 4.80 / 4.00 - 1, true}};
    const auto off = a.offTarget();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(a.storefronts[i].off(), c.off) << c.storefront;
        const bool listed = std::any_of(off.begin(), off.end(),
                                        [&](const DaroroOff& o) { return o.storefront.storefront == c.storefront; });
        EXPECT_EQ(listed, c.offTarget) << c.storefront;
    }
    // a1 is about 16.7% under its target, beyond the default 0.15, so it is listed as off target.
    EXPECT_NEAR(a.storefronts[0].off().value(), -0.167, 0.001);
    EXPECT_DOUBLE_EQ(a.storefronts[2].off().value(), 0.25);
    // With no settings, the default tolerance is 0.15.
    EXPECT_DOUBLE_EQ(a.tolerance(), 0.15);

    // A tolerance of the settings' own, compared as doubles plus a hair.
    const auto loose = answer(R"({"settings":{"tolerance":0.25},"storefronts":[
        {"storefront":"a1","price":4.00,"change":-0.2},{"storefront":"a2","price":5.20,"target":4.00}]})");
    // With a tolerance of 0.25, a1 at 0.25 is on the boundary and isn't listed, while a2 at 0.30
    // is.
    ASSERT_EQ(loose.offTarget().size(), 1u);
    EXPECT_EQ(loose.offTarget().front().storefront.storefront, "a2");
}

TEST(DaroroComputations, OverridesAndRecord) {
    const auto a = answer(R"({"settings":{},"storefronts":[{"storefront":"de","multiplier":0.8},)"
                          R"({"storefront":"BR","multiplier":0.6,"why":"kept"},{"storefront":"at","multiplier":0.9}]})");
    auto said = [](const std::vector<PriceOverride>& list) { return PriceOverride::said(list); };
    // Overrides are listed alphabetically with uppercase codes; the kept BR appears as keep only
    // when overrides gets true.
    EXPECT_EQ(said(a.overrides(true)), "AT -10%, BR keep, DE -20%");
    EXPECT_EQ(said(a.overrides(false)), "AT -10%, DE -20%");

    // With no settings, record fills in the default index, strength, floor, cap and tolerance, and
    // zones true; a null argument adds no only key.
    const auto none = answer("{}").record(std::nullopt);
    EXPECT_EQ(none, (std::map<std::string, JSONValue>{{"index", JSONValue::string("morvu")},
                                                      {"strength", JSONValue::number(0.6)},
                                                      {"floor", JSONValue::number(0.5)},
                                                      {"cap", JSONValue::number(1.25)},
                                                      {"tolerance", JSONValue::number(0.15)},
                                                      {"zones", JSONValue::boolean(true)}}));
    // Without an only in the settings, the argument passed to record fills it in.
    EXPECT_EQ(answer("{}").record("lower").at("only"), JSONValue::string("lower"));
    const auto own = answer(R"({"settings":{"index":"worldbank","strength":0.8,"only":"raise"}})").record("lower");
    EXPECT_EQ(own.at("only"), JSONValue::string("raise")) << "the settings' only goes first";
    EXPECT_EQ(own.at("index"), JSONValue::string("worldbank"));
    EXPECT_EQ(own.at("strength"), JSONValue::number(0.8));
    EXPECT_EQ(own.at("zones"), JSONValue::boolean(false)) << "settings without zones: exact";
}

} // namespace morvu::DaroroAnswerTests
