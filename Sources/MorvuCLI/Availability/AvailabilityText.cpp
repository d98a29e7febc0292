/*
 * Turns availability and introductory offers into terminal lines. introOffers splits the offers
 * with introGroups, which keys each offer by introKey, then gives each group a heading from
 * introHeading and a table of its priced offers, shortened through TopMarkets unless `all` is set.
 * availability counts the codes on sale and off sale and picks one of four phrasings for where it
 * sells.
 */
#include "MorvuCLI/Availability/AvailabilityText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Prices/PriceText.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Store/PeriodText.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;

// Joins mode, duration, periods, start and end with "|", an absent one as empty, so offers on the
// same terms share a key: freetrial, oneweek, 1 period and no dates give "freetrial|oneweek|1||".
std::string introKey(const IntroOffer& offer) {
    return offer.mode.value_or("") + "|" + offer.duration.value_or("") + "|" +
           (offer.periods ? std::to_string(*offer.periods) : "") + "|" + offer.start.value_or("") + "|" +
           offer.end.value_or("");
}

} // namespace

std::vector<std::vector<IntroOffer>> introGroups(const std::vector<IntroOffer>& offers) {
    std::vector<std::vector<IntroOffer>> groups;
    std::map<std::string, std::size_t> byKey;
    for (const auto& offer : offers) {
        // The map holds each key's group index. try_emplace leaves an existing key alone, so only
        // the first offer with new terms opens a group, and groups start in first-seen order.
        auto [found, isNew] = byKey.try_emplace(introKey(offer), groups.size());
        if (isNew) groups.emplace_back();
        groups[found->second].push_back(offer);
    }
    // stable_sort keeps that first-seen order among groups of equal size while larger groups move
    // ahead.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

std::string introHeading(const std::vector<IntroOffer>& group, Clock::Moment now) {
    std::vector<std::string> parts;
    if (group.empty()) return "";
    // Only the first offer is read, because every offer in a group shares these terms. A missing
    // period count counts as 1, and an absent mode is not pay as you go.
    const IntroOffer& offer = group.front();
    if (offer.mode) parts.push_back(capitalised(offerMode(*offer.mode)));
    if (offer.duration)
        parts.push_back(offerLength(*offer.duration, offer.periods.value_or(1), offer.mode == "payasyougo"));
    if (offer.start)
        parts.push_back("from " + day(*offer.start, now) + (offer.end ? " to " + day(*offer.end, now) : ""));
    else if (offer.end)
        parts.push_back("until " + day(*offer.end, now));
    parts.push_back(count(static_cast<std::int64_t>(group.size()), "country", "countries"));

    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : " \u00B7 ") + part;
    return out;
}

std::vector<std::string> availability(const StoreAvailability& availability, TextStyle style) {
    // Each code stands inside the one line of the value: a line break in one shows as a space.
    std::vector<std::string> on, off;
    for (const auto& code : availability.countries) on.push_back(Unicode::onOneLine(storefrontCode(code)));
    if (availability.notOnSale)
        for (const auto& code : *availability.notOnSale) off.push_back(Unicode::onOneLine(storefrontCode(code)));
    const auto onCount = static_cast<std::int64_t>(on.size());
    const auto total = onCount + static_cast<std::int64_t>(off.size());

    // There are four cases: nothing on sale; nothing off sale, as "in all 5 countries"; fewer off
    // than on, naming the ones left out; otherwise naming the ones on sale. With 3 on and 1 off
    // the text is "in 3 of 4 countries, all but" followed by that one code.
    std::string where;
    if (on.empty())
        where = "nowhere yet";
    else if (off.empty())
        where = total == 1 ? "in its one country" : "in all " + number(total) + " countries";
    else if (off.size() < on.size())
        where = "in " + number(onCount) + " of " + number(total) + " countries, all but " + Format::list(off, false);
    else
        where = "in " + number(onCount) + " of " + number(total) + " countries: " + Format::list(on, false);

    return TextLayout::labelled({{"On sale", where},
                                 {"New countries", availability.newCountries ? "Apple puts it on sale as they open"
                                                                             : "Apple doesn't put it on sale as they open"}},
                                style);
}

std::vector<std::string> introOffers(const std::vector<IntroOffer>& offers, bool all, std::string_view productId,
                                     TextStyle style, Clock::Moment now) {
    // With no offers at all, the headings and tables give way to a hint that names the product to
    // create one for.
    if (offers.empty())
        return {"No introductory offers yet.",
                style.dim("morvu intro-offers create " + std::string(productId) + " makes one.")};

    std::vector<Lines> sections;
    for (const auto& group : Format::introGroups(offers)) {
        // Offers without a customer price still count in the heading's country total, but they get
        // no row.
        std::vector<IntroOffer> priced;
        for (const auto& offer : group)
            if (offer.customerPrice) priced.push_back(offer);
        const auto pricedCount = static_cast<std::int64_t>(priced.size());
        auto shortened = TopMarkets::shortened(std::move(priced), all, 25,
                                               [](const IntroOffer& offer) { return offer.country(); });

        std::vector<Columns::Row> rows;
        for (const auto& offer : shortened.listed) {
            std::string price;
            // A price that Decimal::parse cannot read leaves the column empty. One without a
            // currency shows the bare amount.
            if (auto amount = Decimal::parse(*offer.customerPrice))
                price = offer.currency ? Format::money(*amount, *offer.currency, false) : amount->text();
            rows.push_back({style.dim(Format::storefrontCode(offer.country())), price, saving(offer.discount, style)});
        }

        Lines lines{style.bold(Format::introHeading(group, now))};
        if (!rows.empty())
            for (auto& line : Columns::sideBySide(rows, 3, 6)) lines.push_back(std::move(line));
        // `more` counts only the priced offers that were cut, so 30 priced with 25 listed gives "…
        // and 5 more".
        const std::int64_t more = pricedCount - static_cast<std::int64_t>(shortened.listed.size());
        if (more > 0) lines.push_back("  " + style.dim("\u2026 and " + Format::number(more) + " more: --all lists them"));
        sections.push_back(std::move(lines));
    }
    return TextLayout::joined(sections);
}

} // namespace morvu::Format
