/*
 * Checks the payouts command end to end: the currency query item, the table of months for people,
 * the CSV, Markdown and JSON output, the line shown when no months come back, and the exit codes
 * for failures. Each test registers a body for the payouts path on a FakeService and compares the
 * run's stdout, stderr and exit code. The no-payouts line is the whole of standard output for
 * people, but it moves to standard error whenever standard output carries rows or JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace PayoutsTests {

using morvu::Json;
using morvu::test::FakeService;
using Items = std::vector<std::pair<std::string, std::string>>;

using Payouts = morvu::test::ToolTest;

constexpr const char* payoutsPath = "/v1/payouts";
constexpr const char* noPayouts = "No payouts yet: they need a key with Finance.\n";

// A month paid long ago, one whose pay day lies far ahead, one estimated and one awaiting its
// report: the far years keep the rows the same whatever day the test runs on.
const std::string fourMonths = R"({"currency": "EUR", "team": "T1", "months": [
    {"month": "2001-01-01", "payDay": "2001-02-05", "amount": 1204.5},
    {"month": "2998-12-01", "payDay": "2999-01-05", "amount": 980},
    {"month": "2999-01-01", "payDay": "2999-02-05", "estimate": 700.255},
    {"month": "2999-02-01", "payDay": "2999-03-05"}]})";

// Builds a run of n spaces, so the expected padding in the table can be counted.
std::string sp(std::size_t n) { return std::string(n, ' '); }

TEST_F(Payouts, MonthsForPeopleWithTheirDots) {
    FakeService service;
    service.on("GET", payoutsPath).json(200, fourMonths);
    // The currency goes out upper-cased, as the only query item.
    auto result = Run{"payouts", "--currency", "sek"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(service.requests("GET", payoutsPath).at(0).queryItems, (Items{{"currency", "SEK"}}));
    // The columns have fixed widths: the month is padded to 15 after the dot and the pay day takes
    // 11. The amount is right-aligned in 11, so "€1,204.50" gets 2 spaces and "€980" 7, and
    // 700.255 rounds to 700.26. The note after the amount follows the month's state: none when
    // paid, not paid yet for a pay day ahead, the estimate note, or awaiting the report when there
    // is no amount.
    EXPECT_EQ(result.out, "  Earnings" + sp(7) + "Pay day" + sp(9) + "Amount\n"
                          "\u25CF January 2001" + sp(3) + "Feb 5, 2001" + sp(2) + "\u20AC1,204.50\n"
                          "\u25CF December 2998  Jan 5, 2999" + sp(7) + "\u20AC980  not paid yet\n"
                          "\u25CF January 2999" + sp(3) + "Feb 5, 2999" + sp(4) + "\u20AC700.26  estimated until Apple's report is out\n"
                          "\u25CF February 2999  Mar 5, 2999" + sp(10) + "\u2013  awaiting Apple's report\n");
    EXPECT_EQ(result.err, "");

    auto plain = Run{"payouts"}.service(service).token("t").go();
    EXPECT_EQ(plain.exit, 0) << plain.err;
    // Without --currency the query is empty.
    EXPECT_EQ(service.requests("GET", payoutsPath).at(1).rawQuery, "") << "no currency asked for, no item";
}

TEST_F(Payouts, RowsForOtherPrograms) {
    FakeService service;
    service.on("GET", payoutsPath).json(200, fourMonths);
    auto csv = Run{"payouts", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // CSV writes amounts as sent, 1204.5 and 980, but rounds the estimate to cents, and it repeats
    // the body's currency on each row.
    EXPECT_EQ(csv.out, "Earnings Month,Pay Day,Amount,Estimate,Currency\n"
                       "2001-01-01,2001-02-05,1204.5,,EUR\n"
                       "2998-12-01,2999-01-05,980,,EUR\n"
                       "2999-01-01,2999-02-05,,700.26,EUR\n"
                       "2999-02-01,2999-03-05,,,EUR\n");
    EXPECT_EQ(csv.err, "");

    auto json = Run{"payouts", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // JSON is the whole body, its team member too, with no next added.
    EXPECT_EQ(Json::parse(json.out), Json::parse(fourMonths)) << "the body, its team member too";
    EXPECT_FALSE(Json::parse(json.out).contains("next"));
    EXPECT_EQ(json.err, "");
}

TEST_F(Payouts, NoMonthsSaysSoWhereTheFormAllows) {
    FakeService service;
    const std::string none = R"({"currency": "USD", "months": []})";
    service.on("GET", payoutsPath).json(200, none);

    auto text = Run{"payouts"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    // With no months, the no-payouts line is the only text.
    EXPECT_EQ(text.out, noPayouts) << "the line is the whole of the text";
    EXPECT_EQ(text.err, "");

    auto md = Run{"payouts", "--output", "md"}.service(service).token("t").go();
    ASSERT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out.substr(0, md.out.find('\n')), "| Earnings Month | Pay Day | Amount | Estimate | Currency |");
    EXPECT_EQ(std::count(md.out.begin(), md.out.end(), '\n'), 2) << "the header and its rule alone: " << md.out;
    // Markdown and CSV keep the header on standard output and move the line to standard error.
    EXPECT_EQ(md.err, noPayouts);

    auto csv = Run{"payouts", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Earnings Month,Pay Day,Amount,Estimate,Currency\n");
    EXPECT_EQ(csv.err, noPayouts);

    auto json = Run{"payouts", "--output", "json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(none));
    EXPECT_EQ(json.err, noPayouts);
}

// A missing sign-in exits 3, a wrongly typed amount exits 9, and conflicting output options exit
// 2.
TEST_F(Payouts, FailuresPassThrough) {
    FakeService service;
    // No token: exit 3, and no request at all.
    auto signedOut = Run{"payouts"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3) << signedOut.err;
    EXPECT_TRUE(service.requests().empty());

    // A string amount makes the answer unreadable: exit 9, and nothing printed.
    service.on("GET", payoutsPath).json(200, R"({"currency": "USD", "months": [{"month": "2026-01-01", "payDay": "2026-03-05", "amount": "5"}]})");
    auto unreadable = Run{"payouts"}.service(service).token("t").go();
    EXPECT_EQ(unreadable.exit, 9) << unreadable.err;
    EXPECT_EQ(unreadable.out, "");

    // --json with --output is refused with 2.
    auto refused = Run{"payouts", "--json", "--output", "md"}.service(service).token("t").go();
    EXPECT_EQ(refused.exit, 2) << refused.err;
}

} // namespace PayoutsTests
