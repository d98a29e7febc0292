/*
 * Builds the text that describes a store job or plan from its JobDetails. planDetails stacks the
 * event dates, the end of current offers, the availability rows and the price-change table.
 * jobFacts picks label and value pairs by the job's kind, and job writes its progress. introTerms
 * and availabilityChange are also used on their own. The helpers in the unnamed namespace each
 * read only the optional fields they need and return nothing when a required one is missing, so
 * callers can combine their results without further checks.
 */
#include "MorvuCLI/Store/PlanDetails.h"

#include <algorithm>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Icu.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Format/ZonedMoments.h"
#include "MorvuCLI/Store/PeriodText.h"
#include "MorvuCLI/Store/PriceChanges.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::Format {

namespace {

using Lines = std::vector<std::string>;
using Facts = std::vector<std::pair<std::string, std::string>>;

// Beyond this many storefronts a list names only the largest ones.
constexpr std::int64_t listedCodes = 25;

std::string countries(std::int64_t n) { return count(n, "country", "countries"); }

// Example: duration onemonth with 3 periods gives "3 months". No duration with 1 period gives "1
// period".
std::string introLength(std::optional<std::string_view> duration, std::int64_t periods) {
    // A known duration reads as a whole length ("3 months"), an unknown one as it came.
    if (duration) return offerLength(*duration, periods, false);
    return number(periods) + (periods == 1 ? " period" : " periods");
}

// Storefront codes for a sentence, the largest storefronts first; beyond 25 only those are
// named and the rest counted, unless `all`.
std::string codeList(const std::vector<std::string>& codes, bool all, TextStyle style) {
    const std::string hint = style.dim("(--all lists them)");
    auto itself = [](const std::string& code) -> const std::string& { return code; };
    // Codes are put in TopMarkets order and then cut down by listedCodes unless all is set. The
    // codes that are left out are only counted, in shown.more.
    auto shown = TopMarkets::shortened(TopMarkets::sorted(codes, itself), all, listedCodes, itself);
    // When nothing is listed, only the count of the rest is written, followed by the hint.
    if (shown.listed.empty()) return count(shown.more, "country", "countries") + " " + hint;
    std::vector<std::string> items;
    for (const auto& code : shown.listed) items.push_back(storefrontCode(code));
    if (shown.more > 0) items.push_back(number(shown.more) + " more");
    std::string out = Format::list(items, false);
    if (shown.more > 0) out += " " + hint;
    return out;
}

// The other countries a change covers beside its own storefront. A count below zero from the
// service is read as none, so that the subtraction cannot overflow.
std::int64_t othersThan(const std::optional<std::int64_t>& countries) {
    // Example: 175 countries gives 174 others. A missing, zero or negative count gives -1.
    return std::max<std::int64_t>(countries.value_or(0), 0) - 1;
}

Lines eventLines(const JobDetails& details, Clock::Moment now) {
    Lines lines;
    auto zone = Icu::userZone();
    // The labels come out in this fixed order, and any unset date is skipped. A job with only an
    // end date therefore shows one line.
    const std::pair<const char*, const std::optional<Moment>*> dates[] = {
        {"Promoted from", &details.publishStart}, {"Starts", &details.eventStart}, {"Ends", &details.eventEnd}};
    for (const auto& [label, date] : dates)
        if (*date) lines.push_back(std::string(label) + ": " + momentIn(**date, *zone, now));
    return lines;
}

Lines offerEnd(const JobDetails& details, Clock::Moment now) {
    // Both the number of ending offers and the start day are needed. If either is missing, no line
    // is written.
    if (!details.ending || !details.startsOn) return {};
    return {"Ends the current offer on " + day(*details.startsOn, now) + " in " + countries(*details.ending) + "."};
}

Facts availabilityFacts(const JobDetails& details) {
    std::vector<std::string> parts;
    if (details.addedCountries) {
        // Only the sizes of the lists are used here; the codes themselves are named in
        // availabilityChange.
        auto n = static_cast<std::int64_t>(details.addedCountries->size());
        parts.push_back("on sale in " + count(n, "more country", "more countries"));
    }
    if (details.removedCountries)
        parts.push_back("off sale in " + countries(static_cast<std::int64_t>(details.removedCountries->size())));
    if (parts.empty()) return {};
    return {{"Change", Format::list(parts, false)}};
}

Facts introFacts(const JobDetails& details, const std::string& where, Clock::Moment now) {
    // Without a mode, a duration and a start day there are no terms to write, so the job shows no
    // offer facts at all.
    if (!details.mode || !details.duration || !details.startsOn) return {};
    std::optional<Decimal> price = details.price ? storePrice(*details.price) : std::nullopt;
    std::optional<Decimal> off = details.discount ? std::optional(Decimal::fromInt(*details.discount)) : std::nullopt;
    // A missing periods count reads as one period.
    std::string terms = introTerms(*details.mode, std::string_view(*details.duration), details.periods.value_or(1), price,
                                   off, viewOf(details.currency), viewOf(details.storefront));
    std::string offer = terms + ", " + days(*details.startsOn, viewOf(details.endsOn), now);

    std::string place = where;
    // An offer that is priced, not a free trial and not discounted names its amount and its own
    // storefront in place of the bare country count. andMatch is then given the number of other
    // countries.
    if (price && details.mode != "freetrial" && !details.discount)
        place = amountIn(*price, viewOf(details.currency), viewOf(details.storefront)) + " in " +
                Format::place(viewOf(details.storefront)) + andMatch(othersThan(details.countries));
    return {{"Offer", offer}, {"Where", place}};
}

Facts priceFacts(const JobDetails& details, const std::string& where, Clock::Moment now) {
    if (!details.startsOn) return {};
    const std::string from = " from " + day(*details.startsOn, now);
    std::string value;
    std::optional<Decimal> given = details.price ? storePrice(*details.price) : std::nullopt;
    const OwnPrice* one = onlyOwnPrice(details.ownPrices);
    std::optional<Decimal> single = one && one->price ? storePrice(*one->price) : std::nullopt;

    if (given) {
        // By default every other country is counted as matching. When the change lists its lines,
        // the number of lines whose how is "match" is used instead.
        std::int64_t matched = othersThan(details.countries);
        if (details.changes)
            matched = std::count_if(details.changes->begin(), details.changes->end(),
                                    [](const PriceChangeLine& line) { return line.how == "match"; });
        // A zero price reads as "free" rather than as a formatted zero amount.
        value = (given->isZero() ? std::string("free") : amountIn(*given, viewOf(details.currency), viewOf(details.storefront))) +
                " in " + place(viewOf(details.storefront)) + from + andMatch(matched);
    } else if (single) {
        value = (one->currency ? money(*single, *one->currency, false) : single->text()) + " in " +
                place(std::string_view(one->storefront)) + from;
    } else {
        // When there is neither a job price nor a single own price, only the country count is
        // given.
        value = "own prices in " + where + from;
    }
    // The Subscribers fact is added whichever of the three price branches ran.
    return {{"Price", value}, {"Subscribers", "existing ones " + existingSubscribers(details.existingSubscribers, details.changes)}};
}

} // namespace

std::vector<std::string> planDetails(const std::optional<JobDetails>& details, bool all, TextStyle style,
                                     Clock::Moment now) {
    if (!details) return {};
    // The event lines come first and are not followed by a blank line; only the joined blocks are.
    Lines lines = eventLines(*details, now);
    Lines blocks = TextLayout::joined(
        {offerEnd(*details, now), availabilityChange(*details, all, style), priceChanges(*details, all, style)});
    // With no blocks, the result is the event lines alone, which may be empty, with no trailing
    // blank line.
    if (blocks.empty()) return lines;
    lines.insert(lines.end(), blocks.begin(), blocks.end());
    lines.emplace_back();
    return lines;
}

std::vector<std::pair<std::string, std::string>> jobFacts(const JobDetails& details,
                                                          const std::optional<std::string>& kind, Clock::Moment now) {
    // This is checked before the product test, so an availability job gets its facts even when no
    // product is named.
    if (kind == "app.availability") return availabilityFacts(details);
    if (!details.productName && !details.product) return {};
    const std::string where = countries(details.countries.value_or(0));
    // A deleted offer has no terms to show, only where it applied.
    if (kind == "subscription.introdelete") return {{"Where", where}};
    if (kind == "subscription.intro") return introFacts(details, where, now);
    // Any other kind, including none at all, is read as a price change.
    return priceFacts(details, where, now);
}

std::string job(const StoreJob& job) {
    const std::string all = countries(job.total);
    if (job.state == "running") return number(job.done) + " of " + all + " done";
    // A total below two reads only "done"; "done, all" is written only for two or more countries.
    if (job.state == "done") return job.total >= 2 ? "done, all " + all : "done";
    if (job.state == "failed")
        return "stopped at " + number(job.done) + " of " + all + (job.error ? ": " + Unicode::onOneLine(*job.error) : "");
    if (job.state == "undoing") return "being undone, " + number(job.done) + " left";
    if (job.state == "undone") return "undone";
    return Unicode::onOneLine(job.state);
}

std::string introTerms(std::string_view mode, std::optional<std::string_view> duration, std::int64_t periods,
                       const std::optional<Decimal>& price, const std::optional<Decimal>& discount,
                       std::optional<std::string_view> currency, std::optional<std::string_view> country) {
    std::string lasting = introLength(duration, periods);
    // The free trial mode wins over any price. Any other mode with neither a price nor a discount
    // also reads as a free trial.
    if (mode == "freetrial" || (!discount && !price)) return "a free trial of " + lasting;
    // A discount wins over a price: when both are given, only the percentage is written.
    if (discount) return offerMode(mode) + ", at least " + discount->text() + "% off for " + lasting;
    std::string amount = amountIn(*price, currency, country);
    // Pay up front writes the amount once, while the other modes get a per-period price. Example:
    // payasyougo, onemonth, 3 periods and 2.99 in euros give "pay as you go, €2.99 a month for 3
    // months".
    if (mode != "payupfront") amount = perPeriod(amount, duration);
    return offerMode(mode) + ", " + amount + " for " + lasting;
}

std::vector<std::string> availabilityChange(const JobDetails& details, bool all, TextStyle style) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (details.addedCountries) rows.emplace_back("Goes on sale", codeList(*details.addedCountries, all, style));
    if (details.removedCountries) rows.emplace_back("Comes off sale", codeList(*details.removedCountries, all, style));
    // Only the exact words "on" and "off" give a New countries row; any other value shows nothing.
    if (details.newCountries == "on") rows.emplace_back("New countries", "Apple will put it on sale as they open");
    if (details.newCountries == "off") rows.emplace_back("New countries", "Apple won't put it on sale as they open");
    if (details.onSaleIn) rows.emplace_back("On sale after", count(*details.onSaleIn, "country", "countries"));
    if (rows.empty()) return {};
    // Rows are added in this order: goes on sale, comes off sale, new countries, then the count on
    // sale after the change.
    return TextLayout::labelled(rows, style);
}

} // namespace morvu::Format
