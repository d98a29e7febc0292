/*
 * Words introductory offers, offer terms and sale availability for people. Format helpers name
 * modes and eligibilities, group intro offers that share mode, duration, periods and dates, and
 * head each group with its terms and country count. StoreText's `introOffers` lays each group out
 * as a heading over price columns. Eligibility words keep one fixed order, taken from a single
 * table, wherever they are listed. Availability reads either as a sentence of where it is on sale
 * or as the rows of a change.
 */
#include "MorvuCLI/Store/OfferText.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include <unicode/utf16.h>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Store/PriceText.h"
#include "MorvuCLI/Store/ProductText.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/Columns.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

// Beyond this many storefronts a list names only the largest ones.
constexpr std::int64_t listedCodes = 25;

// The order here is the order eligibilities are listed in; the second column is how each word
// reads in a sentence.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> eligibilities{{
    {"new", "new"},
    {"existing", "existing"},
    {"expired", "expired"},
    {"nonspender", "non-spenders"},
    {"activespender", "active spenders"},
    {"churnedspender", "churned spenders"},
}};

std::size_t eligibilityRank(std::string_view word) {
    for (std::size_t i = 0; i < eligibilities.size(); ++i)
        if (eligibilities[i].first == word) return i;
    // An unknown word ranks after every known one, so a stable sort keeps unknown words at the end
    // in their own order.
    return eligibilities.size();
}

std::string capitalised(std::string_view text) {
    if (text.empty()) return "";
    icu::UnicodeString whole = Icu::ustring(text);
    // U16_LENGTH gives 1 or 2 UTF-16 units, so a first character outside the Basic Multilingual
    // Plane is upper-cased whole rather than split; the rest is left as it came.
    std::int32_t first = U16_LENGTH(whole.char32At(0));
    icu::UnicodeString head = whole.tempSubString(0, first);
    head.toUpper(Icu::locale());
    return Icu::utf8(head) + Icu::utf8(whole.tempSubString(first));
}

std::string introLength(std::optional<std::string_view> duration, std::int64_t periods) {
    // A known duration reads as a whole length ("3 months"), an unknown one as it came.
    if (duration) return offerLength(*duration, periods, false);
    return number(periods) + (periods == 1 ? " period" : " periods");
}

std::string introKey(const IntroOffer& offer) {
    // Five fields joined with "|", an absent one as empty, so offers alike in all five fall into
    // one group; an absent field and an empty one give the same key.
    return offer.mode.value_or("") + "|" + offer.duration.value_or("") + "|" +
           (offer.periods ? std::to_string(*offer.periods) : "") + "|" + offer.start.value_or("") + "|" +
           offer.end.value_or("");
}

// Storefront codes for a sentence, the largest storefronts first; beyond 25 only those are
// named and the rest counted, unless `all`.
std::string codeList(const std::vector<std::string>& codes, bool all, TextStyle style) {
    const std::string hint = style.dim("(--all lists them)");
    auto itself = [](const std::string& code) -> const std::string& { return code; };
    auto shown = TopMarkets::shortened(TopMarkets::sorted(codes, itself), all, listedCodes, itself);
    // When shortened names none, only the count and the hint are shown.
    if (shown.listed.empty()) return count(shown.more, "country", "countries") + " " + hint;
    std::vector<std::string> items;
    for (const auto& code : shown.listed) items.push_back(storefrontCode(code));
    if (shown.more > 0) items.push_back(number(shown.more) + " more");
    std::string out = Format::list(items, false);
    if (shown.more > 0) out += " " + hint;
    return out;
}

} // namespace

std::string offerMode(std::string_view mode) {
    if (mode == "freetrial") return "free trial";
    if (mode == "payasyougo") return "pay as you go";
    if (mode == "payupfront") return "pay up front";
    return std::string(mode);
}

std::string eligibility(std::string_view word) {
    std::size_t rank = eligibilityRank(word);
    return rank < eligibilities.size() ? std::string(eligibilities[rank].second) : std::string(word);
}

std::vector<std::string> eligibilitiesInOrder(std::vector<std::string> words) {
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return eligibilityRank(a) < eligibilityRank(b);
    });
    return words;
}

std::string periodBefore(std::string_view period) {
    auto known = length(period);
    if (!known) return std::string(period);
    return std::to_string(known->count) + "-" + std::string(known->unit);
}

std::string introTerms(std::string_view mode, std::optional<std::string_view> duration, std::int64_t periods,
                       const std::optional<Decimal>& price, const std::optional<Decimal>& discount,
                       std::optional<std::string_view> currency, std::optional<std::string_view> country) {
    std::string lasting = introLength(duration, periods);
    // A free-trial mode, or an offer with neither price nor discount, reads as a free trial
    // whatever its mode says.
    if (mode == "freetrial" || (!discount && !price)) return "a free trial of " + lasting;
    // A discount is used instead of a price when both are given, e.g. "pay as you go, at least 50%
    // off for 3 months".
    if (discount) return offerMode(mode) + ", at least " + discount->text() + "% off for " + lasting;
    std::string amount = amountIn(*price, currency, country);
    // Only a pay-up-front amount stands for the whole length; other modes are priced per period of
    // `duration`.
    if (mode != "payupfront") amount = perPeriod(amount, duration);
    return offerMode(mode) + ", " + amount + " for " + lasting;
}

std::vector<std::vector<IntroOffer>> introGroups(const std::vector<IntroOffer>& offers) {
    std::vector<std::vector<IntroOffer>> groups;
    std::map<std::string, std::size_t> byKey;
    for (const auto& offer : offers) {
        // try_emplace keeps the first index for a key, so groups start in the order their first
        // offer came. The stable sort then puts larger groups first, keeping that order among
        // equal sizes.
        auto [found, isNew] = byKey.try_emplace(introKey(offer), groups.size());
        if (isNew) groups.emplace_back();
        groups[found->second].push_back(offer);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

std::string introHeading(const std::vector<IntroOffer>& group, Clock::Moment now) {
    std::vector<std::string> parts;
    // An empty group has no offer to describe, so its heading is empty.
    if (group.empty()) return "";
    const IntroOffer& offer = group.front();
    if (offer.mode) parts.push_back(capitalised(offerMode(*offer.mode)));
    // The last argument is true only for pay as you go; a missing period count counts as 1.
    if (offer.duration)
        parts.push_back(offerLength(*offer.duration, offer.periods.value_or(1), offer.mode == "payasyougo"));
    // Taken from the first offer, since every offer in a group shares its dates through introKey.
    if (offer.start)
        parts.push_back("from " + day(*offer.start, now) + (offer.end ? " to " + day(*offer.end, now) : ""));
    else if (offer.end)
        parts.push_back("until " + day(*offer.end, now));
    parts.push_back(count(static_cast<std::int64_t>(group.size()), "country", "countries"));

    std::string out;
    // Parts are joined with a middle dot, e.g. "Free trial · … · 12 countries".
    for (const auto& part : parts) out += (out.empty() ? "" : " \u00B7 ") + part;
    return out;
}

std::vector<std::string> availability(const StoreAvailability& availability, TextStyle style) {
    std::vector<std::string> on, off;
    for (const auto& code : availability.countries) on.push_back(storefrontCode(code));
    if (availability.notOnSale)
        for (const auto& code : *availability.notOnSale) off.push_back(storefrontCode(code));
    const auto onCount = static_cast<std::int64_t>(on.size());
    const auto total = onCount + static_cast<std::int64_t>(off.size());

    std::string where;
    // Three wordings: nowhere, all countries, or whichever list is shorter named. Example: 170 on
    // and 5 off give "in 170 of 175 countries, all but" the five; 5 on and 170 off name the five
    // that are on.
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

std::vector<std::string> availabilityChange(const JobDetails& details, bool all, TextStyle style) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (details.addedCountries) rows.emplace_back("Goes on sale", codeList(*details.addedCountries, all, style));
    if (details.removedCountries) rows.emplace_back("Comes off sale", codeList(*details.removedCountries, all, style));
    // Any newCountries value other than "on" or "off" adds no row.
    if (details.newCountries == "on") rows.emplace_back("New countries", "Apple will put it on sale as they open");
    if (details.newCountries == "off") rows.emplace_back("New countries", "Apple won't put it on sale as they open");
    if (details.onSaleIn) rows.emplace_back("On sale after", count(*details.onSaleIn, "country", "countries"));
    // With no rows, no lines rather than an empty labelled block.
    if (rows.empty()) return {};
    return TextLayout::labelled(rows, style);
}

} // namespace morvu::Format

namespace morvu::StoreText {

namespace offertext_detail {

// The clause of an offer that is switched off, as it reads inside a sentence.
constexpr std::string_view turnedOff = "turned off";

std::string leadOf(const StoreOffer& offer) {
    if (!offer.mode) return "";
    const std::string& mode = *offer.mode;
    if (mode == "freetrial") {
        // A length Format::length can read is written count-unit, as periodBefore writes it; one
        // it can't read is put in as it came.
        if (!offer.duration) return "A free trial";
        auto known = Format::length(*offer.duration);
        if (!known) return "A " + *offer.duration + " free trial";
        return "A " + std::to_string(known->count) + "-" + std::string(known->unit) + " free trial";
    }
    if (mode == "payasyougo") {
        std::string lead = "Pay as you go";
        if (offer.duration) lead += " for " + Format::offerLength(*offer.duration, offer.periods.value_or(1), true);
        return lead;
    }
    if (mode == "payupfront") {
        std::string lead = "Pay up front";
        if (offer.duration) lead += " for " + Format::period(*offer.duration);
        return lead;
    }
    // An unknown mode is shown capitalised as it came.
    return Format::capitalised(mode);
}

std::string whoWord(const std::string& word) {
    if (word == "nonspender") return "non-spenders";
    if (word == "activespender") return "active spenders";
    if (word == "churnedspender") return "churned spenders";
    return word;
}

} // namespace offertext_detail

std::string saving(std::optional<std::int64_t> percent, TextStyle style) {
    if (!percent) return "";
    // The percent is a change from the usual price. Zero or below reads as a green saving (−20
    // gives "20% off", 0 gives "0% off"); above zero reads as amber "% more".
    if (*percent <= 0) return style.green(std::to_string(-*percent) + "% off");
    return style.amber(std::to_string(*percent) + "% more");
}

std::optional<std::string> terms(const StoreOffer& offer) {
    using namespace offertext_detail;
    std::string sentence = leadOf(offer);
    if (!offer.eligibilities.empty()) {
        std::vector<std::string> words;
        for (const auto& word : Format::eligibilitiesInOrder(offer.eligibilities)) words.push_back(whoWord(word));
        std::string who = Format::list(words, false);
        // With a mode the list names subscribers; without one it stands alone after "For".
        if (offer.mode) who += " subscribers";
        // A comma goes before "for" when the list itself holds a comma, so the clause reads apart
        // from the list.
        if (sentence.empty())
            sentence = "For " + who;
        else
            sentence += (who.find(',') != std::string::npos ? ", for " : " for ") + who;
    }
    // Each further clause opens the sentence while it is still empty, else follows after a comma.
    if (offer.noAutoRenew) sentence += sentence.empty() ? "Not renewing after it" : ", not renewing after it";
    if (!offer.active)
        sentence += sentence.empty() ? Format::capitalised(turnedOff) : ", " + std::string(turnedOff);
    // Nothing when the offer has no lead, no eligibilities, renews and is active.
    if (sentence.empty()) return std::nullopt;
    return sentence;
}

Lines introOffers(const std::vector<IntroOffer>& offers, bool all, std::string_view productId, TextStyle style,
                  Clock::Moment now) {
    // With no offers, a hint names the create command with the product's ID.
    if (offers.empty())
        return {"No introductory offers yet.",
                style.dim("morvu intro-offers create " + std::string(productId) + " makes one.")};

    std::vector<Lines> sections;
    for (const auto& group : Format::introGroups(offers)) {
        std::vector<IntroOffer> priced;
        // Only offers with a customer price get a row; the heading still counts the whole group.
        for (const auto& offer : group)
            if (offer.customerPrice) priced.push_back(offer);
        const auto pricedCount = static_cast<std::int64_t>(priced.size());
        // Past 25 priced offers, unless `all`, only those TopMarkets::shortened keeps are listed.
        auto shortened = TopMarkets::shortened(std::move(priced), all, 25,
                                               [](const IntroOffer& offer) { return offer.country(); });

        std::vector<Columns::Row> rows;
        for (const auto& offer : shortened.listed) {
            std::string price;
            // A price that doesn't parse leaves the cell empty; without a currency the bare amount
            // is shown.
            if (auto amount = Decimal::parse(*offer.customerPrice))
                price = offer.currency ? Format::money(*amount, *offer.currency, false) : amount->text();
            rows.push_back({style.dim(Format::storefrontCode(offer.country())), price, saving(offer.discount, style)});
        }

        Lines lines{style.bold(Format::introHeading(group, now))};
        if (!rows.empty())
            for (auto& line : Format::nonEmptyLines(Columns::sideBySide(rows, 3, 6))) lines.push_back(std::move(line));
        // Counted against the priced offers only, so the trailing line tells how many price rows
        // were left out.
        const std::int64_t more = pricedCount - static_cast<std::int64_t>(shortened.listed.size());
        if (more > 0) lines.push_back("  " + style.dim("\u2026 and " + Format::number(more) + " more: --all lists them"));
        sections.push_back(std::move(lines));
    }
    return TextLayout::joined(sections);
}

} // namespace morvu::StoreText
