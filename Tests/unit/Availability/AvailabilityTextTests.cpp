#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Availability/AvailabilityText.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextLayout.h"
#include "support/Decoding.h"

namespace morvu::AvailabilityTextTests {

using Lines = std::vector<std::string>;
using test::read;

namespace {

const TextStyle plain{false};
const TextStyle styled{true};
const auto now = IsoDate::parse("2026-02-15T12:00:00Z").value();

std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// n storefront codes that are none of the largest storefronts: "xaa", "xab", …
std::vector<std::string> smallCodes(int n) {
    std::vector<std::string> codes;
    for (int i = 0; i < n; ++i) codes.push_back(std::string("x") + char('a' + i / 26) + char('a' + i % 26));
    return codes;
}

IntroOffer intro(std::string id, std::optional<std::string> mode, std::optional<std::string> duration,
                 std::optional<std::int64_t> periods, std::optional<std::string> start = std::nullopt,
                 std::optional<std::string> end = std::nullopt) {
    IntroOffer offer;
    offer.id = offer.territory = std::move(id);
    offer.mode = std::move(mode);
    offer.duration = std::move(duration);
    offer.periods = periods;
    offer.start = std::move(start);
    offer.end = std::move(end);
    return offer;
}

std::vector<std::string> ids(const std::vector<IntroOffer>& group) {
    std::vector<std::string> out;
    for (const auto& offer : group) out.push_back(offer.id);
    return out;
}

std::string introJson(std::string_view country, std::string_view rest) {
    return R"({"id": "i-)" + std::string(country) + R"(", "territory": "XXX", "storefront": ")" + std::string(country) +
           R"(", )" + std::string(rest) + "}";
}

std::vector<IntroOffer> sampleIntroOffers(bool trials = true) {
    const std::vector<std::string> countries{"us", "gb", "de", "fr", "jp", "ar", "at", "be", "bg", "cl",
                                             "co", "cz", "eg", "fi", "gr", "hu", "id", "ie", "il", "my",
                                             "ng", "no", "nz", "pe", "ph", "pl", "pt", "ro"};
    std::string json = R"({"offers": [)";
    for (const auto& country : countries)
        json += introJson(country, R"("mode": "payasyougo", "duration": "onemonth", "periods": 3,
            "start": "2026-01-10", "end": "2026-03-31", "customerPrice": "2.99", "discount": -40)") + ",";
    if (trials)
        for (const auto& country : {"se", "dk", "ch"})
            json += introJson(country, R"("mode": "freetrial", "duration": "oneweek")") + ",";
    json.back() = ']';
    return read<IntroOfferList>(json + "}").offers;
}

} // namespace

TEST(OffersTextGroups, TheLargestGroupComesFirstAndEqualSizesKeepTheirOrder) {
    std::vector<IntroOffer> offers{
        intro("ca", "freetrial", "onemonth", 1),
        intro("us", "payasyougo", "onemonth", 3, "2026-03-01"),
        intro("de", "payupfront", "oneyear", 1),
        intro("fr", "payasyougo", "onemonth", 3, "2026-03-01"),
        intro("gb", "payasyougo", "onemonth", 3, "2026-03-01"),
        intro("jp", "payupfront", "oneyear", 1),
        intro("mx", "freetrial", "onemonth", std::nullopt), // no periods is other terms than 1 period
    };
    auto groups = Format::introGroups(offers);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(ids(groups[0]), (Lines{"us", "fr", "gb"}));
    EXPECT_EQ(ids(groups[1]), (Lines{"de", "jp"}));
    EXPECT_EQ(ids(groups[2]), (Lines{"ca"}));
    EXPECT_EQ(ids(groups[3]), (Lines{"mx"}));
    EXPECT_TRUE(Format::introGroups({}).empty());
}

TEST(OffersTextGroups, HeadingsJoinModeLengthDaysAndCount) {
    EXPECT_EQ(Format::introHeading({intro("us", "payasyougo", "onemonth", 3, "2026-03-01", "2026-06-01"),
                                    intro("de", "payasyougo", "onemonth", 3, "2026-03-01", "2026-06-01")},
                                   now),
              "Pay as you go · 3 months, billed monthly · from Mar 1 to Jun 1 · 2 countries");
    EXPECT_EQ(Format::introHeading({intro("us", "freetrial", "oneweek", std::nullopt, std::nullopt, "2027-01-31")}, now),
              "Free trial · 1 week · until Jan 31, 2027 · 1 country");
    EXPECT_EQ(Format::introHeading({intro("us", "payupfront", "sixmonths", 1, "2026-04-01")}, now),
              "Pay up front · 6 months · from Apr 1 · 1 country");
    EXPECT_EQ(Format::introHeading({intro("us", std::nullopt, std::nullopt, std::nullopt)}, now), "1 country");
    EXPECT_EQ(Format::introHeading({intro("us", "élan", std::nullopt, std::nullopt)}, now), "Élan · 1 country");
}

TEST(OffersTextAvailability, SaysWhereItIsOnSale) {
    struct Case {
        int on, off;
        std::string where;
    };
    const Case cases[] = {
        {175, 0, "in all 175 countries"},
        {1, 0, "in its one country"},
        {0, 0, "nowhere yet"},
        {0, 3, "nowhere yet"},
        {170, 5, "in 170 of 175 countries, all but XAA, XAB, XAC, XAD and XAE"},
        {3, 172, "in 3 of 175 countries: XAA, XAB and XAC"},
        {2, 2, "in 2 of 4 countries: XAA and XAB"},
    };
    for (const auto& c : cases) {
        StoreAvailability a;
        a.countries = smallCodes(c.on);
        if (c.off > 0) a.notOnSale = smallCodes(c.off);
        EXPECT_EQ(Format::availability(a, plain),
                  (Lines{"On sale        " + c.where, "New countries  Apple doesn't put it on sale as they open"}))
            << c.on << "/" << c.off;
    }
    StoreAvailability everywhere;
    everywhere.countries = {"us", "de"};
    everywhere.newCountries = true;
    EXPECT_EQ(terminal(Format::availability(everywhere, styled)),
              (Lines{dim("On sale") + "        in all 2 countries",
                     dim("New countries") + "  Apple puts it on sale as they open"}));
}

// --- introductory offers ---

TEST(StoreTextIntroOffers, GroupsByTermsAndShortensToTopMarkets) {
    const auto now = Clock::now();
    auto offers = sampleIntroOffers();
    auto groups = Format::introGroups(offers);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(Format::introOffers(offers, false, "pro.monthly", plain, now),
              (Lines{
                  Format::introHeading(groups[0], now),
                  "  US  2.99  40% off      GB  2.99  40% off      DE  2.99  40% off",
                  "  FR  2.99  40% off      JP  2.99  40% off",
                  "  \u2026 and 23 more: --all lists them",
                  "",
                  Format::introHeading(groups[1], now),
              }));

    auto all = Format::introOffers(offers, true, "pro.monthly", plain, now);
    EXPECT_EQ(all.size(), 1u + 10u + 1u + 1u); // heading, 28 countries three to a line, gap, second heading
    for (const auto& line : all) EXPECT_EQ(line.find("more"), std::string::npos);

    auto styledLines = terminal(Format::introOffers(offers, false, "pro.monthly", styled, now));
    EXPECT_EQ(styledLines[0], "\x1b[1m" + Format::introHeading(groups[0], now) + "\x1b[22m");
    EXPECT_TRUE(styledLines[1].starts_with("  \x1b[2mUS\x1b[22m  ")) << styledLines[1];
    EXPECT_NE(styledLines[1].find("\x1b[32m40% off\x1b[39m"), std::string::npos);
    EXPECT_EQ(styledLines[3], "  \x1b[2m\u2026 and 23 more: --all lists them\x1b[22m");
}

TEST(StoreTextIntroOffers, PricesAndEmptyLists) {
    EXPECT_EQ(Format::introOffers({}, false, "pro.monthly", plain),
              (Lines{"No introductory offers yet.", "morvu intro-offers create pro.monthly makes one."}));

    auto offers = read<IntroOfferList>(std::string(R"({"offers": [)") +
                                       introJson("us", R"("customerPrice": "3.00", "currency": "USD")") + "," +
                                       introJson("se", R"("customerPrice": "29.50", "currency": "SEK", "discount": 12)") +
                                       "," + introJson("de", R"("customerPrice": "3.00")") + "," +
                                       introJson("fr", R"("customerPrice": "abc")") + "]}")
                      .offers;
    auto lines = Format::introOffers(offers, false, "p", plain);
    ASSERT_EQ(lines.size(), 3u);
    // Whole amounts without cents, the currency's own sign, plain decimals without a currency; a
    // price that does not read as a number leaves its cell empty.
    EXPECT_EQ(TextLayout::withoutTrailingSpaces(lines[1]), "  US  $3        SE  29.50 kr  12% more      DE  3");
    EXPECT_EQ(TextLayout::withoutTrailingSpaces(lines[2]), "  FR");
}

} // namespace morvu::AvailabilityTextTests
