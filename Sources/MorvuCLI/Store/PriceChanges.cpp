#include <algorithm>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Store/PriceText.h"
#include "MorvuCLI/Store/ProductText.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;

// Beyond this many matched storefronts only the largest ones are listed.
constexpr std::int64_t listedMatches = 25;

bool hasOwnPriceIn(const std::vector<OwnPrice>& own, std::string_view storefront) {
    return std::any_of(own.begin(), own.end(),
                       [&](const OwnPrice& one) { return one.how != "kept" && one.storefront == storefront; });
}

Lines keptLine(const std::vector<OwnPrice>& own) {
    std::vector<std::string> codes;
    for (const auto& one : own)
        if (one.how == "kept") codes.push_back(storefrontCode(one.storefront));
    if (codes.empty()) return {};
    return {"Kept: " + Format::list(codes, false) + "."};
}

// Storefronts where the change leaves new subscribers' price as it is still raise it for
// existing subscribers who pay an older price; the note says where.
Lines existingNote(const JobDetails& details, const std::vector<PriceChangeLine>& changes,
                   const std::vector<OwnPrice>& own, TextStyle style) {
    if (!details.existingSubscribers) return {};
    std::int64_t lines = static_cast<std::int64_t>(changes.size());
    std::int64_t left = std::max<std::int64_t>(std::max<std::int64_t>(details.countries.value_or(0), 0) - lines, 0);
    if (left == 0) return {};

    std::vector<OwnPrice> extra;
    for (const auto& one : own) {
        bool changed = std::any_of(changes.begin(), changes.end(),
                                   [&](const PriceChangeLine& line) { return line.storefront == one.storefront; });
        if (one.how != "kept" && !changed) extra.push_back(one);
    }
    if (static_cast<std::int64_t>(extra.size()) == left) {
        Lines note{"Where new subscribers pay it already, the price increase applies only to existing subscribers "
                   "on an older price:"};
        for (auto& row : ownRows(extra, style)) note.push_back(std::move(row));
        return note;
    }
    return {"In " + count(left, lines > 0 ? "more country" : "country", lines > 0 ? "more countries" : "countries") +
            " new subscribers pay it already, so the price increase applies only to existing subscribers on an "
            "older price."};
}

Columns::Row changeRow(const PriceChangeLine& line, TextStyle style) {
    std::string before = price(viewOf(line.from), viewOf(line.currency)).value_or("none") + " \u2192";
    std::string after = price(std::string_view(line.to), viewOf(line.currency)).value_or(line.to);
    return {style.dim(storefrontCode(line.storefront)), style.dim(before) + " " + style.bold(after),
            style.dim(why(line.how, line.by))};
}

} // namespace

std::vector<std::string> priceChanges(const JobDetails& details, bool all, TextStyle style) {
    const std::vector<OwnPrice> own = details.ownPrices.value_or(std::vector<OwnPrice>{});
    if (!details.changes) return ownPrices(own, style);
    const std::vector<PriceChangeLine>& changes = *details.changes;

    Lines kept = keptLine(own);
    Lines note = existingNote(details, changes, own, style);

    if (changes.empty()) {
        Lines lines = note.empty() ? Lines{"No country's price changes."} : note;
        lines.insert(lines.end(), kept.begin(), kept.end());
        return lines;
    }

    std::vector<PriceChangeLine> ownLines, matched;
    for (const auto& line : changes) {
        bool isOwn = line.how != "match" && (line.how != "discount" || hasOwnPriceIn(own, line.storefront));
        (isOwn ? ownLines : matched).push_back(line);
    }
    // The base price first, then the other own prices, each by storefront code.
    std::stable_sort(ownLines.begin(), ownLines.end(), [](const PriceChangeLine& a, const PriceChangeLine& b) {
        bool aGiven = a.how == "given", bGiven = b.how == "given";
        if (aGiven != bGiven) return aGiven;
        return a.storefront < b.storefront;
    });
    auto byStorefront = [](const PriceChangeLine& line) -> const std::string& { return line.storefront; };
    auto shown = TopMarkets::shortened(TopMarkets::sorted(std::move(matched), byStorefront), all, listedMatches,
                                       byStorefront);

    std::vector<Columns::Row> rows;
    for (const auto& line : ownLines) rows.push_back(changeRow(line, style));
    for (const auto& line : shown.listed) rows.push_back(changeRow(line, style));

    const auto lines = static_cast<std::int64_t>(changes.size());
    std::string title;
    if (details.mode)
        title = Format::count(lines, "country", "countries") + ", from the subscription's price there";
    else
        title = lines == 1 ? "1 country changes" : number(lines) + " countries change";

    Lines first{style.bold(title)};
    for (auto& line : nonEmptyLines(Columns::sideBySide(rows, 2, 6))) first.push_back(std::move(line));
    if (shown.more > 0)
        first.push_back("  " + style.dim("\u2026 and " + number(shown.more) + " more" +
                                         (details.mode ? "" : " at Apple's price") + ": --all lists them"));

    note.insert(note.end(), kept.begin(), kept.end());
    return TextLayout::joined({first, note});
}

} // namespace morvu::Format
