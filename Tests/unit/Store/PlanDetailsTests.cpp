/*
 * Checks the PlanDetails formatters for a pending store job. planDetails builds the text block:
 * event dates first, then the end-of-offer notice, the availability rows and the price-change
 * list, each of the last three followed by a blank line. jobFacts builds label and value pairs
 * according to the job's kind and fields, and Format::job puts a job's progress into words by its
 * state. Intro terms and availability-change rows are checked here too, through this header. The
 * helpers change() and own() build price lines, and terminal() turns style marks into real escape
 * sequences so styled output can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Store/PlanDetails.h"
#include "support/Moments.h"

namespace PlanDetailsTests {

namespace Format = morvu::Format;
using morvu::Decimal;
using morvu::JobDetails;
using morvu::OwnPrice;
using morvu::PriceChangeLine;
using morvu::StoreJob;
using morvu::TextStyle;
using Lines = std::vector<std::string>;
using Facts = std::vector<std::pair<std::string, std::string>>;

namespace {

const TextStyle plain{false};
const TextStyle styled{true};
// A fixed now keeps the year off dates that fall in now's year.
const auto now = morvu::IsoDate::parse("2026-02-15T12:00:00Z").value();

using morvu::test::at;

// The ANSI escape pair for faint text and back to normal intensity.
std::string dim(const std::string& s) { return "\x1b[2m" + s + "\x1b[22m"; }

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // TextStyle::forTerminal rewrites style marks into escape sequences, so styled lines can be
    // compared with dim().
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// n storefront codes that are none of the largest storefronts: "xaa", "xab", …
std::vector<std::string> smallCodes(int n) {
    std::vector<std::string> codes;
    // Each code is 'x' followed by i / 26 and i % 26 as letters, so i = 0 gives "xaa". Codes stay
    // distinct for n up to 676.
    for (int i = 0; i < n; ++i) codes.push_back(std::string("x") + char('a' + i / 26) + char('a' + i % 26));
    return codes;
}

PriceChangeLine change(std::string storefront, std::string from, std::string to, std::string how) {
    // Every line is in USD and its last field is left empty. "how" decides how the row reads:
    // "given" shows as "base", and "match" rows are counted as the store's price.
    return PriceChangeLine{std::move(storefront), std::move(from), std::move(to), "USD", std::move(how), std::nullopt};
}

OwnPrice own(std::string storefront, std::optional<std::string> price, std::optional<std::string> currency, std::string how) {
    // price and currency may be absent, which the fallback checks in the price-facts test rely on.
    return OwnPrice{std::move(storefront), std::move(price), std::move(currency), std::move(how), std::nullopt};
}

// Only a product name and a start day, the least a price job carries.
JobDetails priceJob() {
    JobDetails d;
    d.productName = "Pro Monthly";
    d.startsOn = "2026-03-01";
    return d;
}

} // namespace

TEST(PlanDetailsLines, NothingToShowGivesNoLines) {
    // No details, a start day alone, or empty details give no lines at all, whatever the all flag
    // or the style.
    EXPECT_EQ(Format::planDetails(std::nullopt, false, plain, now), Lines{});
    JobDetails onlyADay;
    onlyADay.startsOn = "2026-03-01";
    EXPECT_EQ(Format::planDetails(onlyADay, false, plain, now), Lines{});
    EXPECT_EQ(Format::planDetails(JobDetails{}, true, styled, now), Lines{});
}

TEST(PlanDetailsLines, AnAvailabilityChangeEndsWithOneEmptyLine) {
    JobDetails d;
    d.addedCountries = std::vector<std::string>{"de"};
    d.onSaleIn = 176;
    // Labels pad to the longest label present plus two spaces (13 + 2). The trailing empty line
    // separates this block from whatever follows.
    EXPECT_EQ(Format::planDetails(d, false, plain, now),
              (Lines{"Goes on sale   DE", "On sale after  176 countries", ""}));
}

// The lines come out as promoted, starts, ends, whatever order the fields are set in, and no blank
// line follows them. 16:00 UTC in July is 9:00 AM PDT (UTC−7); 08:30 UTC in January is 12:30 AM
// PST (UTC−8). A narrow no-break space comes before AM and PM, and only the date in a different
// year than now gets its year.
TEST(PlanDetailsLines, EventDatesAreShownInTheUsersZoneAndNothingElse) {
    // The unit tests run in America/Los_Angeles.
    JobDetails d;
    d.eventEnd = at("2027-01-02T08:30:00Z");
    d.publishStart = at("2026-07-01T16:00:00Z");
    d.eventStart = at("2026-07-04T17:00:00Z");
    EXPECT_EQ(Format::planDetails(d, false, plain, now), (Lines{
                                                            "Promoted from: Wed, Jul 1, 9:00\u202fAM PDT",
                                                            "Starts: Sat, Jul 4, 10:00\u202fAM PDT",
                                                            "Ends: Sat, Jan 2, 2027, 12:30\u202fAM PST",
                                                        }));
}

// The notice needs both a count and a start day, and uses the singular for a count of 1. Like the
// other blocks it ends with a blank line.
TEST(PlanDetailsLines, TheEndOfCurrentOffersIsABlockOfItsOwn) {
    JobDetails d;
    d.startsOn = "2026-03-01";
    d.ending = 12;
    EXPECT_EQ(Format::planDetails(d, false, plain, now), (Lines{"Ends the current offer on Mar 1 in 12 countries.", ""}));
    d.ending = 1;
    EXPECT_EQ(Format::planDetails(d, false, plain, now)[0], "Ends the current offer on Mar 1 in 1 country.");
    d.startsOn.reset();
    EXPECT_EQ(Format::planDetails(d, false, plain, now), Lines{});
}

TEST(PlanDetailsLines, BlocksFollowTheEventLinesWithBlankLinesBetweenThem) {
    JobDetails d;
    d.eventStart = at("2026-07-04T17:00:00Z");
    d.startsOn = "2026-03-01";
    d.ending = 2;
    d.newCountries = "off";
    d.changes = std::vector<PriceChangeLine>{change("us", "4.99", "5.99", "given")};
    // Index 5 is the price-change header, after two event and end-of-offer lines, a blank, the
    // new-countries row and another blank.
    EXPECT_EQ(Format::planDetails(d, false, plain, now), (Lines{
                                                            "Starts: Sat, Jul 4, 10:00\u202fAM PDT",
                                                            "Ends the current offer on Mar 1 in 2 countries.",
                                                            "",
                                                            "New countries  Apple won't put it on sale as they open",
                                                            "",
                                                            "1 country changes",
                                                            "  US  $4.99 → $5.99  base",
                                                            "",
                                                        }));
    // Styled, the header is bold (escape 1, closed with 22), and the block still ends with a plain
    // empty line.
    auto on = terminal(Format::planDetails(d, false, styled, now));
    EXPECT_EQ(on[5], "\x1b[1m1 country changes\x1b[22m");
    EXPECT_EQ(on.back(), "");
}

// Without the all flag, matching rows collapse into one count line. With it, the header, 13 rows
// for the 26 storefronts and the blank line make 15 lines.
TEST(PlanDetailsLines, AllListsEveryStorefrontOfAPriceChange) {
    JobDetails d;
    d.changes = std::vector<PriceChangeLine>{};
    // Codes "xa" to "xz", all matched by the store, so no row is a base price.
    for (char c = 'a'; c < 'a' + 26; ++c) d.changes->push_back(change(std::string("x") + c, "1", "2", "match"));
    EXPECT_EQ(Format::planDetails(d, false, plain, now),
              (Lines{"26 countries change", "  … and 26 more at Apple's price: --all lists them", ""}));
    EXPECT_EQ(Format::planDetails(d, true, plain, now).size(), 1u + 13u + 1u);
}

// One Change fact sums added and removed counts, with "more" on the added side and the singular
// for 1. With neither list set there is no fact.
TEST(PlanDetailsFacts, AvailabilityJobsSayWhatChanges) {
    JobDetails d;
    EXPECT_EQ(Format::jobFacts(d, "app.availability", now), Facts{});
    d.addedCountries = std::vector<std::string>{"de", "fr", "it"};
    EXPECT_EQ(Format::jobFacts(d, "app.availability", now), (Facts{{"Change", "on sale in 3 more countries"}}));
    d.addedCountries = std::vector<std::string>{"de"};
    d.removedCountries = std::vector<std::string>{"fr", "it"};
    EXPECT_EQ(Format::jobFacts(d, "app.availability", now),
              (Facts{{"Change", "on sale in 1 more country and off sale in 2 countries"}}));
    d.addedCountries.reset();
    d.removedCountries = std::vector<std::string>{"fr"};
    EXPECT_EQ(Format::jobFacts(d, "app.availability", now), (Facts{{"Change", "off sale in 1 country"}}));
}

// Without a product these kinds yield no facts, and neither does a missing kind. A missing country
// count reads as 0.
TEST(PlanDetailsFacts, OtherJobsNeedTheProductNamed) {
    JobDetails d;
    d.startsOn = "2026-03-01";
    d.price = "4.99";
    d.countries = 3;
    for (const char* kind : {"subscription.intro", "subscription.introdelete", "subscription.price"})
        EXPECT_EQ(Format::jobFacts(d, std::string(kind), now), Facts{}) << kind;
    EXPECT_EQ(Format::jobFacts(d, std::nullopt, now), Facts{});
    d.product = "pro.monthly";
    EXPECT_EQ(Format::jobFacts(d, "subscription.introdelete", now), (Facts{{"Where", "3 countries"}}));
    d.countries.reset();
    EXPECT_EQ(Format::jobFacts(d, "subscription.introdelete", now), (Facts{{"Where", "0 countries"}}));
}

// The Price fact names the storefront's price or "free" for 0. The match count is countries minus
// one (175 − 1 = 174), or, with change lines, the number of "match" lines. Subscribers depend on
// existingSubscribers, except that a lower price reaches everyone.
TEST(PlanDetailsFacts, PriceJobsNameThePriceAndWhatSubscribersDo) {
    auto d = priceJob();
    EXPECT_EQ(Format::jobFacts(d, "subscription.price", now).size(), 2u);
    d.price = "0";
    d.storefront = "us";
    d.countries = 175;
    EXPECT_EQ(Format::jobFacts(d, std::nullopt, now),
              (Facts{{"Price", "free in the US from Mar 1, Apple's match in 174 other countries"},
                     {"Subscribers", "existing ones keep their current price"}}));

    // With change lines the match count is theirs, and none of them may be a match.
    d.price = "4.99";
    d.currency = "USD";
    d.existingSubscribers = true;
    d.changes = std::vector<PriceChangeLine>{change("us", "3.99", "4.99", "given"), change("gb", "3.99", "4.49", "match"),
                                             change("de", "3.99", "4.49", "match")};
    EXPECT_EQ(Format::jobFacts(d, "prices", now),
              (Facts{{"Price", "$4.99 in the US from Mar 1, Apple's match in 2 other countries"},
                     {"Subscribers", "existing ones pay the new price too"}}));
    d.changes = std::vector<PriceChangeLine>{change("us", "5.99", "4.99", "given")};
    EXPECT_EQ(Format::jobFacts(d, "prices", now),
              (Facts{{"Price", "$4.99 in the US from Mar 1"},
                     {"Subscribers", "existing ones get the lower price too, as Apple gives everyone a decrease"}}));

    // A price that is not the store's form falls back to the own prices.
    d.price = "4.999";
    // The "kept" entry is skipped and the "price" entry's currency gives the symbol. Several own
    // prices collapse into a count taken from countries.
    d.ownPrices = std::vector<OwnPrice>{own("se", "59", "SEK", "kept"), own("de", "5.49", "EUR", "price")};
    EXPECT_EQ(Format::jobFacts(d, "prices", now)[0], (std::pair<std::string, std::string>{"Price", "€5.49 in DE from Mar 1"}));
    d.ownPrices = std::vector<OwnPrice>{own("de", "5.49", std::nullopt, "price")};
    EXPECT_EQ(Format::jobFacts(d, "prices", now)[0].second, "5.49 in DE from Mar 1");
    d.countries = 3;
    d.ownPrices = std::vector<OwnPrice>{own("de", "5.49", "EUR", "price"), own("fr", "5.49", "EUR", "price"),
                                        own("it", "5.49", "EUR", "percent")};
    EXPECT_EQ(Format::jobFacts(d, "prices", now)[0].second, "own prices in 3 countries from Mar 1");

    d.startsOn.reset();
    // Without a start day a price job gives no facts at all.
    EXPECT_EQ(Format::jobFacts(d, "prices", now), Facts{});
}

// Offer joins introTerms with the start day and, when set, the end day. Where splits out the
// storefront's price and the match count only in the first case; later ones give the plain count.
// Without a duration there are no facts.
TEST(PlanDetailsFacts, IntroductoryOfferJobsNameTheTermsAndWhere) {
    JobDetails d;
    d.product = "pro.monthly";
    d.mode = "payasyougo";
    d.duration = "onemonth";
    d.periods = 3;
    d.startsOn = "2026-03-01";
    d.price = "2.99";
    d.currency = "USD";
    d.storefront = "us";
    d.countries = 175;
    EXPECT_EQ(Format::jobFacts(d, "subscription.intro", now),
              (Facts{{"Offer", "pay as you go, $2.99 a month for 3 months, from Mar 1"},
                     {"Where", "$2.99 in the US, Apple's match in 174 other countries"}}));

    d.endsOn = "2026-06-01";
    d.discount = 25;
    EXPECT_EQ(Format::jobFacts(d, "subscription.intro", now),
              (Facts{{"Offer", "pay as you go, at least 25% off for 3 months, from Mar 1 to Jun 1"},
                     {"Where", "175 countries"}}));

    d.discount.reset();
    d.mode = "freetrial";
    d.duration = "oneweek";
    d.periods.reset();
    EXPECT_EQ(Format::jobFacts(d, "subscription.intro", now),
              (Facts{{"Offer", "a free trial of 1 week, from Mar 1 to Jun 1"}, {"Where", "175 countries"}}));

    d.duration.reset();
    EXPECT_EQ(Format::jobFacts(d, "subscription.intro", now), Facts{});
}

// States match exactly; an unknown or differently cased state comes back as it is. A failure adds
// the error after a colon. While undoing, the figure shown is done, so 5 of 40 gives "5 left". A
// large completed total is spelled out with separators, as in 1,175.
TEST(PlanDetailsProgress, JobWordsByState) {
    struct Case {
        std::string state;
        std::int64_t done, total;
        std::optional<std::string> error;
        std::string words;
    };
    const Case cases[] = {
        {"running", 12, 175, std::nullopt, "12 of 175 countries done"},
        {"running", 0, 1, std::nullopt, "0 of 1 country done"},
        {"done", 1, 1, std::nullopt, "done"},
        {"done", 0, 0, std::nullopt, "done"},
        {"done", 1175, 1175, std::nullopt, "done, all 1,175 countries"},
        {"failed", 3, 40, std::nullopt, "stopped at 3 of 40 countries"},
        {"failed", 3, 40, "Apple refused the price.", "stopped at 3 of 40 countries: Apple refused the price."},
        {"undoing", 5, 40, std::nullopt, "being undone, 5 left"},
        {"undone", 40, 40, std::nullopt, "undone"},
        {"paused", 2, 40, std::nullopt, "paused"},
        {"Running", 2, 40, std::nullopt, "Running"},
    };
    for (const auto& c : cases) {
        StoreJob job;
        job.state = c.state;
        job.done = c.done;
        job.total = c.total;
        job.error = c.error;
        EXPECT_EQ(Format::job(job), c.words) << c.state;
    }
}

// Price, discount and mode decide the wording. A missing price falls back to a free trial, and a
// discount replaces the price.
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
        // Case strings are turned into the Decimal and string_view forms that introTerms takes.
        // The views stay valid because c outlives the call.
        if (c.price) price = Decimal::parse(*c.price);
        if (c.discount) discount = Decimal::parse(*c.discount);
        std::optional<std::string_view> duration, currency, country;
        if (c.duration) duration = *c.duration;
        if (c.currency) currency = *c.currency;
        if (c.country) country = *c.country;
        EXPECT_EQ(Format::introTerms(c.mode, duration, c.periods, price, discount, currency, country), c.text);
    }
}

TEST(OffersTextAvailability, ChangesNameTheLargestStorefrontsFirst) {
    JobDetails d;
    d.addedCountries = smallCodes(25);
    for (const char* code : {"fr", "us", "jp", "de", "gb"}) d.addedCountries->push_back(code);
    EXPECT_EQ(Format::availabilityChange(d, false, plain),
              (Lines{"Goes on sale  US, JP, GB, DE, FR and 25 more (--all lists them)"}));
    // The styled row goes through terminal() before the comparison, since planDetails-side
    // rendering emits marks, not escapes.
    EXPECT_EQ(terminal(Format::availabilityChange(d, false, styled)),
              (Lines{dim("Goes on sale") + "  US, JP, GB, DE, FR and 25 more " + dim("(--all lists them)")}));

    auto all = Format::availabilityChange(d, true, plain);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].starts_with("Goes on sale  US, JP, GB, DE, FR, XAA, XAB, ")) << all[0];
    EXPECT_TRUE(all[0].ends_with(", XAX and XAY")) << all[0];

    // 25 codes are never shortened; 26 without a large storefront are only counted.
    d.addedCountries = smallCodes(25);
    // smallCodes(25) ends at "xax" and "xay", and 25 codes are never shortened.
    EXPECT_TRUE(Format::availabilityChange(d, false, plain)[0].ends_with("XAX and XAY"));
    d.addedCountries = smallCodes(26);
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{"Goes on sale  26 countries (--all lists them)"}));
    d.addedCountries = std::vector<std::string>{};
    // A present but empty list still gets its row.
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{"Goes on sale  0 countries (--all lists them)"}));
}

TEST(OffersTextAvailability, ChangeRowsAppearOnlyForTheFieldsPresent) {
    JobDetails d;
    // newCountries only makes a row for "on" or "off", so "maybe" adds nothing.
    EXPECT_EQ(Format::availabilityChange(d, false, plain), Lines{});
    d.newCountries = "maybe";
    EXPECT_EQ(Format::availabilityChange(d, false, plain), Lines{});
    d.onSaleIn = 1;
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{"On sale after  1 country"}));

    d.addedCountries = std::vector<std::string>{"de"};
    d.removedCountries = std::vector<std::string>{"it", "fr"};
    d.newCountries = "on";
    d.onSaleIn = 174;
    // The label column widens to "Comes off sale" plus two spaces, and removed codes come out
    // reordered.
    EXPECT_EQ(Format::availabilityChange(d, false, plain), (Lines{
                                                               "Goes on sale    DE",
                                                               "Comes off sale  FR and IT",
                                                               "New countries   Apple will put it on sale as they open",
                                                               "On sale after   174 countries",
                                                           }));
    d.newCountries = "off";
    EXPECT_EQ(Format::availabilityChange(d, false, plain)[2], "New countries   Apple won't put it on sale as they open");
}

} // namespace PlanDetailsTests
