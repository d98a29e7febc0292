/*
 * Runs intro-offers list against a FakeService whose reply is assembled from offer strings, then
 * checks the grouped text view, the CSV and JSON outputs, the cut-off past 25 priced countries,
 * the empty case and refused product IDs. offer() gives each entry an id equal to its country, and
 * answer() wraps entries in the service's {"offers":[...]} shape. Several runs can share one
 * FakeService, so a test can count the requests they made between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace morvu::IntroOffersListTests {

using test::FakeService;

using IntroOffersList = test::ToolTest;

constexpr const char* offersPath = "/v1/apps/1234567/subscriptions/pro.monthly/intro-offers";

// With storefront set the territory is the fixed "XXX" and the country goes into a storefront
// field; without it the country is the territory and there is no storefront field. extra must
// begin with a comma, or be empty.
std::string offer(const std::string& country, const std::string& extra, bool storefront = true) {
    return "{\"id\":\"" + country + "\",\"territory\":\"" + (storefront ? "XXX" : country) + "\"" +
           (storefront ? ",\"storefront\":\"" + country + "\"" : std::string()) + extra + "}";
}

std::string answer(const std::vector<std::string>& offers) {
    std::string out = "{\"offers\":[";
    for (size_t i = 0; i < offers.size(); ++i) out += (i ? "," : "") + offers[i];
    return out + "]}";
}

// The group word alone prints help with exit 0. The line positions of its subcommands must rise in
// order: list, create, delete, status, undo.
TEST_F(IntroOffersList, TheGroupAloneShowsItsHelp) {
    auto result = Run{"intro-offers"}.go();
    EXPECT_EQ(result.exit, 0) << result.err;
    std::vector<size_t> at;
    for (const char* word : {"\n  list", "\n  create", "\n  delete", "\n  status", "\n  undo"}) {
        at.push_back(result.out.find(word));
        EXPECT_NE(at.back(), std::string::npos) << word << " in " << result.out;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << result.out;
}

// Offers with the same terms form a group with a header of mode, length, end date and country
// count, and the group with the most countries comes first. Only the priced group lists its
// countries: the country comes from the storefront, or from the territory when there is none
// (ZZA), in upper case. Discount 10 shows as "10% more" and -25 as "25% off", price "4.00" shows
// as $4, and an unreadable price "x" leaves the price blank.
TEST_F(IntroOffersList, OffersAreGroupedByTermsWithTheTopMarketsFirst) {
    const std::string paid = R"(,"mode":"payasyougo","duration":"onemonth","periods":3,"currency":"USD")";
    FakeService service;
    service.on("GET", offersPath)
        .json(200, answer({offer("ZZA", R"(,"mode":"freetrial","duration":"oneweek")", false),
                           offer("us", R"(,"mode":"freetrial","duration":"oneweek","end":"2031-06-01")"),
                           offer("se", paid + R"(,"customerPrice":"4.00","discount":-25)"),
                           offer("us", paid + R"(,"customerPrice":"4.49","discount":10)"),
                           offer("de", paid + R"(,"customerPrice":"x","discount":0)"),
                           offer("fr", R"(,"mode":"freetrial","duration":"oneweek")")}));
    auto result = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Pay as you go \u00B7 3 months, billed monthly \u00B7 3 countries\n"
                          "  US  $4.49  10% more      DE    0% off      SE  $4  25% off\n"
                          "\n"
                          "Free trial \u00B7 1 week \u00B7 2 countries\n"
                          "\n"
                          "Free trial \u00B7 1 week \u00B7 until Jun 1, 2031 \u00B7 1 country\n");

    // The one CSV writer guards cells a spreadsheet would read as a formula.
    auto csv = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    // The CSV has one row per offer in no groups, keeps the service's price text, and signs the
    // discount: 10 becomes +10%, -25 becomes -25%, 0 becomes 0%.
    EXPECT_EQ(csv.out, "Country,Offer,Duration,Periods,Price,Full Price,Discount,Currency,From,Until\n"
                       "US,freetrial,oneweek,,,,,,,2031-06-01\n"
                       "US,payasyougo,onemonth,3,4.49,,'+10%,USD,,\n"
                       "DE,payasyougo,onemonth,3,x,,0%,USD,,\n"
                       "FR,freetrial,oneweek,,,,,,,\n"
                       "SE,payasyougo,onemonth,3,4.00,,'-25%,USD,,\n"
                       "ZZA,freetrial,oneweek,,,,,,,\n");

    auto json = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0);
    EXPECT_EQ(Json::parse(json.out)["offers"][0]["id"], "ZZA") << "JSON keeps the service's order";
    EXPECT_EQ(json.out.find("\"next\""), std::string::npos);
}

// Above 25 priced countries only five are shown, so 26 offers print "… and 21 more" (26 - 5).
// Exactly 25 are shown in full. Both --all and --regions show all of them, XAZ included.
TEST_F(IntroOffersList, PastTwentyFivePricedOnlyTheTopMarketsShowUnlessAllOrRegions) {
    auto offers = [](int n) {
        std::vector<std::string> list;
        const char* top[] = {"us", "cn", "jp", "gb", "kr"};
        for (int i = 0; i < n; ++i) {
            // Past the first five, names are "x" plus two letters taken from i: i = 25 gives 'a' +
            // 0 and 'a' + 25, so "xaz", shown as XAZ.
            const std::string country = i < 5 ? top[i] : "x" + std::string(1, char('a' + i / 26)) + char('a' + i % 26);
            list.push_back(offer(country, R"(,"mode":"payupfront","duration":"oneyear","customerPrice":"9.99")"));
        }
        return answer(list);
    };
    FakeService exactly;
    exactly.on("GET", offersPath).json(200, offers(25));
    auto all25 = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567"}.service(exactly).token("t").go();
    EXPECT_EQ(all25.out.find("more: --all lists them"), std::string::npos) << all25.out;

    FakeService more;
    more.on("GET", offersPath).json(200, offers(26));
    auto cut = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567"}.service(more).token("t").go();
    EXPECT_TRUE(cut.out.ends_with("  \u2026 and 21 more: --all lists them\n")) << cut.out;
    for (auto words : {std::vector<std::string>{"--all"}, std::vector<std::string>{"--regions", "se,EU"}}) {
        std::vector<std::string> run{"intro-offers", "list", "pro.monthly", "--app", "1234567"};
        run.insert(run.end(), words.begin(), words.end());
        auto full = Run(run).service(more).token("t").go();
        EXPECT_EQ(full.exit, 0) << full.err;
        EXPECT_EQ(full.out.find("more: --all"), std::string::npos) << full.out;
        EXPECT_NE(full.out.find("XAZ"), std::string::npos) << full.out;
    }
    // Three runs used this service: the plain one, --all and --regions. Only the --regions run
    // sends countries, lower-cased from "se,EU".
    const auto sent = more.requests("GET", offersPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].query("countries"), std::nullopt);
    EXPECT_EQ(sent[2].query("countries"), "se,eu");
}

// An empty list prints a hint for making an offer, and the CSV is then just its header. A
// hyphenated ID and an ID of 101 characters are both refused with exit 2, and nothing is sent.
TEST_F(IntroOffersList, NoOffersSaysHowToMakeOne) {
    FakeService service;
    service.on("GET", offersPath).json(200, R"({"offers":[]})");
    auto result = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.out, "No introductory offers yet.\nmorvu intro-offers create pro.monthly makes one.\n");
    auto csv = Run{"intro-offers", "list", "pro.monthly", "--app", "1234567", "-o", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Country,Offer,Duration,Periods,Price,Full Price,Discount,Currency,From,Until\n");

    FakeService none;
    for (const std::string& bad : {std::string("pro-monthly"), std::string(101, 'p')}) {
        auto refused = Run{"intro-offers", "list", bad, "--app", "1234567"}.service(none).token("t").go();
        EXPECT_EQ(refused.exit, 2);
    }
    EXPECT_TRUE(none.requests().empty());
}

} // namespace morvu::IntroOffersListTests
