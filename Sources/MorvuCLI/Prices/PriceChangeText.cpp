/*
 * Turns what a price change sets into the sentences `prices set` prints. priceLine picks one of
 * three forms: a derived price, a base price, or only the overrides' own prices. summary adds, for
 * a subscription, what existing subscribers pay and the matched line. done confirms with a check
 * mark, or for a subscription reports the job under way. The preview's details, when present,
 * supply the currency, the own prices, the changes and the country count.
 */
#include "MorvuCLI/Prices/PriceChangeText.h"

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Prices/PriceText.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "MorvuCLI/Store/PriceChanges.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreWords.h"

namespace morvu::PriceChangeText {

std::string countries(const std::vector<PriceOverride>& overrides) {
    // With six or more overrides they are counted, so six give "6 countries"; with fewer they are
    // named through StoreCountry::said.
    if (overrides.size() >= 6)
        return Format::count(static_cast<std::int64_t>(overrides.size()), "country", "countries");
    std::vector<std::string> regions;
    for (const auto& entry : overrides) regions.push_back(entry.country);
    return StoreCountry::said(regions);
}

std::string priceLine(const PriceChangeFacts& facts, const std::optional<JobDetails>& details, Clock::Moment now) {
    const auto territory = Format::viewOf(facts.territory);
    // The end day is added to the price and own-price forms only; the derived form leaves it out.
    const std::string until = facts.endDay ? " to " + Format::day(*facts.endDay, now) : "";
    std::string line;
    if (facts.derived) {
        line = Format::derived(facts.label, facts.derived->from, facts.derived->multiplier, facts.startDay, now);
        if (!facts.overrides.empty()) line += ", " + countries(facts.overrides) + " of their own";
    } else if (facts.price) {
        const auto currency = details ? Format::viewOf(details->currency) : std::nullopt;
        line = Format::priceFrom(facts.label, *facts.price, currency, territory, facts.startDay, now) + until;
        if (!facts.overrides.empty()) line += ", " + countries(facts.overrides) + " overridden";
    } else {
        const std::optional<std::vector<OwnPrice>> none;
        line = Format::pricesIn(facts.label, countries(facts.overrides), details ? details->ownPrices : none,
                                facts.startDay, now) +
               until;
    }
    // Added only when a base price is given, after any overrides, since every other storefront
    // then follows Apple's match of that price.
    if (facts.price) line += ", Apple's match everywhere else";
    return line + ".";
}

std::optional<std::string> matched(const PriceChangeFacts& facts) {
    // The starting point is explained only when neither a price nor a derived price is given and
    // at least one override is relative (steps or a percentage).
    if (facts.price || facts.derived) return std::nullopt;
    for (const auto& entry : facts.overrides)
        if (entry.steps || entry.percent)
            return Format::matchedFrom(Format::viewOf(facts.territory), facts.road == PriceRoad::subscription);
    return std::nullopt;
}

std::optional<std::string> summary(const PriceChangeFacts& facts, const std::optional<JobDetails>& details, bool yes,
                                   Clock::Moment now) {
    const auto matchedLine = matched(facts);
    const bool subscription = facts.road == PriceRoad::subscription;
    // With `yes`, an app or in-app purchase change says only the matched line, which may be none,
    // and then nothing is printed. A subscription always gets the full text.
    if (yes && !subscription) return matchedLine;
    std::string text = priceLine(facts, details, now);
    if (subscription) {
        const std::optional<std::vector<PriceChangeLine>> none;
        text += "\nExisting subscribers " +
                Format::existingSubscribers(facts.existingToo, details ? details->changes : none) + ".";
    }
    if (matchedLine) text += "\n" + *matchedLine;
    // The trailing newline leaves an empty line after the summary.
    return text + "\n";
}

std::string done(const PriceChangeFacts& facts, const std::optional<JobDetails>& details, Clock::Moment now) {
    if (facts.road == PriceRoad::subscription)
        return underWay("sets it", details ? details->countries : std::nullopt);
    return "\u2713 " + priceLine(facts, details, now);
}

std::string jobHint(const std::string& job) {
    return "Next: morvu prices status " + job + "\nUndo: morvu prices undo " + job + ", until it starts";
}

} // namespace morvu::PriceChangeText
