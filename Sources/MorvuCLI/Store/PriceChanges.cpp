/*
 * Renders a price change as terminal lines. priceChanges is the entry point: it splits the change
 * lines into the user's own prices and the store's automatic matches and sorts the own lines with
 * the base first. It orders and shortens the matches by market through TopMarkets, lays both
 * groups out as aligned rows with changeRow, and appends a note on existing subscribers and the
 * kept storefronts. price and why turn each line's decimal texts and its `how` word into table
 * cells. ownRows and ownPrices also cover the case where there is no change list, only overrides.
 * Storefronts are compared as exact strings throughout.
 */
#include "MorvuCLI/Store/PriceChanges.h"

#include <algorithm>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;

// Beyond this many matched storefronts only the largest ones are listed.
constexpr std::int64_t listedMatches = 25;

// Only positive amounts gain a plus: 2 gives "+2", while 0 and negative amounts keep their own
// text.
std::string signedText(const Decimal& amount) {
    if (amount > Decimal()) return "+" + amount.text();
    return amount.text();
}

// Kept entries are not counted, so a discount line in a storefront that is only kept goes with the
// matches.
bool hasOwnPriceIn(const std::vector<OwnPrice>& own, std::string_view storefront) {
    return std::any_of(own.begin(), own.end(),
                       [&](const OwnPrice& one) { return one.how != "kept" && one.storefront == storefront; });
}

// Codes appear in the order of `own`; with no kept entry there is no line at all.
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
    // Countries the change lines don't cover, never below 0: 175 countries and 3 lines leave 172,
    // and an absent count leaves 0, so no note is written.
    std::int64_t left = std::max<std::int64_t>(std::max<std::int64_t>(details.countries.value_or(0), 0) - lines, 0);
    if (left == 0) return {};

    // Own prices that set a price but have no change line. When their count equals `left`, those
    // storefronts are named row by row; otherwise only the count is given.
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
    // The "more" wording is used only when change lines exist, because those countries are already
    // listed above.
    return {"In " + count(left, lines > 0 ? "more country" : "country", lines > 0 ? "more countries" : "countries") +
            " new subscribers pay it already, so the price increase applies only to existing subscribers on an "
            "older price."};
}

Columns::Row changeRow(const PriceChangeLine& line, TextStyle style) {
    // A line with no previous price shows "none" before the arrow, and a `to` that doesn't read as
    // a decimal is shown as written.
    std::string before = price(viewOf(line.from), viewOf(line.currency)).value_or("none") + " \u2192";
    std::string after = price(std::string_view(line.to), viewOf(line.currency)).value_or(line.to);
    return {style.dim(storefrontCode(line.storefront)), style.dim(before) + " " + style.bold(after),
            style.dim(why(line.how, line.by))};
}

} // namespace

std::optional<Decimal> storePrice(std::string_view text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    if (digits < text.size()) {
        std::string_view fraction = text.substr(digits);
        // The fraction's size includes the point: ".9" and ".99" pass, while "." (size 1) and
        // ".999" (size 4) fail.
        if (fraction.size() < 2 || fraction.size() > 3 || fraction[0] != '.') return std::nullopt;
        for (char c : fraction.substr(1))
            if (c < '0' || c > '9') return std::nullopt;
    }
    return Decimal::parse(text);
}

// Null both when no entry sets a price and when two or more do. The pointer points into `own`, so
// it is valid only while that vector lives unchanged.
const OwnPrice* onlyOwnPrice(const std::optional<std::vector<OwnPrice>>& own) {
    const OwnPrice* found = nullptr;
    if (!own) return nullptr;
    for (const auto& one : *own) {
        if (one.how == "kept") continue;
        if (found) return nullptr;
        found = &one;
    }
    return found;
}

std::string existingSubscribers(bool pay, const std::optional<std::vector<PriceChangeLine>>& changes) {
    // An absent or empty list is not all down. Any line without a previous price, with a text that
    // doesn't parse, or with an equal or higher price ends the check: 4.99→3.99 beside 9.99→9.99
    // gives the pay/keep wording.
    bool allDown = changes && !changes->empty();
    if (allDown) {
        for (const auto& line : *changes) {
            auto from = line.from ? Decimal::parse(*line.from) : std::nullopt;
            auto to = Decimal::parse(line.to);
            if (!from || !to || !(*to < *from)) {
                allDown = false;
                break;
            }
        }
    }
    if (allDown) return "get the lower price too, as Apple gives everyone a decrease";
    return pay ? "pay the new price too" : "keep their current price";
}

std::optional<std::string> price(std::optional<std::string_view> text, std::optional<std::string_view> currency) {
    if (!text) return std::nullopt;
    auto amount = Decimal::parse(*text);
    if (!amount) return std::nullopt;
    if (currency) return money(*amount, *currency, false);
    return amount->text();
}

std::string why(std::string_view how, const std::optional<Decimal>& by) {
    // The fixed words come first and ignore `by`. Any other `how` with a `by` gives a signed
    // number, with "%" only for percent and discount: steps with 2 give "+2", percent with -10
    // gives "-10%". An unknown `how` with no `by` is echoed.
    if (how == "given") return "base";
    if (how == "match") return "auto";
    if (how == "price") return "exact";
    if (how == "kept") return "kept";
    if (how == "derived") return by ? "\u00D7" + by->text() : "derived";
    if (!by) return std::string(how);
    std::string out = signedText(*by);
    if (how == "percent" || how == "discount") out += "%";
    return out;
}

std::string andMatch(std::int64_t others) {
    // Zero or a negative count gives the empty text, so callers can append the result
    // unconditionally.
    if (others <= 0) return "";
    return ", Apple's match in " + count(others, "other country", "other countries");
}

std::vector<std::string> ownRows(const std::vector<OwnPrice>& own, TextStyle style) {
    std::vector<Columns::Row> rows;
    for (const auto& one : own)
        rows.push_back({"  " + style.dim(storefrontCode(one.storefront)),
                        price(viewOf(one.price), viewOf(one.currency)).value_or(""), style.dim(why(one.how, one.by))});
    return Columns::nonEmpty(rows);
}

std::vector<std::string> ownPrices(const std::vector<OwnPrice>& own, TextStyle style) {
    if (own.empty()) return {};
    std::vector<std::string> lines{style.bold("Overridden")};
    for (auto& line : ownRows(own, style)) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> priceChanges(const JobDetails& details, bool all, TextStyle style) {
    // With no change list at all, only the table of overrides is shown.
    const std::vector<OwnPrice> own = details.ownPrices.value_or(std::vector<OwnPrice>{});
    if (!details.changes) return ownPrices(own, style);
    const std::vector<PriceChangeLine>& changes = *details.changes;

    Lines kept = keptLine(own);
    // Both are built before the empty check, so an empty change list still reports them.
    Lines note = existingNote(details, changes, own, style);

    if (changes.empty()) {
        Lines lines = note.empty() ? Lines{"No country's price changes."} : note;
        lines.insert(lines.end(), kept.begin(), kept.end());
        return lines;
    }

    std::vector<PriceChangeLine> ownLines, matched;
    for (const auto& line : changes) {
        // Match lines always go to the matched group; a discount line counts as own only where
        // that storefront sets a price of its own; every other `how` counts as own.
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
    // Matches are ordered by TopMarkets on their storefront and cut to listedMatches unless `all`;
    // shown.more counts the ones left out.
    auto shown = TopMarkets::shortened(TopMarkets::sorted(std::move(matched), byStorefront), all, listedMatches,
                                       byStorefront);

    std::vector<Columns::Row> rows;
    for (const auto& line : ownLines) rows.push_back(changeRow(line, style));
    for (const auto& line : shown.listed) rows.push_back(changeRow(line, style));

    // The title counts every change line, including matches left out of the table.
    const auto lines = static_cast<std::int64_t>(changes.size());
    std::string title;
    if (details.mode)
        title = Format::count(lines, "country", "countries") + ", from the subscription's price there";
    else
        title = lines == 1 ? "1 country changes" : number(lines) + " countries change";

    Lines first{style.bold(title)};
    for (auto& line : Columns::sideBySide(rows, 2, 6)) first.push_back(std::move(line));
    // The hint names the store's price only outside a mode, matching the title's wording.
    if (shown.more > 0)
        first.push_back("  " + style.dim("\u2026 and " + number(shown.more) + " more" +
                                         (details.mode ? "" : " at Apple's price") + ": --all lists them"));

    // Kept storefronts follow the note, and both come below the table.
    note.insert(note.end(), kept.begin(), kept.end());
    return TextLayout::joined({first, note});
}

} // namespace morvu::Format
