/*
 * Renders sales and payouts as styled lines for people, built from small helpers that put service
 * text on one line and write money in the answer's currency. sales assembles a page from a title,
 * a period-and-clock line, the totals and the country section. payouts aligns a table first, then
 * prefixes each data row with its dot and adds its remark, reading a list of marks kept in step
 * with the rows. dayBefore also supplies the period's first day when no days are sent.
 */
#include "MorvuCLI/Sales/MoneyText.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <set>
#include <utility>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::MoneyText {
namespace moneytext_detail {

// How many countries the page lists without `all`: the service sends them most downloads first.
constexpr std::size_t topCountries = 5;

// On one line, as everything of a page is: a line break or a tab shows as a space.
std::string shown(std::string_view serviceText) { return Unicode::onOneLine(serviceText); }

// Currency text from the service is put on one line before Format::money writes it.
std::string money(const Decimal& amount, std::string_view currency) {
    return Format::money(amount, shown(currency), false);
}

// Only exactly 1 takes the singular: 0 gives "0 updates", 1 gives "1 update", 2 gives "2 updates".
std::string counted(std::int64_t n, std::string_view singular, std::string_view plural) {
    return Format::number(n) + " " + std::string(n == 1 ? singular : plural);
}

// A days count of 1 gives "Last day" and 7 gives "Last 7 days"; an empty region list adds nothing,
// the same as none.
std::string title(std::int64_t days, const std::optional<std::vector<std::string>>& regions) {
    std::string out = days == 1 ? "Last day" : "Last " + std::to_string(days) + " days";
    if (regions && !regions->empty()) out += " in " + StoreCountry::said(*regions);
    return out;
}

// The period and the clock its days are counted in.
std::string ids(const AppSales& sales, std::int64_t days, Clock::Moment now) {
    // Only the exact text "1" picks Pacific Time; a missing source or any other word gives UTC.
    const std::string clock = sales.source == "1" ? "Pacific Time" : "UTC";
    // Without a last day the line is the clock name alone.
    if (!sales.to) return clock;
    const std::string& to = *sales.to;
    // The first day is the oldest day sent; without days it is counted back from the last, so 7
    // days start 6 days before it.
    const std::string first = sales.days && !sales.days->empty() ? sales.days->front().day : dayBefore(to, days - 1);
    std::string period = shown(Format::day(to, now));
    // A one-day period shows a single day; otherwise the first and last days are joined by an en
    // dash.
    if (first != to) period = shown(Format::day(first, now)) + " \u2013 " + period;
    return period + ", " + clock;
}

TextLayout::Lines totals(const AppSales& sales, TextStyle style) {
    // Redownloads and updates are dimmed beside the download count; proceeds carry "about" because
    // the service's figure is an estimate.
    const std::string others = "\u00B7 " + counted(sales.redownloads, "redownload", "redownloads") + " \u00B7 " +
                               counted(sales.updates, "update", "updates");
    return TextLayout::labelled({{"Downloads", Format::number(sales.downloads) + " " + style.dim(others)},
                                 {"Proceeds", "about " + money(sales.proceeds, sales.currency)}},
                                style);
}

TextLayout::Lines countries(const AppSales& sales, bool all, TextStyle style) {
    const auto& countries = sales.countries;
    // Without all, at most topCountries rows: 12 countries give 5 rows and 7 left over. With all,
    // every country gets a row plus a proceeds column.
    const std::size_t count = all ? countries.size() : std::min(countries.size(), topCountries);
    // No countries means no section at all rather than an empty heading.
    if (count == 0) return {};
    std::vector<Columns::Row> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& country = countries[i];
        Columns::Row row{Unicode::asciiUppered(shown(country.storefront)), Format::number(country.downloads)};
        // A country without a proceeds figure gets an empty cell, so every row keeps three columns
        // to align.
        if (all) row.push_back(country.proceeds ? money(*country.proceeds, sales.currency) : std::string());
        rows.push_back(std::move(row));
    }
    TextLayout::Lines lines = Columns::aligned(rows, {1, 2});
    // count never exceeds the size, so the unsigned subtraction cannot wrap; 12 countries with 5
    // shown say "7 more countries".
    if (const std::size_t more = countries.size() - count; more > 0)
        lines.push_back(style.dim("\u2026and " + counted(static_cast<std::int64_t>(more), "more country", "more countries") +
                                  ": --all lists them"));
    return TextLayout::section("Most downloads", lines, style);
}

} // namespace moneytext_detail

using namespace moneytext_detail;

Lines sales(const AppSales& sales, std::int64_t days, const std::optional<std::vector<std::string>>& regions,
            bool all, TextStyle style, Clock::Moment now) {
    // days feeds both the title and, when no days are sent, the first day of the period line.
    return TextLayout::page(title(days, regions), ids(sales, days, now),
                            {totals(sales, style), countries(sales, all, style)}, style);
}

Lines payouts(const Payouts& payouts, TextStyle style, Clock::Moment now) {
    // Today as YYYY-MM-DD, the first ten characters of IsoDate's form, the same cut that dayBefore
    // takes.
    const std::string today = IsoDate::format(now).substr(0, 10);
    struct Mark {
        bool paid;
        std::string_view remark;
    };
    std::vector<Columns::Row> rows{{"Earnings", "Pay day", "Amount"}};
    std::vector<Mark> marks;
    rows.reserve(payouts.months.size() + 1);
    marks.reserve(payouts.months.size());
    for (const auto& month : payouts.months) {
        Columns::Row row{shown(Format::payoutMonth(month.month, now)), shown(Format::day(month.payDay, now))};
        // A pay day is compared with today as text: both are YYYY-MM-DD when the service keeps its form.
        if (month.amount && today < month.payDay) {
            // An amount whose pay day comes after today is shown amber as not paid yet; text order
            // matches day order only while both are YYYY-MM-DD.
            row.push_back(money(*month.amount, payouts.currency));
            marks.push_back({false, "not paid yet"});
        } else if (month.amount) {
            // An amount whose pay day is today or past counts as paid, the only case that gets a
            // green dot.
            row.push_back(money(*month.amount, payouts.currency));
            marks.push_back({true, {}});
        } else if (month.estimate) {
            // An estimate is used only when there is no amount.
            row.push_back(money(*month.estimate, payouts.currency));
            marks.push_back({false, "estimated until Apple's report is out"});
        } else {
            // With neither figure, a dimmed dash keeps the amount column filled.
            row.push_back(style.dim("\u2013"));
            marks.push_back({false, "awaiting Apple's report"});
        }
        rows.push_back(std::move(row));
    }

    const Lines table = Columns::aligned(rows, {2});
    Lines out;
    out.reserve(table.size());
    // The header gets two spaces where data rows get a dot and a space, so its columns line up
    // with theirs.
    out.push_back(style.dim("  " + table.front()));
    for (std::size_t i = 1; i < table.size(); ++i) {
        // One mark was pushed per month in row order, and row 0 is the header, so table row i
        // belongs to marks[i - 1].
        const Mark& mark = marks[i - 1];
        std::string line = (mark.paid ? style.green("\u25CF") : style.amber("\u25CF")) + " " + table[i];
        if (!mark.remark.empty()) line += "  " + style.dim(mark.remark);
        out.push_back(std::move(line));
    }
    return out;
}

std::optional<std::string> leftOut(const AppSales& sales) {
    // A missing list and an empty one both give no note.
    if (!sales.unconverted || sales.unconverted->empty()) return std::nullopt;
    std::string amounts;
    for (const auto& left : *sales.unconverted) {
        if (!amounts.empty()) amounts += ", ";
        amounts += money(left.amount, left.currency);
    }
    return "Proceeds leave out " + amounts + ", which morvu has no exchange rate for on their days yet.";
}

std::string dayBefore(std::string_view day, std::int64_t count) {
    // Only a ten-character text is tried; anything else comes back unchanged, as does one IsoDate
    // cannot parse.
    if (day.size() != 10) return std::string(day);
    const auto midnight = IsoDate::parse(std::string(day) + "T00:00:00Z");
    if (!midnight) return std::string(day);
    // Ten thousand years of days: any count beyond it leaves the four-digit years anyway, and the
    // bound keeps the multiplication far from overflowing.
    constexpr std::int64_t most = 3'700'000;
    // The bound is about 10,100 years of days; a larger count in either direction returns the
    // input.
    if (count > most || count < -most) return std::string(day);
    // A negative count moves forward: -1 gives the next day.
    const std::string written = IsoDate::format(*midnight - std::chrono::days(count));
    // A year outside four digits lengthens the 20-character form or starts it with a minus; either
    // way the input comes back.
    if (written.size() != 20 || written[0] == '-') return std::string(day);
    return written.substr(0, 10);
}

} // namespace morvu::MoneyText
