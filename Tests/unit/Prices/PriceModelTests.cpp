/*
 * Tests the PriceTiers model: decoding a tier list with exact decimals, finding today's tier, and
 * listing a window of tiers around it. range gives low and high bounds, either as given or worked
 * out from today's price, and shown lists the tiers inside them, or every tier when its last
 * argument is true. With no tier marked current, there is no window. A free product lists from
 * zero up to the firstWhenFree-th tier.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Prices/Prices.h"
#include "support/Decoding.h"

namespace PriceModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

} // namespace

namespace {

Decimal dec(std::string_view text) { return Decimal::parse(text).value(); }


// A tiers answer with the given prices; `now` marks today's price by its position.
PriceTiers tiersOf(std::vector<std::string> prices, std::optional<std::size_t> now) {
    Json tiers = Json::array();
    for (std::size_t i = 0; i < prices.size(); ++i) {
        Json t = {{"price", Json::parse(prices[i])}};
        if (now && *now == i) t["current"] = true;
        tiers.push_back(t);
    }
    return decodeValue<PriceTiers>(Json{{"country", "us"}, {"tiers", tiers}});
}

std::vector<std::string> priceTexts(const std::vector<PriceTier>& tiers) {
    std::vector<std::string> out;
    for (const auto& t : tiers) out.push_back(t.price.text());
    return out;
}

// `count` prices from 0 up, `cents` apart.
std::vector<std::string> steps(int count, int cents) {
    std::vector<std::string> out;
    // Builds each price as an exponent of -2 so it stays exact: for i=3 and cents=50 it parses
    // 150e-2, which is 1.5.
    for (int i = 0; i < count; ++i) out.push_back(Decimal::parse(std::to_string(i * cents) + "e-2")->text());
    return out;
}

} // namespace

TEST(PriceTierModels, ReadsATierListExactly) {
    // price and proceeds may be numbers or strings, nice null reads as false, and a tier with no
    // proceeds leaves it empty.
    auto list = read<PriceTiers>(R"({"product": "pro.monthly", "country": "se", "currency": "SEK", "commission": 15,
        "tiers": [{"price": 0}, {"price": 2.495, "proceeds": "1.7465", "nice": null},
                  {"price": 59, "proceeds": 41.3, "nice": true, "current": true}]})");
    EXPECT_EQ(list.commission, 15);
    EXPECT_EQ(list.tiers[1].price, dec("2.495"));
    EXPECT_EQ(list.tiers[1].proceeds, dec("1.7465"));
    EXPECT_FALSE(list.tiers[1].nice);
    EXPECT_FALSE(list.tiers[0].proceeds);
    ASSERT_NE(list.current(), nullptr);
    EXPECT_EQ(list.current()->price, dec("59"));

    // Refused in turn: a missing country, missing tiers, a non-numeric or boolean price, a tier
    // without a price, a non-boolean current, and a fractional commission.
    expectRefused<PriceTiers>(R"({"tiers": []})");
    expectRefused<PriceTiers>(R"({"country": "se"})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"price": "cheap"}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"price": true}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"proceeds": 1}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"price": 1, "current": 1}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [], "commission": 15.5})");
}

TEST(PriceTierModels, TodaysPriceIsTheFirstFlaggedTier) {
    auto two = read<PriceTiers>(R"({"country": "us", "tiers": [{"price": 1}, {"price": 2, "current": true},
                                    {"price": 3, "current": true}]})");
    // With two tiers flagged, the first one wins.
    EXPECT_EQ(two.current()->price, dec("2"));
    EXPECT_EQ(tiersOf({"1", "2"}, std::nullopt).current(), nullptr);
}

TEST(PriceTierModels, ListsHalfToDoubleTodaysPrice) {
    auto tiers = tiersOf({"0", "0.99", "2.49", "2.5", "4.99", "9.98", "9.99", "19.99"}, 4);
    auto window = tiers.range(std::nullopt, std::nullopt);
    // Today's price is 4.99, so low is half of it (2.495) and high is double (9.98). Both bounds
    // are inclusive, so 2.49 and 9.99 fall outside.
    EXPECT_EQ(window.low, dec("2.495"));
    EXPECT_EQ(window.high, dec("9.98"));
    EXPECT_EQ(priceTexts(tiers.shown(std::nullopt, std::nullopt, false)),
              (std::vector<std::string>{"2.5", "4.99", "9.98"}));
    // A true last argument lists all eight tiers, whatever the window.
    EXPECT_EQ(tiers.shown(std::nullopt, std::nullopt, true).size(), 8u);
}

TEST(PriceTierModels, TakesTheGivenBoundsAsTheyAre) {
    auto tiers = tiersOf({"0", "0.99", "1", "4.99", "9.99"}, 3);
    // A given low leaves high open instead of doubling today's price.
    EXPECT_EQ(tiers.range(dec("1"), std::nullopt), (PriceTiers::Window{dec("1"), std::nullopt}));
    EXPECT_EQ(priceTexts(tiers.shown(dec("1"), std::nullopt, false)), (std::vector<std::string>{"1", "4.99", "9.99"}));
    EXPECT_EQ(priceTexts(tiers.shown(std::nullopt, dec("0.99"), false)), (std::vector<std::string>{"0", "0.99"}));
    // The bounds are not checked against each other; a low above the high lists nothing.
    EXPECT_EQ(tiers.range(dec("5"), dec("2")), (PriceTiers::Window{dec("5"), dec("2")}));
    EXPECT_TRUE(tiers.shown(dec("5"), dec("2"), false).empty());
}

TEST(PriceTierModels, WithoutAPriceTodayThereIsNoWindow) {
    auto tiers = tiersOf({"0", "0.99", "1.99"}, std::nullopt);
    // With no current tier, both bounds are empty and nothing is listed, unless every tier is
    // asked for.
    EXPECT_EQ(tiers.range(std::nullopt, std::nullopt), PriceTiers::Window{});
    EXPECT_TRUE(tiers.shown(std::nullopt, std::nullopt, false).empty());
    EXPECT_EQ(tiers.shown(std::nullopt, std::nullopt, true).size(), 3u);
}

TEST(PriceTierModels, AFreeProductListsUpToTheThirtiethPoint) {
    auto twelve = tiersOf(steps(12, 100), 0);
    // When today's price is free, low stays open. high is the price of the firstWhenFree-th tier
    // counting from the free one, or of the last tier when there are fewer: 11 here, and 29 × 0.5
    // = 14.5 below.
    EXPECT_EQ(twelve.range(std::nullopt, std::nullopt), (PriceTiers::Window{std::nullopt, dec("11")}));
    EXPECT_EQ(twelve.shown(std::nullopt, std::nullopt, false).size(), 12u);

    auto many = tiersOf(steps(200, 50), 0);
    EXPECT_EQ(many.range(std::nullopt, std::nullopt).high, dec("14.5"));
    auto listed = many.shown(std::nullopt, std::nullopt, false);
    ASSERT_EQ(listed.size(), 30u);
    EXPECT_TRUE(listed.front().price.isZero()) << "the free tier itself is listed";
    EXPECT_EQ(PriceTiers::firstWhenFree, 30);
}

} // namespace PriceModelTests
