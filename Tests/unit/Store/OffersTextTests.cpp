/*
 * Checks the Format helpers that put store offer data into English: mode and eligibility words,
 * period adjectives, the terms of an introductory offer, grouping offers with identical terms
 * under one heading, and the availability rows of a product and of a pending change. Fixtures are
 * built by small helpers: intro() makes an IntroOffer named by its storefront code, and
 * smallCodes() makes codes outside the large storefronts so that lists sort predictably. Every
 * check compares exact strings, so a wording change in the formatter must be made here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Store/OfferText.h"

namespace OffersTextTests {

namespace Format = morvu::Format;
using morvu::Decimal;
using morvu::IntroOffer;
using morvu::JobDetails;
using morvu::StoreAvailability;
using morvu::TextStyle;
using Lines = std::vector<std::string>;

namespace {

// Unstyled and styled rendering. Styled output wraps row labels in dim marks, as the last
// availability check shows.
const TextStyle plain{false};
const TextStyle styled{true};
// A fixed now lets headings drop the year of days that fall in now's year and keep it for other
// years.
const auto now = morvu::IsoDate::parse("2026-02-15T12:00:00Z").value();

// The ANSI escape pair for faint text and back to normal intensity, which styled rows put around
// their labels.
std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

// n storefront codes that are none of the largest storefronts: "xaa", "xab", …
std::vector<std::string> smallCodes(int n) {
    std::vector<std::string> codes;
    // Each code is 'x' followed by i / 26 and i % 26 as letters, so i = 0 gives "xaa" and i = 27
    // gives "xbb". Codes stay distinct for n up to 676.
    for (int i = 0; i < n; ++i) codes.push_back(std::string("x") + char('a' + i / 26) + char('a' + i % 26));
    return codes;
}

IntroOffer intro(std::string id, std::optional<std::string> mode, std::optional<std::string> duration,
                 std::optional<std::int64_t> periods, std::optional<std::string> start = std::nullopt,
                 std::optional<std::string> end = std::nullopt) {
    IntroOffer offer;
    // Territory takes the code and id copies it back, so ids() can show which storefronts ended up
    // in a group.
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

} // namespace

// Only the exact lowercase words are translated; any other spelling, such as "FreeTrial" or "vip",
// comes back unchanged. eligibilitiesInOrder keeps the raw words. It puts the known ones first in
// a fixed order (new, existing, expired, then the spender kinds) and the unknown ones after them
// in their input order, so "zeta" stays before "alpha".
TEST(OffersTextWords, ModesAndEligibilities) {
    EXPECT_EQ(Format::offerMode("freetrial"), "free trial");
    EXPECT_EQ(Format::offerMode("payasyougo"), "pay as you go");
    EXPECT_EQ(Format::offerMode("payupfront"), "pay up front");
    EXPECT_EQ(Format::offerMode("FreeTrial"), "FreeTrial");
    EXPECT_EQ(Format::eligibility("nonspender"), "non-spenders");
    EXPECT_EQ(Format::eligibility("activespender"), "active spenders");
    EXPECT_EQ(Format::eligibility("churnedspender"), "churned spenders");
    EXPECT_EQ(Format::eligibility("new"), "new");
    EXPECT_EQ(Format::eligibility("vip"), "vip");
    EXPECT_EQ(Format::eligibilitiesInOrder({"churnedspender", "vip", "new", "existing"}),
              (Lines{"new", "existing", "churnedspender", "vip"}));
    EXPECT_EQ(Format::eligibilitiesInOrder({"zeta", "expired", "alpha", "nonspender", "new"}),
              (Lines{"new", "expired", "nonspender", "zeta", "alpha"}));
}

// The adjective form uses the digit and the singular unit joined by a hyphen. An unknown word
// passes through.
TEST(OffersTextWords, PeriodBeforeANoun) {
    EXPECT_EQ(Format::periodBefore("onemonth"), "1-month");
    EXPECT_EQ(Format::periodBefore("threedays"), "3-day");
    EXPECT_EQ(Format::periodBefore("sixmonths"), "6-month");
    EXPECT_EQ(Format::periodBefore("fortnight"), "fortnight");
}

// A missing price or a freetrial mode gives a free-trial phrase that ignores price and discount.
// With a discount, pay as you go reads "at least N% off" in place of the price. Pay-as-you-go
// length is duration times periods: three months times 2 gives "6 months". The symbol comes from
// the currency, then from the country ("se" gives a bare number), and is "$" when both are absent.
// An unknown duration or mode word is used as it stands.
TEST(OffersTextTerms, IntroTermsByModePriceAndDiscount) {
    struct Case {
        std::string mode;
        std::optional<std::string> duration;
        std::int64_t periods;
        std::optional<std::string> price, discount, currency, country;
        std::string text;
    };
    const auto none = std::nullopt;
    const Case cases[] = {
        {"freetrial", "oneweek", 1, none, none, none, none, "a free trial of 1 week"},
        {"freetrial", "oneweek", 2, "1.99", none, "USD", none, "a free trial of 2 weeks"},
        {"payasyougo", "onemonth", 3, "2.99", none, "EUR", "de", "pay as you go, €2.99 a month for 3 months"},
        {"payasyougo", "onemonth", 1, "2.99", none, "EUR", "de", "pay as you go, €2.99 a month for 1 month"},
        {"payasyougo", "threemonths", 2, "5", none, none, "us", "pay as you go, $5 every 3 months for 6 months"},
        {"payupfront", "sixmonths", 1, "9.99", none, none, none, "pay up front, $9.99 for 6 months"},
        {"payupfront", "sixmonths", 1, "99", none, none, "se", "pay up front, 99 for 6 months"},
        {"payasyougo", "onemonth", 3, none, none, "USD", none, "a free trial of 3 months"},
        {"payasyougo", "onemonth", 3, "2.99", "25", "USD", none, "pay as you go, at least 25% off for 3 months"},
        {"freetrial", "onemonth", 1, none, "25", none, none, "a free trial of 1 month"},
        {"payupfront", none, 2, none, none, none, none, "a free trial of 2 periods"},
        {"payupfront", none, 1, none, none, none, none, "a free trial of 1 period"},
        {"payasyougo", none, 2, "1.99", none, "USD", none, "pay as you go, $1.99 a period for 2 periods"},
        {"payasyougo", "quarter", 2, "1.99", none, "USD", none, "pay as you go, $1.99 per quarter for quarter"},
        {"weird", "onemonth", 1, "1", none, "USD", none, "weird, $1 a month for 1 month"},
    };
    for (const auto& c : cases) {
        std::optional<Decimal> price, discount;
        if (c.price) price = Decimal::parse(*c.price);
        if (c.discount) discount = Decimal::parse(*c.discount);
        // The string_views point into c's strings, which outlive the call.
        std::optional<std::string_view> duration, currency, country;
        if (c.duration) duration = *c.duration;
        if (c.currency) currency = *c.currency;
        if (c.country) country = *c.country;
        EXPECT_EQ(Format::introTerms(c.mode, duration, c.periods, price, discount, currency, country), c.text);
    }
}

// Offers group when mode, duration, periods and start all match. Groups go largest first, and ties
// keep the order in which their first member appeared, so "ca" comes before "mx". Members keep
// their input order inside a group.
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

// Parts are joined by " · ": the capitalised mode, the length (with billing for pay as you go),
// the dates, and the country count. Missing parts are left out, and capitalising works past ASCII,
// so "é" becomes "É".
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

// Both rows pad their labels to one column 15 wide. With no countries the product is "nowhere yet"
// whatever is off sale. When more countries are on sale than off, the off ones are listed;
// otherwise, including the 2-and-2 tie, the on ones are. The total is on plus off, as in 170 + 5 =
// 175.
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
        // Leaving notOnSale unset checks that an absent list reads the same as nothing off sale.
        if (c.off > 0) a.notOnSale = smallCodes(c.off);
        EXPECT_EQ(Format::availability(a, plain),
                  (Lines{"On sale        " + c.where, "New countries  Apple doesn't put it on sale as they open"}))
            << c.on << "/" << c.off;
    }
    // Styled output dims only the labels; the padding after them keeps the plain width.
    // newCountries being true turns the second row's wording.
    StoreAvailability everywhere;
    everywhere.countries = {"us", "de"};
    everywhere.newCountries = true;
    EXPECT_EQ(Format::availability(everywhere, styled),
              (Lines{dim("On sale") + "        in all 2 countries",
                     dim("New countries") + "  Apple puts it on sale as they open"}));
}

// Added codes are named with the large storefronts first, in the fixed order US, JP, GB, DE, FR,
// whatever their input order. Without the all flag, more than 25 codes are cut down to the large
// storefronts plus "and N more". If none of them is a large storefront, only the count is given.
TEST(OffersTextAvailability, ChangesNameTheLargestStorefrontsFirst) {
    JobDetails d;
    d.addedCountries = smallCodes(25);
    for (const char* code : {"fr", "us", "jp", "de", "gb"}) d.addedCountries->push_back(code);
    EXPECT_EQ(Format::availabilityChange(d, false, plain),
              (Lines{"Goes on sale  US, JP, GB, DE, FR and 25 more (--all lists them)"}));
    EXPECT_EQ(Format::availabilityChange(d, false, styled),
              (Lines{dim("Goes on sale") + "  US, JP, GB, DE, FR and 25 more " + dim("(--all lists them)")}));

    // With the all flag every code is named, still on a single row.
    auto all = Format::availabilityChange(d, true, plain);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].starts_with("Goes on sale  US, JP, GB, DE, FR, XAA, XAB, ")) << all[0];
    // smallCodes(25) ends at i = 23 and i = 24, that is "xax" and "xay".
    EXPECT_TRUE(all[0].ends_with(", XAX and XAY")) << all[0];

    // 25 codes are never shortened; 26 without a large storefront are only counted.
    d.addedCountries = smallCodes(25);
    EXPECT_TRUE(Format::availabilityChange(d, false, plain)[0].ends_with("XAX and XAY"));
    d.addedCountries = smallCodes(26);
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{"Goes on sale  26 countries (--all lists them)"}));
    // An empty but present list still gets a row; the presence of the field, not its size, decides
    // this.
    d.addedCountries = std::vector<std::string>{};
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{"Goes on sale  0 countries (--all lists them)"}));
}

// Rows come in a fixed order: added, removed, new countries, on sale after. newCountries only adds
// a row for "on" or "off". The label column is the longest label present plus two spaces: "Comes
// off sale" is 14 characters, so every value starts at column 16. Removed codes are reordered,
// which turns "it, fr" into "FR and IT".
TEST(OffersTextAvailability, ChangeRowsAppearOnlyForTheFieldsPresent) {
    JobDetails d;
    EXPECT_EQ(Format::availabilityChange(d, false, plain), Lines{});
    d.newCountries = "maybe";
    EXPECT_EQ(Format::availabilityChange(d, false, plain), Lines{});
    d.onSaleIn = 1;
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{"On sale after  1 country"}));

    d.addedCountries = std::vector<std::string>{"de"};
    d.removedCountries = std::vector<std::string>{"it", "fr"};
    d.newCountries = "on";
    d.onSaleIn = 174;
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{
                                                               "Goes on sale    DE",
                                                               "Comes off sale  FR and IT",
                                                               "New countries   Apple will put it on sale as they open",
                                                               "On sale after   174 countries",
                                                           }));
    d.newCountries = "off";
    EXPECT_EQ(Format::availabilityChange(d, false, plain)[2], "New countries   Apple won't put it on sale as they open");
}

} // namespace OffersTextTests
