/*
 * End-to-end tests of the prices tiers command. Each test registers a canned answer for the tiers
 * path on a FakeService and runs the command through Run with a token, sometimes with a COLUMNS
 * width. It then checks the exit code, the exact output and the requests the fake recorded.
 * Together the tests cover the text layout around today's price, the query that is sent, refusals
 * before any request, the csv, md and json outputs, answers without a current price, a free
 * product, prices with more digits than a double holds, and the help of the prices group.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace morvu::PricesTiersTests {

using test::FakeService;

using PricesTiers = test::ToolTest;

// Every test routes GET on this path alone; the query is not part of the route, so tests check it
// through rawQuery on the recorded requests.
constexpr const char* tiersPath = "/v1/apps/1234567/prices/tiers";


TEST_F(PricesTiers, ListsTheWindowAroundTodaysPriceAcrossTheColumns) {
    FakeService service;
    service.on("GET", tiersPath).json(200, test::Answers::usTiers);
    // COLUMNS pins the terminal width, so the layout does not depend on where the tests run; 80
    // gives two columns side by side.
    auto result = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").env("COLUMNS", "80").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Today's price is 4.99, marked now. The window runs from half to double of it: 4.99 / 2 =
    // 2.495, shown as $2.50, and 4.99 × 2 = $9.98. Ten tiers fall inside, so they fill the first
    // column top to bottom, five rows, then the second. The six tiers outside are only counted.
    // The dot marks nice tiers, and taken is 15% because the answer reports the Small Business
    // Program.
    EXPECT_EQ(result.out,
              "The app in United States (USD)\n"
              "     price  proceeds  taken             price  proceeds  taken\n"
              "   \u25CF $2.99  $2.54     15%             \u00B7 $5.49  $4.67     15%  \n"
              "   \u00B7 $3.49  $2.97     15%             \u25CF $5.99  $5.09     15%  \n"
              "   \u25CF $3.99  $3.39     15%             \u25CF $6.99  $5.94     15%  \n"
              "   \u00B7 $4.49  $3.82     15%             \u25CF $7.99  $6.79     15%  \n"
              "   \u25CF $4.99  $4.24     15%   now       \u25CF $8.99  $7.64     15%  \n"
              "6 more outside $2.50 to $9.98: --all lists every one, --from and --to a range.\n"
              "\u25CF Nice price tier. Today's price says now.\n"
              "Proceeds as reported by Apple, after its commission and, in some regions, taxes;\n"
              "taken, both as a share of the price.\n"
              "Small Business Program active: Apple takes 15%.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    // No --country was given, yet the one request still carries country=us.
    EXPECT_EQ(service.requests()[0].rawQuery, "country=us");

    // Below 80 columns the two columns no longer fit side by side; wider, a third one does.
    auto narrow = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").env("COLUMNS", "60").go();
    EXPECT_EQ(narrow.exit, 0) << narrow.err;
    // At 60 columns the header line holds the column labels once, followed directly by a newline.
    EXPECT_NE(narrow.out.find("\n     price  proceeds  taken\n"), std::string::npos) << narrow.out;
    auto wide = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").env("COLUMNS", "120").go();
    // Cuts the output at the second newline, keeping the title and the column header line.
    const std::string header = wide.out.substr(0, wide.out.find('\n', wide.out.find('\n') + 1));
    std::size_t columns = 0;
    // Counts each occurrence of the label group in the header line; at 120 columns there are
    // three.
    for (auto at = header.find("price  proceeds  taken"); at != std::string::npos;
         at = header.find("price  proceeds  taken", at + 1))
        ++columns;
    EXPECT_EQ(columns, 3u) << wide.out;
}

TEST_F(PricesTiers, SendsTheCountryAsTypedBeforeTheProduct) {
    FakeService service;
    // The same answer serves every run: country SE and no tiers.
    service.on("GET", tiersPath).json(200, R"({"country": "SE", "tiers": []})");
    for (const char* country : {"SE", "eu"}) {
        auto result = Run{"prices", "tiers", "pro.monthly", "--country", country, "--app", "1234567"}
                          .service(service)
                          .token("t")
                          .go();
        EXPECT_EQ(result.exit, 0) << result.err;
        // The country goes out exactly as typed, SE upper case and eu lower case, and always
        // before product in the query.
        EXPECT_EQ(service.requests().back().rawQuery, "country=" + std::string(country) + "&product=pro.monthly");
    }
    auto empty = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").go();
    // No --country here, so the title comes from the answer's SE, shown as Sweden. The answer has
    // no currency, so no parentheses follow.
    EXPECT_EQ(empty.out, "The app in Sweden\n  Apple has no prices for it there.\n");
}

TEST_F(PricesTiers, RefusesBadLinesBeforeAnythingIsSent) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // 0 and 0.00 are refused, and so is 4.999, which has more digits than a customer pays.
    const std::string price = "A price is a number, as customers pay it: 4.99.";
    const std::vector<Case> cases{
        {{"--from", "0"}, price},
        {{"--to", "0.00"}, price},
        {{"--from", "4.999"}, price},
        {{"--all", "--from", "5"}, "--all lists every price: leave out --from and --to."},
        {{"--json", "--to", "5"}, "--json has every price: leave out --from and --to."},
        {{"--output", "json", "--to", "5"}, "--json has every price: leave out --from and --to."},
        {{"--all", "--json", "--from", "5"}, "--all lists every price: leave out --from and --to."},
        {{"--country", "sweden"}, "--country is a storefront (se) or Apple's territory (SWE)."},
        {{"com.x/pro"}, "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro."},
    };
    // No routes are registered and one fake serves every case, so a single request from any case
    // makes the final check fail.
    FakeService service;
    for (const auto& c : cases) {
        std::vector<std::string> words{"prices", "tiers", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = Run(words).service(service).token("t").go();
        // On failure, prints the words of the case that broke.
        EXPECT_EQ(result.exit, 2) << ::testing::PrintToString(c.words);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PricesTiers, RowsListTheWindowOrEveryTierAndJsonTheAnswer) {
    FakeService service;
    service.on("GET", tiersPath).json(200, test::Answers::usTiers);
    auto csv = Run{"prices", "tiers", "--app", "1234567", "--output", "csv", "--from", "5", "--to", "6"}
                   .service(service)
                   .token("t")
                   .go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // Only 5.49 and 5.99 lie between 5 and 6. Nice and Current are written as yes or no, and the
    // currency sits in each row.
    EXPECT_EQ(csv.out, "Price,Proceeds,Currency,Nice,Current\n5.49,4.67,USD,no,no\n5.99,5.09,USD,yes,no\n");

    // No tier in the window: every tier.
    auto all = Run{"prices", "tiers", "--app", "1234567", "--output", "csv", "--from", "20"}
                   .service(service)
                   .token("t")
                   .go();
    // Seventeen newlines: the header plus all sixteen tiers of usTiers, the ten in the window and
    // the six outside.
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 17) << all.out;
    auto md = Run{"prices", "tiers", "--app", "1234567", "--output", "md", "--to", "0.99"}.service(service).token("t").go();
    // With --to 0.99 the test only needs the markdown header, which appears in pipe-separated
    // form.
    EXPECT_NE(md.out.find("| Price | Proceeds | Currency | Nice | Current |"), std::string::npos) << md.out;

    auto json = Run{"prices", "tiers", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    // --json prints the service's answer. Both sides are parsed, so key order and spacing do not
    // matter.
    EXPECT_EQ(Json::parse(json.out), Json::parse(test::Answers::usTiers));
}

TEST_F(PricesTiers, WithoutAPriceTodayTheTextSaysSoAndTheTableListsEveryTier) {
    FakeService service;
    service.on("GET", tiersPath)
        .json(200, R"({"country": "us", "currency": "USD", "tiers": [{"price": 0.99}, {"price": 1.99}]})");
    auto text = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").go();
    // No tier is marked current, so there is no window to centre on, and the text says which
    // options to use instead.
    EXPECT_EQ(text.out, "The app in United States (USD)\n"
                        "  It has no price there today to list around: --from and --to pick a range, --all lists "
                        "every one.\n");
    auto csv = Run{"prices", "tiers", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    // The table lists every tier. The answer has no proceeds, so that field stays empty.
    EXPECT_EQ(csv.out, "Price,Proceeds,Currency,Nice,Current\n0.99,,USD,no,no\n1.99,,USD,no,no\n");
}

TEST_F(PricesTiers, AFreeProductListsItsCheapestThirty) {
    // Today free, 45 tiers: 0, 1, 2, … 44.
    std::string tiers = R"({"country": "us", "currency": "USD", "tiers": [{"price": 0, "current": true})";
    // Appends the tiers 1 to 44, none of them current.
    for (int price = 1; price < 45; ++price) tiers += R"(, {"price": )" + std::to_string(price) + "}";
    FakeService service;
    service.on("GET", tiersPath).json(200, tiers + "]}");
    auto csv = Run{"prices", "tiers", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // A half-to-double window around 0 would be empty, so the cheapest thirty are listed: the
    // header plus 0 to 29 gives 31 lines.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 31) << csv.out;
    EXPECT_NE(csv.out.find("\n29,,USD,no,no\n"), std::string::npos) << csv.out;
    // Tier 30 is the first one left out.
    EXPECT_EQ(csv.out.find("\n30,"), std::string::npos) << csv.out;
    auto text = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").env("COLUMNS", "80").go();
    // 45 tiers minus the 30 listed leaves 15, all above $29.
    EXPECT_NE(text.out.find("15 more over $29: --all lists every one, --from and --to a range."), std::string::npos)
        << text.out;
}

TEST_F(PricesTiers, TiersADoubleCantHoldKeepTheirDigits) {
    // Read as doubles, today's 4.9949999999999999999 became 4.995: the window reached 9.99 and the
    // tier showed as 5.
    FakeService service;
    service.on("GET", tiersPath)
        .json(200, R"({"country": "us", "currency": "USD", "tiers": [{"price": 1.99},
            {"price": 4.9949999999999999999, "current": true}, {"price": 9.99}, {"price": 19.980000000000000001}]})");
    // Held as cents, today's price is 4.99. The window then reaches 9.98, so 9.99 is out, and 1.99
    // is below the half.
    auto window = Run{"prices", "tiers", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(window.exit, 0) << window.err;
    EXPECT_EQ(window.out, "Price,Proceeds,Currency,Nice,Current\n4.99,,USD,no,yes\n")
        << "half to double today's price leaves 9.99 out";
    auto all = Run{"prices", "tiers", "--app", "1234567", "--output", "csv", "--all"}.service(service).token("t").go();
    EXPECT_EQ(all.exit, 0) << all.err;
    // With --all every tier appears. The long decimals are cut to cents: 4.99 and 19.98.
    EXPECT_EQ(all.out, "Price,Proceeds,Currency,Nice,Current\n1.99,,USD,no,no\n4.99,,USD,no,yes\n9.99,,USD,no,no\n"
                       "19.98,,USD,no,no\n")
        << "in cents, as customers pay them";
    auto text = Run{"prices", "tiers", "--app", "1234567"}.service(service).token("t").env("COLUMNS", "80").go();
    EXPECT_EQ(text.exit, 0) << text.err;
    // The text view must not round today's price up to $5.
    EXPECT_EQ(text.out.find("$5"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("$4.99"), std::string::npos) << text.out;
}

TEST_F(PricesTiers, ThePricesGroupAloneShowsItsHelp) {
    // Runs prices with no subcommand, with no service or token attached, and expects the help with
    // exit 0.
    auto result = Run{"prices"}.go();
    EXPECT_EQ(result.exit, 0) << result.err;
    const auto set = result.out.find("  set");
    const auto tiers = result.out.find("  tiers");
    const auto status = result.out.find("  status");
    const auto undo = result.out.find("  undo");
    EXPECT_NE(set, std::string::npos) << result.out;
    // The subcommands are listed in the order set, tiers, status, undo.
    EXPECT_LT(set, tiers);
    EXPECT_LT(tiers, status);
    EXPECT_LT(status, undo);
    EXPECT_NE(result.out.find("Change the price of the app"), std::string::npos) << result.out;
}

} // namespace morvu::PricesTiersTests
