/*
 * Lays out the Daroro page and the shared text pieces the check text also uses. lines puts the
 * labelled head first and then exactly one outcome: no subscription, a connect failure, no
 * settings, no storefronts, or the worked blocks. The worked blocks are cards, zone groups, the
 * legend, to-match lines and an optional hint. TextLayout::page assembles the blocks under the
 * product's name. marked and wrappedLabelled wrap text to 80 columns, while shown and code keep
 * each piece on one line.
 */
#include "MorvuCLI/Prices/DaroroText.h"

#include <array>

#include "MorvuCLI/Account/AccountText.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Prices/DaroroCardText.h"
#include "MorvuCLI/Prices/DaroroZoneText.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::DaroroText {

namespace daroropage_detail {

std::string base(const DaroroBase& base) {
    // The amount is formatted as money when there is a currency, and otherwise as the bare decimal
    // text. The caller checks that the amount is present before calling.
    const std::string amount = base.currency ? Format::money(*base.amount, shown(*base.currency), false)
                                             : base.amount->text();
    const std::string where = Unicode::asciiLowered(base.storefront) == "us" ? "the US" : code(base.storefront);
    return amount + " in " + where;
}

std::vector<std::pair<std::string, std::string>> head(const DaroroAnswer& answer, const DaroroAsk& asked) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Index and Settings appear only when the service worked out the suggestion. The answer's own
    // "only" takes precedence over the asked one.
    if (!answer.connect && answer.settings) {
        pairs.emplace_back("Index", *indexLine(answer));
        pairs.emplace_back("Settings", settingsLine(*answer.settings, answer.settings->only ? answer.settings->only
                                                                                              : asked.only));
    }
    if (answer.base && answer.base->amount) pairs.emplace_back("Base", base(*answer.base));
    // Suggests needs storefronts to count, so an empty answer shows no such line.
    if (!answer.connect && answer.settings && !answer.storefronts.empty())
        pairs.emplace_back("Suggests", counts(answer));
    return pairs;
}

std::vector<Lines> worked(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool hint,
                          TextStyle style) {
    std::vector<Lines> blocks;
    Lines cards;
    // Cards that give no text are skipped, and each remaining one is wrapped through marked.
    if (answer.cards)
        for (const auto& c : *answer.cards)
            if (auto text = card(c, answer))
                for (auto& line : marked(*text, style)) cards.push_back(std::move(line));
    blocks.push_back(std::move(cards));
    for (auto& group : zoneGroups(answer, style)) blocks.push_back(std::move(group));
    blocks.push_back(legend(answer, style));
    // The command carries a price (the base amount or "<price>"), because a set price is what
    // moves these storefronts.
    blocks.push_back(toMatchLines(answer.toMatch(), priceSet(answer, productId, asked, true), style));
    const auto percentages = answer.percentages();
    // The hint appears only when it was asked for and there are percentages to write. Its options
    // match the "write" follow-up in DaroroNext.
    if (hint && percentages && !percentages->empty()) {
        const std::string words = asked.words();
        const std::string options = words.empty() ? "--write" : words + " --write";
        blocks.push_back(StoreText::hintLines("Next", "morvu " + Next::words("prices parity", {productId}, options), style));
    }
    return blocks;
}

} // namespace daroropage_detail

// On one line, as everything of a page is: a line break or a tab shows as a space.
std::string shown(std::string_view text) { return Unicode::onOneLine(text); }

std::string code(std::string_view storefront) { return shown(Format::storefrontCode(storefront)); }

Lines lines(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool hint,
            TextStyle style) {
    using namespace daroropage_detail;
    const std::string name = answer.name(productId);
    std::vector<Lines> blocks{wrappedLabelled(head(answer, asked), style)};
    // "nosubscription" is tested before any other connect value because it has its own message
    // rather than connectLine's.
    if (answer.connect == "nosubscription") {
        blocks.push_back(marked("! " + std::string(noSubscriptionLine), style));
    } else if (answer.connect) {
        blocks.push_back(marked("! " + connectLine(*answer.connect), style));
    } else if (!answer.settings) {
        blocks.push_back(marked("! " + unworkedLine(shown(name)), style));
    } else if (answer.storefronts.empty()) {
        const std::string pid = shown(productId);
        blocks.push_back(marked(asked.countries ? "! None of the storefronts --countries " +
                                                      Format::joined(*asked.countries, ",") +
                                                      " names has a price of " + pid + "."
                                                : "! " + pid + " has no price in any storefront yet.",
                                style));
    } else {
        for (auto& block : worked(answer, productId, asked, hint, style)) blocks.push_back(std::move(block));
    }
    // The product id is shown as a subtitle only when the display name differs from it.
    return TextLayout::page(shown(name), name == productId ? "" : shown(productId), blocks, style);
}

Lines marked(std::string_view text, TextStyle style) {
    static constexpr std::array<std::string_view, 4> markers{"! ", "\u00B7 ", "\u2713 ", "\u2717 "};
    // A text that starts with none of the markers wraps at the full width with no indent.
    std::string_view marker, body = text;
    for (auto m : markers)
        if (text.starts_with(m)) {
            marker = m;
            body = text.substr(m.size());
            break;
        }
    // Continuation lines are indented two spaces, the width of each marker with its space, so they
    // line up under the body. For example, "! …" wraps at 78 columns.
    const std::string indent = marker.empty() ? "" : "  ";
    const auto wrappedBody = wrapped(body, 80 - static_cast<std::int64_t>(indent.size()));
    Lines out;
    for (std::size_t i = 0; i < wrappedBody.size(); ++i)
        out.push_back(i == 0 ? style.line(std::string(marker) + wrappedBody[0]) : indent + wrappedBody[i]);
    return out;
}

Lines wrappedLabelled(const std::vector<std::pair<std::string, std::string>>& pairs, TextStyle style) {
    std::size_t longest = 0;
    for (const auto& [label, value] : pairs) longest = std::max(longest, Unicode::graphemeCount(label));
    // For example, with the labels "Index" and "Settings" the longest is 8, so values wrap at 80 −
    // 10 = 70 columns.
    const auto width = static_cast<std::int64_t>(80 - (longest + 2));
    std::vector<std::pair<std::string, std::string>> wrappedPairs;
    // Each value's wrapped lines are joined with "\n" for TextLayout::labelled to set beside the
    // label.
    for (const auto& [label, value] : pairs) wrappedPairs.emplace_back(label, Format::joined(wrapped(value, width), "\n"));
    return TextLayout::labelled(wrappedPairs, style);
}

std::optional<std::string> indexLine(const DaroroAnswer& answer) {
    // Gives nothing under the same condition that stops head from asking for it, so head's
    // dereference holds.
    if (answer.connect || !answer.settings) return std::nullopt;
    const auto& raw = answer.settings->index;
    const DaroroIndex index = raw ? DaroroIndexes::typed(*raw).value_or(DaroroIndex::morvu) : DaroroIndex::morvu;
    if (index == DaroroIndex::morvu)
        return "morvu Global Price Index: what each country really pays for subscriptions, from its top-grossing "
               "apps and the biggest services";
    return std::string(DaroroIndexes::name(index));
}

std::string settingsLine(const DaroroSettings& settings, const std::optional<std::string>& only) {
    std::vector<std::string> parts;
    // Only settings the answer gives are named; "in zones" or "exact" is always added.
    if (settings.strength) parts.push_back("strength " + Format::percent(*settings.strength));
    if (settings.floor) parts.push_back("floor " + Format::percent(*settings.floor));
    if (settings.cap) parts.push_back("cap " + Format::percent(*settings.cap));
    if (settings.tolerance) parts.push_back("tolerance \u00B1" + Format::percent(*settings.tolerance));
    parts.emplace_back(settings.zones ? "in zones" : "exact");
    // Any value other than "raise" reads as lowering only.
    if (only) parts.emplace_back(*only == "raise" ? "raising only" : "lowering only");
    return Format::joined(parts, ", ");
}

std::string connectLine(std::string_view connect) {
    // "nokey" and "unavailable" have their own texts, and any other value gets the "can't read
    // prices" text. "nosubscription" is handled before this is called.
    if (connect == "nokey")
        return "No App Store Connect key of yours covers the app. Daroro needs Apple's match of the price, which only "
               "a key with App Manager or Admin reads: add one in the morvu app (Settings \u2192 App Store Connect).";
    if (connect == "unavailable")
        return "App Store Connect didn't answer, and Daroro needs Apple's match of the price. Try again in a moment.";
    return "Your App Store Connect key can't read prices. Daroro needs Apple's match of the price, which only a key "
           "with App Manager or Admin reads: add one in the morvu app (Settings \u2192 App Store Connect).";
}

std::string unworkedLine(std::string_view name) {
    return "Daroro works from Apple's match of the US price, and morvu has none for " + std::string(name) +
           " yet. Once it has a US price in App Store Connect, run it again.";
}

std::string priceSet(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool parity) {
    // The base amount is used when the answer has one; otherwise "<price>" is left for the user to
    // fill in.
    std::string out = "morvu prices set --product " + Format::shellWord(productId) + " " +
                      (answer.base && answer.base->amount ? answer.base->amount->text() : "<price>");
    if (parity) {
        out += " --parity";
        // The asked options follow --parity only when there are any, so the command never ends in
        // a stray space.
        if (auto words = asked.words(); !words.empty()) out += " " + words;
    }
    return out;
}

Lines toMatchLines(const std::vector<std::string>& codes, std::string_view command, TextStyle style) {
    if (codes.empty()) return {};
    std::vector<std::string> names;
    // Uses the same rule as the check text: up to six codes are named, and from seven on five are
    // named plus "N more".
    const std::size_t listed = codes.size() <= 6 ? codes.size() : 5;
    for (std::size_t i = 0; i < listed; ++i) names.push_back(code(codes[i]));
    if (listed < codes.size()) names.push_back(std::to_string(codes.size() - listed) + " more");
    // The verb agrees with the number of codes, not with the number of names listed.
    Lines out = marked("\u00B7 " + Format::list(names, false) + (codes.size() == 1 ? " goes" : " go") +
                           " back to Apple's match only once a price is set:",
                       style);
    // The command is laid out by StoreText::runnable within 80 columns, with a deeper indent for
    // continuation lines, and each line is dimmed.
    for (const auto& line : StoreText::runnable(command, "  ", "      ", 80)) out.push_back(StoreText::dim(line, style));
    return out;
}

} // namespace morvu::DaroroText
