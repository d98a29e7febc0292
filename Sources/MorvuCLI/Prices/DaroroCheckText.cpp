/*
 * Turns a Daroro answer into the text the tool prints outside the page: the check lines, the
 * one-line refusal that names the off-target storefronts with a command that sets them, the report
 * of a write into the pricing file, and a sentence on what applying the suggestion gives. check
 * and checkRefusal both start from sortedOff and measure against the answer's tolerance, so they
 * list the same storefronts in the same order. written runs each message through marked, then adds
 * the to-match lines and always ends on a "Next" hint. applying counts the answer's percentages by
 * sign and names the index they came from.
 */
#include "MorvuCLI/Prices/DaroroCheckText.h"

#include <algorithm>
#include <cmath>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Prices/DaroroZoneText.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Store/TopMarkets.h"

namespace morvu::DaroroText {

namespace daroroCheck_detail {

// Only named in the write report's messages; nothing here opens or reads it.
constexpr std::string_view pricingFile = "metadata/pricing.json";

// The answer's tolerance, which falls back to defaultTolerance when the settings carry none,
// prefixed with "±" so it reads like the header's "±15%".
std::string tolerance(const DaroroAnswer& answer) { return "\u00B1" + Format::percent(answer.tolerance()); }

// The order comes from TopMarkets::sorted on each storefront's code, so the rows of check and the
// names in checkRefusal follow the same order.
std::vector<DaroroOff> sortedOff(const DaroroAnswer& answer) {
    return TopMarkets::sorted(answer.offTarget(),
                              [](const DaroroOff& o) -> const std::string& { return o.storefront.storefront; });
}

// Six codes or fewer by name; from seven, five and how many more.
std::string names(const std::vector<std::string>& codes) {
    std::vector<std::string> shown;
    // For example, six codes are all named, while nine codes name five and then add "4 more";
    // toMatchLines applies the same rule.
    const std::size_t listed = codes.size() <= 6 ? codes.size() : 5;
    for (std::size_t i = 0; i < listed; ++i) shown.push_back(code(codes[i]));
    if (listed < codes.size()) shown.push_back(std::to_string(codes.size() - listed) + " more");
    return Format::list(shown, false);
}

// The count picks both the verb and the noun. For n = 1 it reads "1 storefront is more than ±15%
// off its target"; for n = 2 it reads "2 storefronts are … off their targets".
std::string offPhrase(std::size_t n, const std::string& tolerance) {
    return Format::number(static_cast<std::int64_t>(n)) + (n == 1 ? " storefront is" : " storefronts are") +
           " more than " + tolerance + " off " + (n == 1 ? "its target" : "their targets");
}

} // namespace daroroCheck_detail

std::vector<std::string> check(const DaroroAnswer& answer, TextStyle style) {
    using namespace daroroCheck_detail;
    const auto off = sortedOff(answer);
    if (off.empty()) {
        // Counts only the storefronts that off() can measure, meaning those with a price and
        // either a positive target or a usable change. "All 5" therefore means five checkable
        // storefronts, not five in the answer.
        const auto n = std::count_if(answer.storefronts.begin(), answer.storefronts.end(),
                                     [](const DaroroStorefront& s) { return s.off().has_value(); });
        if (n == 0) return {style.line("\u00B7 No storefront has a price and a target to check.")};
        if (n == 1) return {style.line("\u2713 Its storefront is within " + tolerance(answer) + " of its target.")};
        return {style.line("\u2713 All " + Format::number(n) + " storefronts are within " + tolerance(answer) +
                           " of their targets.")};
    }
    std::vector<Cells> cells;
    // distance is price/target − 1, so a positive value is a price above target (shown amber) and
    // a negative one is below (shown red). For example, −0.2 shows as the percent of 0.2 followed
    // by "under".
    for (const auto& [s, distance] : off) {
        auto [codeCell, nameCell] = named(s.storefront, style);
        const std::string text = Format::percent(std::fabs(distance)) + (distance > 0 ? " over" : " under");
        cells.push_back({codeCell, nameCell, move(s, style), distance > 0 ? style.amber(text) : style.red(text)});
    }
    // The bold heading comes first and the aligned rows from rows() follow it.
    std::vector<std::string> out{style.bold(offPhrase(off.size(), tolerance(answer)))};
    for (auto& line : rows(cells)) out.push_back(std::move(line));
    return out;
}

std::string checkRefusal(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked) {
    using namespace daroroCheck_detail;
    const auto off = sortedOff(answer);
    std::vector<std::string> codes;
    bool toMatch = false;
    for (const auto& o : off) {
        codes.push_back(o.storefront.storefront);
        // A single storefront that only reaches Apple's match once a price is set is enough to
        // make the command carry a price.
        toMatch = toMatch || o.storefront.toMatch();
    }
    std::string command;
    if (toMatch) {
        // priceSet puts in the base amount, or "<price>" when there is none, followed by --parity
        // and the asked options.
        command = priceSet(answer, productId, asked, true);
    } else {
        // The user's own options are repeated so that the suggested command asks for the same
        // suggestion.
        const std::string words = asked.words();
        command = "morvu prices set --product " + Format::shellWord(productId) + " --parity" +
                  (words.empty() ? "" : " " + words);
    }
    return offPhrase(off.size(), tolerance(answer)) + ": " + names(codes) + ". " + command + " sets them.";
}

std::vector<std::string> written(const DaroroWrite& write, std::string_view productId,
                                 const std::vector<std::string>& toMatch, std::string_view command, TextStyle style) {
    using namespace daroroCheck_detail;
    const std::string pid = shown(productId);
    std::vector<std::string> messages;
    // An empty write still reports success, saying that nothing is under the product in the file.
    if (write.written.empty()) {
        messages.push_back("\u2713 No storefront off Apple's match, so none under " + pid + " in " +
                           std::string(pricingFile) + ".");
    } else {
        const auto n = static_cast<std::int64_t>(write.written.size());
        messages.push_back("\u2713 Wrote " + Format::count(n, "storefront", "storefronts") + " to " +
                           std::string(pricingFile) + ", under " + pid + ".");
    }
    if (!write.replaced.empty()) {
        std::vector<std::string> items;
        for (const auto& [storefront, earlier] : write.replaced) // a map: ascending codes
            items.push_back(code(storefront) + " (" + shown(earlier) + ")");
        // The singular or plural pronoun follows the number of replaced entries, each of which is
        // shown with its earlier value.
        messages.push_back("! Wrote over your own " + Format::list(items, false) + ", as Daroro sets " +
                           (items.size() == 1 ? "it" : "them") + ".");
    }
    if (!write.removed.empty()) {
        std::vector<std::string> codes;
        for (const auto& storefront : write.removed) codes.push_back(code(storefront));
        messages.push_back("\u00B7 Took out " + Format::list(codes, false) + ", Daroro's no longer: " +
                           (codes.size() == 1 ? "it follows" : "they follow") +
                           " Apple's match the next time a price is set.");
    }
    // marked splits off the leading "✓ ", "! " or "· " and indents the wrapped continuation lines
    // under the message body.
    std::vector<std::string> out;
    for (const auto& message : messages)
        for (auto& line : marked(message, style)) out.push_back(std::move(line));
    for (auto& line : toMatchLines(toMatch, command, style)) out.push_back(std::move(line));
    // Added whatever was written: applying the file is always the next step.
    out.push_back(StoreText::hint("Next", "morvu prices set --product " + Format::shellWord(productId), style));
    return out;
}

std::string applying(const DaroroAnswer& answer, bool priced) {
    // Without percentages (a connect failure or no settings) the map is empty, so n is 0 and the
    // "no storefront off Apple's match" sentence is used.
    const auto percentages = answer.percentages().value_or(std::map<std::string, Decimal>{});
    std::int64_t under = 0, over = 0;
    // percent() never yields 0, so every entry counts as either under (negative) or over
    // (positive).
    for (const auto& [storefront, p] : percentages) (p.isNegative() ? under : over) += 1;
    const auto n = under + over;

    std::string held;
    if (priced) {
        std::vector<std::string> codes;
        // overrides(true) gives keep entries only for kept storefronts, and only when the answer
        // has percentages.
        for (const auto& entry : answer.overrides(true))
            if (entry.keep == true) codes.push_back(code(entry.country));
        if (!codes.empty())
            held = "; " + Format::list(codes, false) + " held at " + (codes.size() == 1 ? "its" : "their") +
                   " price now";
    }

    const auto raw = answer.settings && answer.settings->index ? *answer.settings->index : std::string("morvu");
    // A missing index name, or one DaroroIndexes doesn't know, is described as the morvu index.
    const DaroroIndex index = DaroroIndexes::typed(raw).value_or(DaroroIndex::morvu);
    const std::string source = index == DaroroIndex::morvu
                                   ? "the morvu Global Price Index"
                                   : "the " + std::string(DaroroIndexes::name(index)) + " index";
    if (n == 0) return "From Daroro, by " + source + ": no storefront off Apple's match" + held + ".";
    std::vector<std::string> parts;
    if (under > 0) parts.push_back(Format::number(under) + " under Apple's match");
    // "Apple's match" is written once. With 8 under and 4 over this reads "8 under Apple's match
    // and 4 over"; with only 3 over it reads "3 over Apple's match".
    if (over > 0) parts.push_back(Format::number(over) + " over" + (under == 0 ? " Apple's match" : ""));
    return "From Daroro, by " + source + ": " + Format::number(n) + (n == 1 ? " storefront's" : " storefronts'") +
           " own prices, " + Format::list(parts, false) + held + ".";
}

} // namespace morvu::DaroroText
