/*
 * Checks the sentences Format builds for price changes. A price is given with its currency symbol,
 * place and start day; there are sentences for a derived or matched price and for a change across
 * several countries, plus short suffixes for a discount and for matched countries. Dates are read
 * against the fixed moment now.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Prices/PriceText.h"
#include "MorvuCLI/Store/PriceChanges.h"

namespace PricesTextTests {

namespace Format = morvu::Format;
using morvu::Decimal;
using morvu::OwnPrice;

namespace {

const auto now = morvu::IsoDate::parse("2026-02-15T12:00:00Z").value();

Decimal dec(const char* text) { return Decimal::parse(text).value(); }

OwnPrice own(std::string storefront, std::optional<std::string> price, std::optional<std::string> currency, std::string how,
             std::optional<Decimal> by = std::nullopt) {
    return OwnPrice{std::move(storefront), std::move(price), std::move(currency), std::move(how), by};
}

} // namespace

TEST(PricesTextSentences, PriceFromNamesTheAmountThePlaceAndTheDay) {
    struct Case {
        const char* price;
        std::optional<std::string> currency, country;
        std::string text;
    };
    // Zero in any form reads as free. Without a currency, only a US price gets "$". Whole amounts
    // drop their cents ("5.00" gives $5), while 4.90 keeps them. USA, Us and a missing country all
    // become "the US"; other codes are upper-cased.
    const Case cases[] = {
        {"0", std::nullopt, "USA", "Pro is free in the US from Mar 1"},
        {"0.00", "EUR", "de", "Pro is free in DE from Mar 1"},
        {"4.99", std::nullopt, "de", "Pro costs 4.99 in DE from Mar 1"},
        {"4.90", std::nullopt, std::nullopt, "Pro costs $4.90 in the US from Mar 1"},
        {"5.00", std::nullopt, "Us", "Pro costs $5 in the US from Mar 1"},
        {"5.49", "EUR", "fr", "Pro costs €5.49 in FR from Mar 1"},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> currency, country;
        if (c.currency) currency = *c.currency;
        if (c.country) country = *c.country;
        EXPECT_EQ(Format::priceFrom("Pro", dec(c.price), currency, country, "2026-03-01", now), c.text);
    }
    // A day in another year carries its year; a text that is no day comes back as it was.
    EXPECT_EQ(Format::priceFrom("Pro", dec("1"), "USD", "us", "2027-01-02", now), "Pro costs $1 in the US from Jan 2, 2027");
    EXPECT_EQ(Format::priceFrom("Pro", dec("1"), "USD", "us", "soon", now), "Pro costs $1 in the US from soon");
}

TEST(PricesTextSentences, DerivedAndMatchedFrom) {
    // The multiplier 1.50 is shown as 1.5.
    EXPECT_EQ(Format::derived("Family", "Pro", dec("1.50"), "2026-03-01", now),
              "Family costs 1.5 times Pro's price in each country from Mar 1");
    // With true, the named country is used, or the US when there is none. With false, the sentence
    // says "its base country" whatever code is given.
    EXPECT_EQ(Format::matchedFrom("gb", true),
              "No price given, so steps and percentages start from Apple's match of the price in GB now.");
    EXPECT_EQ(Format::matchedFrom(std::nullopt, true),
              "No price given, so steps and percentages start from Apple's match of the price in the US now.");
    EXPECT_EQ(Format::matchedFrom("gb", false),
              "No price given, so steps and percentages start from Apple's match of the price in its base country now.");
}

TEST(PricesTextSentences, PricesInUsesTheOneOwnPriceWhenThereIsExactlyOne) {
    using Own = std::optional<std::vector<OwnPrice>>;
    // Only the "price" entry counts, not the kept one. Because it is the single one, its amount
    // and country make the sentence.
    EXPECT_EQ(Format::pricesIn("Pro", "3 countries", Own{{own("se", "59", "SEK", "kept"), own("de", "5.49", "EUR", "price")}},
                               "2026-03-01", now),
              "Pro costs €5.49 in DE from Mar 1");
    // A three-decimal price falls back to the general sentence with the countries text.
    EXPECT_EQ(Format::pricesIn("Pro", "3 countries", Own{{own("se", "59", "SEK", "kept"), own("de", "5.499", "EUR", "price")}},
                               "2026-03-01", now),
              "Pro's price in 3 countries from Mar 1");
    // Two priced entries also fall back.
    EXPECT_EQ(Format::pricesIn("Pro", "3 countries", Own{{own("de", "5", "EUR", "price"), own("fr", "5", "EUR", "price")}},
                               "2026-03-01", now),
              "Pro's price in 3 countries from Mar 1");
    EXPECT_EQ(Format::pricesIn("Pro", "DE and FR", std::nullopt, "2026-03-01", now), "Pro's price in DE and FR from Mar 1");
}

TEST(PricesTextWords, DiscountAndAndMatch) {
    // An empty discount gives no text. Positives get a plus sign and zero gets none. andMatch
    // chooses singular or plural, adds a thousands separator, and gives nothing for zero or less.
    EXPECT_EQ(Format::discount(std::nullopt), "");
    EXPECT_EQ(Format::discount(15), "+15%");
    EXPECT_EQ(Format::discount(-30), "-30%");
    EXPECT_EQ(Format::discount(0), "0%");
    EXPECT_EQ(Format::andMatch(1), ", Apple's match in 1 other country");
    EXPECT_EQ(Format::andMatch(1174), ", Apple's match in 1,174 other countries");
    EXPECT_EQ(Format::andMatch(0), "");
    EXPECT_EQ(Format::andMatch(-3), "");
}

} // namespace PricesTextTests
