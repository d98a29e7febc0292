// Sales and payouts for people: the sales page, the payout rows and their dots, the period's
// first day, and the note on amounts left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Sales/MoneyText.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "support/Decoding.h"
#include "support/Moments.h"

namespace MoneyTextTests {

using namespace morvu;
using Lines = std::vector<std::string>;
using Regions = std::optional<std::vector<std::string>>;

// A fixed moment, noon UTC on 2026-03-10, so every expected period, year suffix and paid-or-not
// decision in these tests comes out the same on any machine.
const Moment now = test::at("2026-03-10T12:00:00Z");
// The plain style renders lines with no style marks at all; the styled one adds marks, which
// terminal() turns into escape sequences for comparison.
const TextStyle plain{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    // Converts each line in place on the by-value copy, so the caller's rendered lines stay
    // untouched for the plain-text checks.
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// Builds a run of n spaces, so expected lines spell out their column padding as counts.
std::string sp(std::size_t n) { return std::string(n, ' '); }

// A page's first line with the gap before its ids closed up to the least one, three spaces.
std::string closedUp(const std::string& header) {
    // Only the first run of three spaces is taken as the gap; titles such as "Last 7 days in SE
    // and eu" hold single spaces only, so the gap found is the one before the ids.
    const auto gap = header.find("   ");
    if (gap == std::string::npos) return header;
    // Keeps the text before the gap, then three spaces, then everything from the first non-space
    // after it: "Last day" plus 33 spaces plus "UTC" becomes "Last day   UTC".
    return header.substr(0, gap) + sp(3) + header.substr(header.find_first_not_of(' ', gap));
}

// An answer with `countries` countries, most downloads first, the first without proceeds.
AppSales answer(const std::string& extra, int countries) {
    // Country i gets storefront "c<i>" and 1000 - 100*i downloads, so three countries give 1,000,
    // 900 and 800; each after the first gets proceeds i.5, so c1 has 1.5 and c2 has 2.5.
    std::string list;
    for (int i = 0; i < countries; ++i) {
        if (i > 0) list += ",";
        list += R"({"storefront": "c)" + std::to_string(i) + R"(", "downloads": )" + std::to_string(1000 - i * 100) +
                (i == 0 ? "" : R"(, "proceeds": )" + std::to_string(i) + ".5") + "}";
    }
    // The totals are the same for every call; `extra` is spliced after the countries array, so it
    // must begin with a comma; zero countries gives an empty array.
    return test::read<AppSales>(R"({"downloads": 4321, "redownloads": 56, "updates": 1, "proceeds": 1234.5,
        "currency": "USD", "countries": [)" + list + "]" + extra + "}");
}

// Seven countries, a "to" day and source "1": the full page with title, period, totals and the
// cut-off country list, in both plain and styled form.
TEST(MoneyText, TheSalesPageOfAWeekInThreeRegions) {
    const auto sales = test::read<AppSales>(R"({"source": "1", "to": "2026-03-09",
        "downloads": 1234, "redownloads": 56, "updates": 1, "proceeds": 1234.5, "currency": "USD", "countries": [
        {"storefront": "us", "downloads": 800, "proceeds": 700}, {"storefront": "se", "downloads": 200},
        {"storefront": "no", "downloads": 100}, {"storefront": "de", "downloads": 80},
        {"storefront": "fi", "downloads": 54}, {"storefront": "dk", "downloads": 30},
        {"storefront": "is", "downloads": 1}]})");
    // "se" and "no" are shown upper case while "eu" stays as given; counting back six days from
    // Mar 9 gives Mar 3; source "1" names Pacific Time; the five largest countries are listed and
    // the other two are counted in the closing line, and US's own proceeds do not appear without
    // all.
    const Lines expected{
        "Last 7 days in SE, NO and eu   Mar 3 \u2013 Mar 9, Pacific Time",
        "",
        "Downloads  1,234 \u00B7 56 redownloads \u00B7 1 update",
        "Proceeds   about $1,234.50",
        "",
        "Most downloads",
        "  US  800",
        "  SE  200",
        "  NO  100",
        "  DE   80",
        "  FI   54",
        "  \u2026and 2 more countries: --all lists them",
    };
    EXPECT_EQ(MoneyText::sales(sales, 7, Regions({"se", "no", "eu"}), false, plain, now), expected);

    // The same page with styles, turned into the bytes a terminal would get, so the bold and dim
    // ranges can be checked exactly.
    const Lines on = terminal(MoneyText::sales(sales, 7, Regions({"se", "no", "eu"}), false, styled, now));
    ASSERT_EQ(on.size(), expected.size());
    EXPECT_EQ(on[0], "\x1b[1mLast 7 days in SE, NO and eu\x1b[22m   \x1b[2mMar 3 \u2013 Mar 9, Pacific Time\x1b[22m");
    EXPECT_EQ(on[2], "\x1b[2mDownloads\x1b[22m  1,234 \x1b[2m\u00B7 56 redownloads \u00B7 1 update\x1b[22m");
    EXPECT_EQ(on[5], "\x1b[1mMost downloads\x1b[22m");
    EXPECT_EQ(on[11], "  \x1b[2m\u2026and 2 more countries: --all lists them\x1b[22m");
    // Stripping the marks from every styled line gives back the plain line exactly, so styling
    // adds no visible characters.
    for (std::size_t i = 0; i < on.size(); ++i) EXPECT_EQ(TextStyle::plain(on[i]), expected[i]) << i;

    // The ids end with the widest line once the body is wider than the title needs.
    const Lines alone = MoneyText::sales(answer("", 0), 1, std::nullopt, false, plain, now);
    EXPECT_EQ(alone[0], "Last day" + sp(33) + "UTC");
    // The totals line "Downloads  4,321 · 56 redownloads · 1 update" is 44 columns wide, and 8 +
    // 33 + 3 for the header is 44 too.
    EXPECT_EQ(TextStyle::width(alone[0]), TextStyle::width(alone[2])) << alone[2];
}

TEST(MoneyText, TitleAndPeriod) {
    struct Case {
        std::int64_t days;
        Regions regions;
        std::string extra; // members added to the answer
        std::string header;
    };
    // Without "to" only the zone is shown; with it the period starts days - 1 before "to"; source
    // "1" gives Pacific Time while "2" or none gives UTC; a non-empty days list sets the first
    // day; an end outside 2026 carries its year; a "to" that is not a date is shown as sent.
    const Case cases[] = {
        {1, std::nullopt, "", "Last day   UTC"},
        {28, std::nullopt, "", "Last 28 days   UTC"},
        {7, Regions({"se", "eu"}), "", "Last 7 days in SE and eu   UTC"},
        {7, Regions({"SWE", "europe", "latinamerica"}), "", "Last 7 days in SWE, europe and latinamerica   UTC"},
        {7, std::nullopt, R"(, "to": "2026-03-09")", "Last 7 days   Mar 3 \u2013 Mar 9, UTC"},
        {1, std::nullopt, R"(, "to": "2026-03-09")", "Last day   Mar 9, UTC"},
        {7, std::nullopt, R"(, "to": "2026-03-09", "source": "1")", "Last 7 days   Mar 3 \u2013 Mar 9, Pacific Time"},
        {7, std::nullopt, R"(, "to": "2026-03-09", "source": "2")", "Last 7 days   Mar 3 \u2013 Mar 9, UTC"},
        {7, std::nullopt, R"(, "source": "1")", "Last 7 days   Pacific Time"},
        // The first day of the days the service sent wins over counting back.
        {30, std::nullopt, R"(, "to": "2026-03-09", "days": [{"day": "2026-03-06", "downloads": 1, "proceeds": 1, "sales": 1}])",
         "Last 30 days   Mar 6 \u2013 Mar 9, UTC"},
        {7, std::nullopt, R"(, "to": "2026-03-09", "days": [])", "Last 7 days   Mar 3 \u2013 Mar 9, UTC"},
        // Counting back crosses a year end and a leap day; another year is written with its year.
        {3, std::nullopt, R"(, "to": "2026-01-01")", "Last 3 days   Dec 30, 2025 \u2013 Jan 1, UTC"},
        {2, std::nullopt, R"(, "to": "2024-03-01")", "Last 2 days   Feb 29, 2024 \u2013 Mar 1, 2024, UTC"},
        {7, std::nullopt, R"(, "to": "soon")", "Last 7 days   soon, UTC"},
    };
    // Each case uses zero countries and closes up the header gap, since the gap's width follows
    // the totals line rather than the title.
    for (const auto& c : cases) {
        // No countries: the header's gap is the least one, whatever the totals' width.
        const Lines lines = MoneyText::sales(answer(c.extra, 0), c.days, c.regions, false, plain, now);
        EXPECT_EQ(closedUp(lines.at(0)), c.header) << c.extra;
    }
}

// The word after each count is singular only for 1, so 0 updates stays plural; a whole euro amount
// shows without cents, as "about €12".
TEST(MoneyText, TotalsCountWordsByTheirNumber) {
    const auto sales = test::read<AppSales>(R"({"downloads": 0, "redownloads": 1, "updates": 0, "proceeds": 12,
        "currency": "EUR", "countries": []})");
    const Lines lines = MoneyText::sales(sales, 30, std::nullopt, false, plain, now);
    // The header is "Last 30 days" (12) + 24 + "UTC" (3) = 39 columns, the width of the totals
    // line "Downloads  0 · 1 redownload · 0 updates".
    const Lines expected{"Last 30 days" + sp(24) + "UTC", "", "Downloads  0 \u00B7 1 redownload \u00B7 0 updates", "Proceeds   about \u20AC12"};
    EXPECT_EQ(lines, expected) << "no countries: the page ends with the totals";
}

TEST(MoneyText, FiveCountriesUnlessAll) {
    struct Case {
        int countries;
        bool all;
        std::size_t rows;
        std::string closing; // "" for none
    };
    // More than five countries without all gives five rows plus a closing line whose noun follows
    // the count left out; exactly five or fewer gives no closing line; with all, every country
    // gets a row.
    const Case cases[] = {
        {7, false, 5, "  \u2026and 2 more countries: --all lists them"},
        {6, false, 5, "  \u2026and 1 more country: --all lists them"},
        {5, false, 5, ""},
        {1, false, 1, ""},
        {7, true, 7, ""},
    };
    for (const auto& c : cases) {
        const Lines lines = MoneyText::sales(answer("", c.countries), 7, std::nullopt, c.all, plain, now);
        // Everything after the heading is the section, so the expected size counts the closing
        // line when there is one.
        const auto heading = std::find(lines.begin(), lines.end(), "Most downloads");
        ASSERT_NE(heading, lines.end());
        const Lines section(heading + 1, lines.end());
        EXPECT_EQ(section.size(), c.rows + (c.closing.empty() ? 0 : 1)) << c.countries << " " << c.all;
        if (!c.closing.empty()) {
            EXPECT_EQ(section.back(), c.closing);
        }
    }

    // With all, each country's proceeds stand right-aligned; one without ends after its downloads.
    const Lines all = MoneyText::sales(answer("", 3), 7, std::nullopt, true, plain, now);
    const Lines rows(all.end() - 3, all.end());
    // Storefronts are upper-cased, downloads are right-aligned to the widest, "1,000", and c0,
    // which has no proceeds, ends right after its downloads.
    const Lines expected{"  C0  1,000", "  C1    900  $1.50", "  C2    800  $2.50"};
    EXPECT_EQ(rows, expected);
}

TEST(MoneyText, ServiceTextReachesPeopleWithoutControls) {
    // Both the "to" day and a storefront carry escape sequences from the service.
    const auto sales = test::read<AppSales>(R"({"to": "\u001b]0;x\u0007soon", "downloads": 1, "redownloads": 0,
        "updates": 0, "proceeds": 1, "currency": "USD", "countries": [{"storefront": "\u001b[2Jse", "downloads": 1}]})");
    // The plain style adds no escapes, so any ESC byte found here could only have come through
    // from the service's text.
    for (const auto& line : MoneyText::sales(sales, 7, std::nullopt, false, plain, now))
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

Payouts months(const std::string& list) {
    // Wraps the given month objects in a EUR payouts answer; an empty list gives an answer with no
    // months.
    return test::read<Payouts>(R"({"currency": "EUR", "months": [)" + list + "]}");
}

TEST(MoneyText, PayoutRowsByTheFirstRuleThatHolds) {
    // Today is 2026-03-10 in UTC; in Los Angeles it is still the morning of the same day.
    const auto payouts = months(R"(
        {"month": "2026-01-01", "payDay": "2026-03-10", "amount": 1204.5},
        {"month": "2026-02-01", "payDay": "2026-03-11", "amount": 980},
        {"month": "2025-12-01", "payDay": "2026-02-05", "amount": 10, "estimate": 9},
        {"month": "2026-03-01", "payDay": "2026-03-01", "estimate": 700.25},
        {"month": "2026-04-01", "payDay": "2026-06-04"})");
    // Months in the current year show no year, December 2025 shows its year; the amount column is
    // right-aligned, and a month with neither amount nor estimate shows a dash.
    const Lines expected{
        "  Earnings" + sp(7) + "Pay day" + sp(5) + "Amount",
        "\u25CF January" + sp(8) + "Mar 10" + sp(3) + "\u20AC1,204.50",
        "\u25CF February" + sp(7) + "Mar 11" + sp(8) + "\u20AC980  not paid yet",
        "\u25CF December 2025" + sp(2) + "Feb 5" + sp(10) + "\u20AC10",
        "\u25CF March" + sp(10) + "Mar 1" + sp(6) + "\u20AC700.25  estimated until Apple's report is out",
        "\u25CF April" + sp(10) + "Jun 4" + sp(12) + "\u2013  awaiting Apple's report",
    };
    EXPECT_EQ(MoneyText::payouts(payouts, plain, now), expected);

    const Lines on = terminal(MoneyText::payouts(payouts, styled, now));
    ASSERT_EQ(on.size(), expected.size());
    EXPECT_EQ(on[0], "\x1b[2m" + expected[0] + "\x1b[22m");
    // The dot is three bytes in UTF-8, so substr(3) drops it from the plain line and the rest must
    // follow the coloured dot unchanged.
    EXPECT_EQ(on[1], "\x1b[32m\u25CF\x1b[39m" + expected[1].substr(3)) << "paid on the day: green";
    EXPECT_EQ(on[2], "\x1b[33m\u25CF\x1b[39m February" + sp(7) + "Mar 11" + sp(8) + "\u20AC980  \x1b[2mnot paid yet\x1b[22m");
    // 13 bytes is the coloured dot alone: a five-byte colour sequence, the three-byte dot and a
    // five-byte reset.
    EXPECT_EQ(on[3].substr(0, 13), "\x1b[32m\u25CF\x1b[39m") << "an amount with an estimate is paid by its day";
    EXPECT_EQ(on[4].substr(0, 13), "\x1b[33m\u25CF\x1b[39m") << "an estimate is never compared with today";
    EXPECT_EQ(on[5], "\x1b[33m\u25CF\x1b[39m April" + sp(10) + "Jun 4" + sp(12) +
                         "\x1b[2m\u2013\x1b[22m  \x1b[2mawaiting Apple's report\x1b[22m");
    for (std::size_t i = 0; i < on.size(); ++i) EXPECT_EQ(TextStyle::plain(on[i]), expected[i]) << i;

    // With no months the column gaps shrink to two spaces, since no row widens them.
    const Lines none{"  Earnings  Pay day  Amount"};
    EXPECT_EQ(MoneyText::payouts(months(""), plain, now), none) << "without months, the header alone";
}

TEST(MoneyText, TodayIsTheUtcDay) {
    // 23:30 in UTC is still the same UTC day, whatever the user's zone says.
    const auto payouts = months(R"({"month": "2026-01-01", "payDay": "2026-03-11", "amount": 5})");
    // Pay day 2026-03-11 against 23:30 UTC on the 10th: still unpaid.
    const Lines before = MoneyText::payouts(payouts, plain, test::at("2026-03-10T23:30:00Z"));
    EXPECT_NE(before[1].find("not paid yet"), std::string::npos) << before[1];
    // At midnight UTC the day has come, so the row no longer says it is unpaid.
    const Lines after = MoneyText::payouts(payouts, plain, test::at("2026-03-11T00:00:00Z"));
    EXPECT_EQ(after[1].find("not paid yet"), std::string::npos) << after[1];
}

TEST(MoneyText, DayBefore) {
    struct Case {
        const char* day;
        std::int64_t count;
        const char* expected;
    };
    // Counting back crosses leap days by the century rule (2000 has Feb 29, 1900 does not) and
    // year ends; 365 days before 2025-03-01 is 2024-03-01; a count of 0 returns the day as given;
    // text that is not a real YYYY-MM-DD day, a result outside four-digit years, or an extreme
    // count leaves the input unchanged.
    const Case cases[] = {
        {"2024-03-01", 1, "2024-02-29"}, {"2026-01-01", 1, "2025-12-31"}, {"2026-03-09", 6, "2026-03-03"},
        {"2026-03-09", 0, "2026-03-09"}, {"2025-03-01", 365, "2024-03-01"}, {"2023-03-01", 1, "2023-02-28"},
        {"2000-03-01", 1, "2000-02-29"}, {"1900-03-01", 1, "1900-02-28"},
        // Not such a day: unchanged.
        {"yesterday", 1, "yesterday"}, {"2026-02-30", 1, "2026-02-30"}, {"2026-3-9", 1, "2026-3-9"},
        {"2026-03-09T00:00:00Z", 1, "2026-03-09T00:00:00Z"}, {"", 1, ""},
        // Out of the four-digit years, or a count no calendar reaches: unchanged.
        {"0000-01-01", 1, "0000-01-01"}, {"2026-03-09", INT64_MAX, "2026-03-09"},
        {"2026-03-09", INT64_MIN, "2026-03-09"}, {"9999-12-31", -1, "9999-12-31"},
    };
    for (const auto& c : cases) EXPECT_EQ(MoneyText::dayBefore(c.day, c.count), c.expected) << c.day << " " << c.count;
}

TEST(MoneyText, TheNoteOnAmountsLeftOut) {
    // No note when "unconverted" is absent or an empty list.
    EXPECT_FALSE(MoneyText::leftOut(answer("", 0)));
    EXPECT_FALSE(MoneyText::leftOut(answer(R"(, "unconverted": [])", 0)));
    // One sentence lists each amount in the order sent with its currency's symbol, cents only
    // where the amount has them: 12.5 becomes €12.50 while 3 and 120 stay whole.
    EXPECT_EQ(MoneyText::leftOut(answer(R"(, "unconverted": [{"currency": "EUR", "amount": 12.5},
        {"currency": "GBP", "amount": 3}, {"currency": "JPY", "amount": 120}])", 0)),
              "Proceeds leave out \u20AC12.50, \u00A33, \u00A5120, which morvu has no exchange rate for on their days yet.");
}

} // namespace MoneyTextTests
