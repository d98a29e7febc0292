/*
 * Builds the text blocks for the storefronts a Daroro answer moves. zoneGroups keeps the moving
 * storefronts, measures the widest name once across all of them, sorts the zone keys and hands
 * each zone's members to group. group writes a bold header and one row of cells per storefront.
 * The cells come from named, move, change and confidence, with tint choosing green or amber by the
 * sign of a percentage. rows lays the cells out two across, or one across when that is too wide.
 * legend adds the two bar lines only when some moving storefront carries a confidence.
 */
#include "MorvuCLI/Prices/DaroroZoneText.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>

#include <unicode/unistr.h>

#include "MorvuCLI/Account/AccountText.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::DaroroText {

namespace daroroZones_detail {

// Names over this many graphemes are cut to one fewer code point plus an ellipsis, so a cut name
// is 20 characters long.
constexpr std::size_t longestName = 20;

// Keeps each storefront whose moves() is true, in the answer's order.
std::vector<DaroroStorefront> moving(const DaroroAnswer& answer) {
    std::vector<DaroroStorefront> out;
    for (const auto& s : answer.storefronts)
        if (s.moves()) out.push_back(s);
    return out;
}

// Only a positive value gets a "+", since to_string already writes the minus: 12 gives "+12%", -18
// gives "-18%" and 0 gives "0%".
std::string signedWhole(std::int64_t p) { return (p > 0 ? "+" : "") + std::to_string(p) + "%"; }

// Money in the storefront's currency, whole amounts without cents; the plain decimal without one.
std::string money(const Decimal& amount, const std::optional<std::string>& currency) {
    return currency ? Format::money(amount, shown(*currency), false) : amount.text();
}

// The product of Apple's match and the share as "%.2f" would write it, read back exactly; none
// for a value that does not read back (not finite, or too long).
std::optional<Decimal> cents(double value) {
    // Fixed notation of a large double can run to hundreds of digits. When the text doesn't fit,
    // to_chars sets ec and the function gives none.
    char buffer[400];
    // Precision 2 rounds to cents, so 4.99 × 0.6 = 2.994 is written as "2.99" and read back as
    // that exact decimal.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (ec != std::errc()) return std::nullopt;
    return Decimal::parse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

// Padded columns leave spaces at line ends; this strips them from every line.
std::vector<std::string> withoutTrailingBlanks(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextLayout::withoutTrailingSpaces(line);
    return lines;
}

// Called only with a non-empty member list, since each zone key comes from some member; the
// header's front() relies on that.
std::vector<std::string> group(const std::string& zone, std::vector<DaroroStorefront> members,
                               const std::map<std::string, double>& rates, std::size_t nameWidth, TextStyle style) {
    members = TopMarkets::sorted(std::move(members),
                                 [](const DaroroStorefront& s) -> const std::string& { return s.storefront; });
    const std::string count = Format::count(static_cast<std::int64_t>(members.size()), "storefront", "storefronts");
    std::string header;
    std::optional<std::int64_t> p;
    if (zone.empty()) {
        header = count + ", each its own share of Apple's match";
    } else {
        // The zone's share comes from the answer's zone table first, then from the first member's
        // multiplier, and is 1.0 when neither has one.
        double rate = 1.0;
        if (auto it = rates.find(zone); it != rates.end()) rate = it->second;
        else if (members.front().multiplier) rate = *members.front().multiplier;
        // A share that isn't a finite number shows as Apple's match rather than as a wrong figure.
        p = Daroro::whole((rate - 1) * 100).value_or(0);
        // A share that rounds to 0% keeps the plain "Apple's match" with no figure. A rate of 0.82
        // gives p = -18, shown in green after the percentage text; a rate above 1 shows an amber
        // plus figure.
        std::string middle = "Apple's match";
        if (*p < 0) middle = Format::percent(rate) + " of Apple's match, " + style.green(signedWhole(*p));
        if (*p > 0) middle = Format::percent(rate) + " of Apple's match, " + style.amber(signedWhole(*p));
        header = shown(Unicode::asciiUppered(zone)) + " \u00B7 " + middle + " \u00B7 " + count;
    }
    std::vector<Cells> cells;
    for (const auto& m : members) {
        auto [codeCell, nameCell] = named(m.storefront, style);
        std::string changeCell;
        // In a zone, a storefront whose own change equals the zone's figure gets a blank cell, so
        // only the ones that differ stand out. A zoned storefront without a change shows its share
        // of match. In the group without a zone, only storefronts with a change get a cell.
        if (m.change) changeCell = !zone.empty() && m.changePercent() == p ? "" : change(m, style);
        else if (!zone.empty()) changeCell = change(m, style);
        // The name is padded to the width measured over every zone, so the columns line up from
        // one block to the next.
        cells.push_back({codeCell, TextLayout::pad(nameCell, nameWidth), move(m, style), changeCell,
                         confidence(m.confidence, style)});
    }
    std::vector<std::string> block{style.bold(header)};
    for (auto& line : rows(cells)) block.push_back(std::move(line));
    return block;
}

} // namespace daroroZones_detail

std::vector<std::vector<std::string>> zoneGroups(const DaroroAnswer& answer, TextStyle style) {
    using namespace daroroZones_detail;
    const auto members = moving(answer);
    std::map<std::string, double> rates;
    if (answer.zones)
        for (const auto& z : *answer.zones) rates.emplace(z.zone, z.rate); // the first stays
    std::size_t nameWidth = 0;
    std::vector<std::string> keys;
    for (const auto& m : members) {
        nameWidth = std::max(nameWidth, Unicode::graphemeCount(named(m.storefront, style).second));
        const std::string zone = m.zone.value_or("");
        // Keys are collected once each, in first-seen order; the empty key stands for storefronts
        // without a zone.
        if (std::find(keys.begin(), keys.end(), zone) == keys.end()) keys.push_back(zone);
    }
    // Text order, the storefronts without a zone after every lettered one.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        // An empty key sorts after every non-empty one, and two empty keys are equal. For example,
        // "", "b", "a" becomes "a", "b", "".
        if (a.empty() || b.empty()) return !a.empty() && b.empty();
        return a < b;
    });
    std::vector<std::vector<std::string>> blocks;
    for (const auto& key : keys) {
        std::vector<DaroroStorefront> inZone;
        for (const auto& m : members)
            if (m.zone.value_or("") == key) inZone.push_back(m);
        blocks.push_back(group(key, std::move(inZone), rates, nameWidth, style));
    }
    return blocks;
}

std::vector<std::string> legend(const DaroroAnswer& answer, TextStyle style) {
    bool any = false;
    // The legend appears only if at least one moving storefront has a confidence; each line is
    // wrapped at 80 columns and dimmed.
    for (const auto& s : answer.storefronts) any = any || (s.moves() && s.confidence);
    if (!any) return {};
    std::vector<std::string> out;
    for (std::string_view text :
         {"\u25AE\u25AE\u25AE\u25AE\u25AE how sure the index is there, from how closely its sources agree;",
          "\u25AE means too little data there, so it's estimated from World Bank prices."})
        for (const auto& line : wrapped(text, 80)) out.push_back(style.dim(line));
    return out;
}

std::pair<std::string, std::string> named(std::string_view storefront, TextStyle style) {
    const std::string upper = code(storefront);
    std::string name = Format::regionName(storefront);
    if (Unicode::graphemeCount(name) > daroroZones_detail::longestName) {
        // Region names are precomposed text, where a code point is a character.
        const icu::UnicodeString full = Icu::ustring(name);
        // moveIndex32 steps 19 code points from the start and returns the UTF-16 offset. The cut
        // therefore never splits a surrogate pair. A 25-character name keeps its first 19
        // characters and gets "…".
        const std::int32_t end = full.moveIndex32(0, static_cast<std::int32_t>(daroroZones_detail::longestName - 1));
        name = Icu::utf8(full.tempSubString(0, end)) + "\u2026";
    }
    return {style.dim(upper), name};
}

std::string move(const DaroroStorefront& s, TextStyle style) {
    using namespace daroroZones_detail;
    // Today's price becomes "–" when there is none. The target is the set target, else "≈" Apple's
    // match times the multiplier rounded to cents, else "–".
    const std::string from = s.price ? money(*s.price, s.currency) : "\u2013";
    std::string to = "\u2013";
    if (s.target) {
        to = money(*s.target, s.currency);
    } else if (s.match && s.multiplier) {
        if (auto near = cents(s.match->toDouble() * *s.multiplier)) to = "\u2248 " + money(*near, s.currency);
    }
    // Only the target is coloured, by the sign of the change; the "from →" part stays dimmed.
    return style.dim(from + " \u2192") + " " + tint(s.changePercent(), style)(style.bold(to));
}

std::string change(const DaroroStorefront& s, TextStyle style) {
    if (s.change) {
        const auto p = s.changePercent();
        if (!p) return "";
        // A change with no whole percentage gives an empty cell.
        return tint(p, style)(daroroZones_detail::signedWhole(*p));
    }
    const auto q = s.percent();
    if (!q) return "";
    // Without a change, the storefront's own percentage of match is shown dimmed. A plus sign goes
    // only on values of 1 or more, so 5 gives "+5% of match".
    return style.dim((*q >= Decimal::fromInt(1) ? "+" : "") + q->text() + "% of match");
}

std::function<std::string(std::string_view)> tint(std::optional<std::int64_t> percent, TextStyle style) {
    // Each lambda captures the style by value, so the returned function keeps working after the
    // caller's style is gone. No percentage, or zero, leaves the text as it is.
    if (percent && *percent < 0) return [style](std::string_view t) { return style.green(t); };
    if (percent && *percent > 0) return [style](std::string_view t) { return style.amber(t); };
    return [](std::string_view t) { return std::string(t); };
}

std::string confidence(std::optional<std::int64_t> level, TextStyle style) {
    // Levels outside 1 to 5 give an empty cell.
    if (!level || *level < 1 || *level > 5) return "";
    std::string bars;
    // Shows the level as that many filled bars, with hollow bars for the rest. Level 3 is "▮▮▮▯▯"
    // in amber; 4 and 5 are green, 1 and 2 red.
    for (std::int64_t i = 0; i < 5; ++i) bars += i < *level ? "\u25AE" : "\u25AF";
    if (*level >= 4) return style.green(bars);
    if (*level == 3) return style.amber(bars);
    return style.red(bars);
}

std::vector<std::string> rows(const std::vector<Cells>& rows) {
    using daroroZones_detail::withoutTrailingBlanks;
    // Tries two across first. If any trimmed line is wider than 80 columns, the whole set is laid
    // out again one across, so every row of this call shares one layout.
    auto two = withoutTrailingBlanks(Columns::sideBySide(rows, 2, 6));
    for (const auto& line : two)
        if (TextStyle::width(line) > 80) return withoutTrailingBlanks(Columns::sideBySide(rows, 1, 6));
    return two;
}

} // namespace morvu::DaroroText
