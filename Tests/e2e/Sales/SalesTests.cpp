/*
 * Checks the sales command end to end: the query sent for its options, the page for people, the
 * CSV and Markdown day rows, the JSON body, and refusals. Options are checked before the sign-in
 * and before any request, so bad words exit 2 with nothing sent. Amounts left out of the proceeds
 * for want of a rate produce a note that ends the text for people and goes to standard error in
 * the other modes. Amounts must keep every decimal digit, and an answer of the wrong shape prints
 * nothing and exits 9. The last test checks that the root help puts sales and payouts after
 * reviews.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace SalesTests {

using morvu::Json;
using morvu::test::FakeService;
using Items = std::vector<std::pair<std::string, std::string>>;

using Sales = morvu::test::ToolTest;

constexpr const char* salesPath = "/v1/apps/1234567/sales";
// Expected on standard error whenever the answer's shape is wrong.
constexpr const char* unexpected = "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.";

// A week in another year (so every day is written with its year), seven countries, two
// amounts left out of the proceeds, and a member no model names.
const std::string week = R"({"source": "1", "to": "2020-03-09", "downloads": 1234, "redownloads": 56, "updates": 1,
    "proceeds": 1234.5, "currency": "USD", "tier": {"b": 1, "a": "x/y"},
    "days": [{"day": "2020-03-08", "downloads": 34, "proceeds": 12.345, "sales": 20},
             {"day": "2020-03-09", "downloads": 1200, "proceeds": 1222.155, "sales": 1500.1}],
    "unconverted": [{"currency": "EUR", "amount": 12.5}, {"currency": "GBP", "amount": 3}],
    "countries": [{"storefront": "us", "downloads": 800, "proceeds": 700}, {"storefront": "se", "downloads": 200},
        {"storefront": "no", "downloads": 100}, {"storefront": "de", "downloads": 80},
        {"storefront": "fi", "downloads": 54}, {"storefront": "dk", "downloads": 30},
        {"storefront": "is", "downloads": 1}]})";

// Built from the two unconverted amounts, 12.5 in euros and 3 in pounds, written with their
// currency symbols.
const std::string leftOutNote =
    "Proceeds leave out \u20AC12.50, \u00A33, which morvu has no exchange rate for on their days yet.\n";

// A run with no options asks for 30 days and prints the summary page for people.
TEST_F(Sales, AsksForThirtyDaysAndPrintsThePageForPeople) {
    FakeService service;
    service.on("GET", salesPath).json(200, week);
    auto result = Run{"sales", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const auto requests = service.requests("GET", salesPath);
    ASSERT_EQ(requests.size(), 1u);
    // By default only days=30 goes out.
    EXPECT_EQ(requests[0].rawQuery, "days=30") << "no other item when no option asks for one";
    // The range runs from the first to the last day listed, in the tests' zone. The totals come
    // from the body, with "update" singular for 1. The five countries with most downloads are
    // listed with their counts right-aligned, and the other two of seven are counted in the
    // ellipsis line.
    EXPECT_EQ(result.out, "Last 30 days   Mar 8, 2020 \u2013 Mar 9, 2020, Pacific Time\n"
                          "\n"
                          "Downloads  1,234 \u00B7 56 redownloads \u00B7 1 update\n"
                          "Proceeds   about $1,234.50\n"
                          "\n"
                          "Most downloads\n"
                          "  US  800\n"
                          "  SE  200\n"
                          "  NO  100\n"
                          "  DE   80\n"
                          "  FI   54\n"
                          "  \u2026and 2 more countries: --all lists them\n" +
                              leftOutNote);
    EXPECT_EQ(result.err, "");
}

// Options go out in a fixed order, whatever order they are given in, and the regions asked for
// appear in the page's title.
TEST_F(Sales, SendsTheOptionsInTheirOrderAndShowsThemOnThePage) {
    FakeService service;
    service.on("GET", salesPath).json(200, week);
    auto result = Run{"sales", "--regions", "eu, SE", "--currency", "sek", "--days", "7", "--all", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const auto request = service.requests("GET", salesPath).at(0);
    // The items go out as days, then currency, then countries, whatever order the options came in.
    // The currency is upper-cased and the regions lower-cased and joined.
    EXPECT_EQ(request.queryItems, (Items{{"days", "7"}, {"currency", "SEK"}, {"countries", "eu,se"}}));
    // In the title eu stays lower-case while the country se is upper-cased.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
              "Last 7 days in eu and SE   Mar 8, 2020 \u2013 Mar 9, 2020, Pacific Time");
    // With --all every country is listed, IS included, and a proceeds amount shows only for the
    // country that has one, US here.
    EXPECT_NE(result.out.find("  US  800  $700\n  SE  200\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  IS    1\n"), std::string::npos) << "--all lists every country: " << result.out;
    EXPECT_EQ(result.out.find("more countries"), std::string::npos) << result.out;

    // An empty currency still goes, empty; the service decides what it means.
    auto empty = Run{"sales", "--app", "1234567", "--currency", "", "--days", "365"}.service(service).token("t").go();
    ASSERT_EQ(empty.exit, 0) << empty.err;
    // The empty currency is still sent, after days.
    EXPECT_EQ(service.requests("GET", salesPath).at(1).queryItems, (Items{{"days", "365"}, {"currency", ""}}));
    auto one = Run{"sales", "--app", "1234567", "--days", "1"}.service(service).token("t").go();
    EXPECT_EQ(one.exit, 0) << one.err;
    // One day reads "Last day" rather than a count.
    EXPECT_EQ(one.out.substr(0, 9), "Last day ");
}

// Bad options are refused with exit 2 before any request is made.
TEST_F(Sales, RefusesBadOptionsBeforeAnythingIsSent) {
    const std::string regionsRefusal =
        "regions are separated by commas, each a country (se, or Apple's territory SWE), eu, eur (the euro's) or one "
        "of Apple's regions: europe, asiapacific, latinamerica, uscanada or africamiddleeast.";
    // These are refused with exit 2: days outside 1 to 365 or not a number, unknown or empty
    // regions, --json with --output, and any value given to --all.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"sales", "--days", "0"}, "--days is from 1 to 365."},
        {{"sales", "--days", "366"}, "--days is from 1 to 365."},
        {{"sales", "--days", "-3"}, "--days is from 1 to 365."},
        {{"sales", "--days", "seven"}, "--days"},
        {{"sales", "--regions", "se,sweden"}, regionsRefusal},
        {{"sales", "--regions", ""}, regionsRefusal},
        {{"sales", "--json", "--output", "csv"}, "--json is --output json: one or the other."},
        {{"sales", "--all=no"}, "--all takes no value: give it alone, without =no."},
        {{"sales", "--all=true"}, "--all takes no value: give it alone, without =true."},
    };
    // A fresh service for each case means an empty request list proves this case sent nothing.
    for (const auto& [words, message] : cases) {
        FakeService service;
        auto result = Run(words).service(service).go(); // no sign-in either: the options come first
        EXPECT_EQ(result.exit, 2) << words.back() << ": " << result.err;
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(service.requests().empty()) << words.back();
    }

    FakeService service;
    // With valid options but no token the run exits 3, still sending nothing.
    auto signedOut = Run{"sales", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3) << signedOut.err;
    EXPECT_TRUE(service.requests().empty());
}

// CSV and Markdown hold one row per day, and the left-out note goes to standard error.
TEST_F(Sales, CsvAndMarkdownHoldTheDaysAndTheNoteGoesToStandardError) {
    FakeService service;
    service.on("GET", salesPath).json(200, week);
    auto csv = Run{"sales", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // Proceeds are rounded to cents, 12.345 to 12.35 and 1222.155 to 1222.16, while sales print as
    // given.
    EXPECT_EQ(csv.out, "Day,Downloads,Proceeds,Sales,Currency\n"
                       "2020-03-08,34,12.35,20,USD\n"
                       "2020-03-09,1200,1222.16,1500.1,USD\n");
    EXPECT_EQ(csv.err, leftOutNote);

    // The regions and --all change only what the service answers, never the rows.
    auto regions = Run{"sales", "--app", "1234567", "--output", "csv", "--all", "--regions", "eu"}
                       .service(service)
                       .token("t")
                       .go();
    EXPECT_EQ(regions.out, csv.out);

    auto md = Run{"sales", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    ASSERT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out.substr(0, md.out.find('\n')), "| Day | Downloads | Proceeds | Sales | Currency |");
    EXPECT_NE(md.out.find("| 2020-03-09 | 1200 | 1222.16 | 1500.1 | USD |"), std::string::npos) << md.out;
    // Markdown moves the note to standard error too.
    EXPECT_EQ(md.err, leftOutNote);
}

// An answer with no days and nothing left out gives header-only rows and no note.
TEST_F(Sales, AnAnswerWithoutDaysOrLeftOutAmounts) {
    FakeService service;
    service.on("GET", salesPath)
        .json(200, R"({"downloads": 0, "redownloads": 0, "updates": 0, "proceeds": 0, "currency": "EUR",
                      "unconverted": [], "countries": []})");
    auto csv = Run{"sales", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // With no days member, the CSV is the header alone.
    EXPECT_EQ(csv.out, "Day,Downloads,Proceeds,Sales,Currency\n");
    EXPECT_EQ(csv.err, "") << "an empty list of left-out amounts says nothing";

    auto text = Run{"sales", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    // With no days the range is blank padding and the zone reads UTC. Zero updates take the
    // plural.
    EXPECT_EQ(text.out, "Last 30 days" + std::string(25, ' ') + "UTC\n\nDownloads  0 \u00B7 0 redownloads \u00B7 0 updates\nProceeds   about \u20AC0\n");
}

// JSON output is the service's body alone, with the left-out note still on standard error.
TEST_F(Sales, JsonIsTheServicesBodyAlone) {
    FakeService service;
    service.on("GET", salesPath).json(200, week);
    auto result = Run{"sales", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const Json out = Json::parse(result.out);
    EXPECT_EQ(out, Json::parse(week));
    EXPECT_FALSE(out.contains("next"));
    // The output is pretty-printed with a two-space indent and keys sorted, "a" before "b", and
    // the slash in "x/y" is not escaped.
    EXPECT_NE(result.out.find("\"tier\": {\n    \"a\": \"x/y\",\n    \"b\": 1\n  }"), std::string::npos)
        << "keys sorted, slashes as they are: " << result.out;
    EXPECT_EQ(result.err, leftOutNote);

    auto output = Run{"sales", "--app", "1234567", "--output", "json"}.service(service).token("t").go();
    // --output json prints the same bytes and the same note.
    EXPECT_EQ(output.out, result.out);
    EXPECT_EQ(output.err, leftOutNote);
}

// Amounts too long for a double keep every digit in each output mode.
TEST_F(Sales, AmountsADoubleCantHoldKeepEveryDigit) {
    FakeService service;
    service.on("GET", salesPath)
        .json(200, R"({"downloads": 1, "redownloads": 0, "updates": 0, "proceeds": 12345678901234567.89, "currency": "USD",
            "days": [{"day": "2020-03-09", "downloads": 1, "proceeds": 12345678901234567.89, "sales": 1234567890123456789.015}],
            "countries": []})");
    auto csv = Run{"sales", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // 12345678901234567.89 has more digits than a double's 53 bits can hold, yet the CSV keeps
    // every one, and the sales amount's .015 rounds to .02 at cents.
    EXPECT_EQ(csv.out, "Day,Downloads,Proceeds,Sales,Currency\n2020-03-09,1,12345678901234567.89,1234567890123456789.02,USD\n")
        << "every digit, rounded to cents as CSV money is";

    auto text = Run{"sales", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    // The text must not show the double-rounded 12,345,678,901,234,568.
    EXPECT_EQ(text.out.find("12,345,678,901,234,568"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Proceeds   about $12,345,678,901,234,567.89\n"), std::string::npos) << text.out;

    auto json = Run{"sales", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // JSON keeps the literal digits, three decimals included.
    EXPECT_NE(json.out.find("\"sales\": 1234567890123456789.015"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"proceeds\": 12345678901234567.89,"), std::string::npos) << json.out;
}

TEST_F(Sales, AnUnreadableAnswerPrintsNothing) {
    // A string for proceeds, a fractional download count and a missing countries list each make
    // the answer unreadable.
    for (const char* body : {
             R"({"downloads": 1, "redownloads": 0, "updates": 0, "proceeds": "12.50", "currency": "USD", "countries": []})",
             R"({"downloads": 3.5, "redownloads": 0, "updates": 0, "proceeds": 1, "currency": "USD", "countries": []})",
             R"({"downloads": 1, "redownloads": 0, "updates": 0, "proceeds": 1, "currency": "USD"})",
         }) {
        FakeService service;
        service.on("GET", salesPath).json(200, body);
        auto result = Run{"sales", "--app", "1234567", "--json"}.service(service).token("t").go();
        // Even --json, which would print the body, refuses: exit 9 with the message, and nothing
        // on standard output.
        EXPECT_EQ(result.exit, 9) << body;
        EXPECT_NE(result.err.find(unexpected), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

// The root help lists reviews, sales, payouts and kit in that order, and sales has help of its
// own.
TEST_F(Sales, TheRootHelpListsSalesAndPayoutsAfterReviews) {
    auto result = Run{"--help"}.go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // Each position marks a command's line in the list. The order is checked with less-than, so
    // sales and payouts are asserted present first.
    const auto reviews = result.out.find("\n  reviews");
    const auto sales = result.out.find("\n  sales");
    const auto payouts = result.out.find("\n  payouts");
    const auto kit = result.out.find("\n  kit");
    ASSERT_NE(sales, std::string::npos) << result.out;
    ASSERT_NE(payouts, std::string::npos) << result.out;
    EXPECT_LT(reviews, sales);
    EXPECT_LT(sales, payouts);
    EXPECT_LT(payouts, kit);

    auto help = Run{"sales", "--help"}.go();
    EXPECT_EQ(help.exit, 0);
    // The sales help must say what the proceeds figure is.
    EXPECT_NE(help.out.find("Proceeds are Apple's estimate, after its commission and taxes, in the currency asked for."),
              std::string::npos)
        << help.out;
}

} // namespace SalesTests
