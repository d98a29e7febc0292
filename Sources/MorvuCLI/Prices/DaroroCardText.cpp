/*
 * Renders Daroro insight cards and the storefront tally as single English lines; "!" starts a
 * warning and "·" a note. `card` dispatches on the kind and returns a line only when that kind's
 * required fields are present; otherwise it returns none so the caller can skip the card. The
 * per-kind renderers share `signedPercent`, `dollars`, `rates` and `perDownload`, which round
 * through Daroro::whole and percentOf. `counts` classifies each storefront with the
 * DaroroStorefront queries and builds the summary clause.
 */
#include "MorvuCLI/Prices/DaroroCardText.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Store/StoreWords.h"
#include "MorvuCLI/Store/TopMarkets.h"

namespace morvu::DaroroText {

namespace daroroCards_detail {

std::string pct(double fraction) { return Format::percent(fraction); }

// "%.<places>f" of a double without the user's locale; none when it can't be written.
std::optional<std::string> fixed(double value, int places) {
    // The buffer is large enough for the widest fixed rendering of large doubles at small
    // precisions.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    // A value too long for the buffer gives none rather than a truncated string.
    if (ec != std::errc()) return std::nullopt;
    return std::string(buffer, end);
}

std::string plural(std::int64_t n, std::string_view one, std::string_view many) {
    return std::string(n == 1 ? one : many);
}

std::string convertslow(const DaroroCard& c, const std::string& name) {
    std::string out = "! " + name + ": " + pct(*c.rate) + " of trials pay";
    if (c.paid && c.ended) out += " (" + std::to_string(*c.paid) + " of " + std::to_string(*c.ended) + ")";
    out += ", about " + pct(*c.expected) + " expected.";
    if (c.change && c.breakeven) {
        out += " " + signedPercent(*c.change) + " pays off if " + pct(*c.breakeven) + " of trials pay";
        // The rate > 0 guard avoids dividing by zero; breakeven 0.06 over rate 0.04 gives "1.5×
        // today's".
        if (*c.rate > 0)
            if (auto times = fixed(*c.breakeven / *c.rate, 1)) out += " (" + *times + "\u00D7 today's)";
        out += ".";
    }
    if (c.modelLow && c.modelHigh)
        out += " Modeled, an assumption: " + signedPercent(*c.modelLow) + " to " + signedPercent(*c.modelHigh) +
               " a year's revenue there.";
    return out;
}

std::optional<std::string> over(const DaroroCard& c) {
    // With no storefronts the card yields nothing at all.
    if (!c.storefronts || c.storefronts->empty()) return std::nullopt;
    const auto listed = TopMarkets::sorted(
        *c.storefronts, [](const DaroroCardStorefront& s) -> const std::string& { return s.storefront; });
    const std::size_t n = listed.size();
    std::vector<std::string> shares;
    if (c.downloadsShare) shares.push_back(pct(*c.downloadsShare) + " of downloads");
    if (c.proceedsShare) shares.push_back(pct(*c.proceedsShare) + " of proceeds");
    const std::string sentence =
        shares.empty() ? "" : std::string(" ") + (n == 1 ? "It's" : "They're") + " " + Format::list(shares, false) + ".";
    if (n == 1) {
        const auto& s = listed.front();
        return "! " + Format::regionName(s.storefront) + "'s target is " +
               (s.change ? pct(std::fabs(*s.change)) + " under" : std::string("30% or more under")) +
               " today's price." + sentence;
    }
    std::vector<std::string> items;
    // Up to four regions are named; with five or more, three are named and the rest counted, so
    // six gives three names and "3 more".
    const std::size_t shown = n <= 4 ? n : 3;
    for (std::size_t i = 0; i < shown; ++i) {
        std::string item = Format::regionName(listed[i].storefront);
        if (listed[i].change) item += " (" + signedPercent(*listed[i].change) + ")";
        items.push_back(std::move(item));
    }
    if (shown < n) items.push_back(std::to_string(n - shown) + " more");
    return "! " + Format::number(static_cast<std::int64_t>(n)) +
           " storefronts' targets are 30% or more under today's price: " + Format::list(items, false) + "." + sentence;
}

std::string raise(const DaroroCard& c, const std::string& name) {
    std::string out = "\u00B7 " + name + ": " + pct(*c.rate) + " of trials pay";
    if (c.low) out += ", at least " + pct(*c.low) + ",";
    out += " against " + pct(*c.home) + " at home.";
    if (c.change) {
        out += " " + signedPercent(*c.change) + " pays off";
        if (c.losable) out += " unless more than " + pct(*c.losable) + " stop paying";
        out += ".";
    }
    return out + " Existing subscribers keep their price.";
}

std::string drift(const DaroroCard& c, const std::string& name) {
    // Without `lost`, the loss is 1 - now/then: then 10 and now 8 give 0.2. A non-positive `then`
    // gives 0 rather than dividing by it.
    const double lost = c.lost ? *c.lost : (*c.then > 0 ? 1 - *c.now / *c.then : 0);
    return "! " + name + ": the same price since " + shown(Format::day(*c.since)) + ", worth " + dollars(*c.now) +
           " now against " + dollars(*c.then) + " then (" + pct(lost) + " less).";
}

std::string rivals(const DaroroCard& c, const std::string& name) {
    std::string out = "! " + name + ": your competitors charge a median " + pct(*c.median) + " of Apple's match";
    if (c.count) out += " (" + Format::number(*c.count) + " " + plural(*c.count, "competitor", "competitors") + ")";
    return out + ", you " + pct(*c.own) + ".";
}

std::string newproduct(const DaroroCard& c) {
    std::string out = "! " + shown(*c.productId) + " is at Apple's match everywhere";
    if (c.sibling) out += ", while " + shown(*c.sibling) + " has Daroro's prices";
    // a product ID no shell word can hold gets no command: the sentence ends there
    const std::string hint = Next::hint(": morvu ", Next::words("prices parity", {*c.productId}));
    return out + (hint.empty() ? "." : hint);
}

std::string since(const DaroroCard& c, const std::string& name) {
    // Without a change figure the sentence says "price change" instead of a percentage.
    std::string out = "\u00B7 Since " + name + "'s " + (c.change ? signedPercent(*c.change) : "price change") + " on " +
                      shown(Format::day(*c.on)) + ": " + rates(c.before, c.after) + " of trials pay";
    // Both counts are needed; the plural follows the later count.
    if (c.endedBefore && c.endedAfter)
        out += " (" + Format::number(*c.endedBefore) + " \u2192 " + Format::number(*c.endedAfter) + " " +
               plural(*c.endedAfter, "trial", "trials") + ")";
    if (auto per = perDownload(c.perDownloadBefore, c.perDownloadAfter)) out += "; " + *per + " per download";
    // The comparison with unmoved storefronts appears only when the control has a before or an
    // after rate.
    if (c.control && (c.control->before || c.control->after)) {
        const auto& k = *c.control;
        out += ". Where prices didn't move";
        if (k.storefronts)
            out += " (" + Format::number(*k.storefronts) + " " + plural(*k.storefronts, "storefront", "storefronts") +
                   ")";
        out += ": " + rates(k.before, k.after);
        if (auto per = perDownload(k.perDownloadBefore, k.perDownloadAfter)) out += ", " + *per + " per download";
    }
    return out + ".";
}

} // namespace daroroCards_detail

std::optional<std::string> card(const DaroroCard& c, const DaroroAnswer&) {
    using namespace daroroCards_detail;
    // A card without a storefront renders with an empty name.
    const std::string name = c.storefront ? Format::regionName(*c.storefront) : "";
    // Each kind's guard checks the optionals its renderer dereferences; "over" checks its own
    // inside.
    if (c.kind == "convertslow" && c.rate && c.expected) return convertslow(c, name);
    if (c.kind == "over") return over(c);
    if (c.kind == "raise" && c.rate && c.home) return raise(c, name);
    if (c.kind == "drift" && c.since && c.then && c.now) return drift(c, name);
    if (c.kind == "notprice" && c.rate && c.elsewhere)
        return "! " + name + ": " + pct(*c.rate) + " of subscribers in billing retry, against " + pct(*c.elsewhere) +
               " elsewhere: payments failing, not the price.";
    if (c.kind == "rivals" && c.median && c.own) return rivals(c, name);
    if (c.kind == "newproduct" && c.productId) return newproduct(c);
    if (c.kind == "since" && c.on && (c.before || c.after)) return since(c, name);
    // An unknown kind, or a known kind missing a required field, gives none.
    return std::nullopt;
}

std::string counts(const DaroroAnswer& answer) {
    std::int64_t toMatch = 0, lower = 0, higher = 0, still = 0;
    for (const auto& s : answer.storefronts) {
        // The checks run in order: storefronts that don't move first, then moves to Apple's match,
        // and only then the direction of the rest.
        if (!s.moves()) {
            ++still;
            continue;
        }
        if (s.toMatch()) {
            ++toMatch;
            continue;
        }
        int shift = 0;
        // `change` is preferred, and the percent's sign is used only without it. A change that
        // rounds to 0% (e.g. 0.004) moves but lands in no bucket.
        if (s.change) {
            if (auto p = s.changePercent()) shift = *p < 0 ? -1 : (*p > 0 ? 1 : 0);
        } else if (auto q = s.percent()) {
            shift = q->isNegative() ? -1 : (q->isZero() ? 0 : 1);
        }
        if (shift < 0) ++lower;
        if (shift > 0) ++higher;
    }
    // This covers an answer whose storefronts only keep or round to zero. An empty storefront list
    // also takes the plural wording, because its size is not 1.
    if (toMatch + lower + higher == 0)
        return answer.storefronts.size() == 1 ? "its storefront keeps its price" : "every storefront keeps its price";
    std::vector<std::string> parts;
    const auto word = [](std::int64_t n) { return n == 1 ? " storefront" : " storefronts"; };
    if (lower > 0) parts.push_back(Format::number(lower) + word(lower) + " lower");
    // Only the first part names the noun: "3 storefronts lower, 2 higher, 1 keeps its price".
    if (higher > 0) parts.push_back(Format::number(higher) + (parts.empty() ? word(higher) : "") + " higher");
    if (toMatch > 0)
        parts.push_back(Format::number(toMatch) + (parts.empty() ? word(toMatch) : "") +
                        " to Apple's match once a price is set");
    if (still > 0) parts.push_back(Format::number(still) + (still == 1 ? " keeps its price" : " keep their price"));
    return Format::joined(parts, ", ");
}

std::string signedPercent(double fraction) {
    const auto p = Daroro::percentOf(fraction);
    // An en dash stands in when the fraction is not finite or doesn't fit an int64.
    if (!p) return "\u2013";
    // Only values of at least 1 get "+": 0.12 gives "+12%", -0.05 gives "-5%", 0.004 gives "0%".
    return (*p >= 1 ? "+" : "") + std::to_string(*p) + "%";
}

std::string dollars(double amount) {
    const auto text = daroroCards_detail::fixed(amount, 2);
    // Rounding to cents happens in the fixed text; a text that can't be written or parsed shows as
    // a zero amount.
    const auto value = text ? Decimal::parse(*text) : std::nullopt;
    return Format::money(value.value_or(Decimal()), "USD", false);
}

std::string rates(const std::optional<double>& before, const std::optional<double>& after) {
    using daroroCards_detail::pct;
    // Each missing side shows as an en dash, so one known rate still prints.
    return (before ? pct(*before) : "\u2013") + " \u2192 " + (after ? pct(*after) : "\u2013");
}

std::optional<std::string> perDownload(const std::optional<double>& before, const std::optional<double>& after) {
    // A before value of zero or less gives none, avoiding a division by zero. 2.0 to 2.5 gives
    // (1.25 - 1) × 100 = 25, shown as "+25%".
    if (!before || !after || *before <= 0) return std::nullopt;
    const auto p = Daroro::whole((*after / *before - 1) * 100);
    if (!p) return std::nullopt;
    return (*p >= 1 ? "+" : "") + std::to_string(*p) + "%";
}

} // namespace morvu::DaroroText
