/*
 * Reads price overrides from typed text, combines lists of them and writes them back for people.
 * read(entry) splits region=value and hands both halves to read(country, value). That reader tries
 * the value as keep, then a signed percentage, then signed whole steps, then a plain price, and
 * returns at the first form that reads. It throws StoreRefusal with the rule when a form reads but
 * breaks a bound. Each parse wraps a reader to give nothing instead of throwing. merged,
 * namedTwice and said work over whole lists, comparing regions with ASCII case folded, and
 * StoreDiscount::refusal checks the overrides given beside a discount.
 */
#include "MorvuCLI/Store/PriceOverrides.h"

#include <algorithm>
#include <set>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/Regions.h"

namespace morvu {

namespace overrides_detail {

// A sign, then ASCII digits, within the range of a signed 64-bit integer. The magnitude is kept
// apart from the sign so that the most negative value is never negated.
struct SignedWhole {
    bool negative = false;
    // 128 bits, so that a value past the 64-bit range is caught before it could wrap.
    unsigned __int128 magnitude = 0;
};

std::optional<SignedWhole> signedWhole(std::string_view text) {
    // A sign and at least one digit are needed; unsigned "5" is not steps, so it falls through to
    // the price reader.
    if (text.size() < 2 || (text.front() != '+' && text.front() != '-')) return std::nullopt;
    SignedWhole out{text.front() == '-', 0};
    // 2^63, the size of the most negative int64. The check inside the loop stops any growth past
    // it, so the 128-bit magnitude never overflows.
    constexpr unsigned __int128 mostNegative = static_cast<unsigned __int128>(INT64_MAX) + 1;
    for (char c : text.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        out.magnitude = out.magnitude * 10 + static_cast<unsigned>(c - '0');
        if (out.magnitude > mostNegative) return std::nullopt;
    }
    // The positive side stops one lower, at INT64_MAX.
    if (!out.negative && out.magnitude > static_cast<unsigned __int128>(INT64_MAX)) return std::nullopt;
    return out;
}

std::string signedText(const Decimal& value) { return (value > Decimal() ? "+" : "") + value.text(); }

} // namespace overrides_detail

PriceOverride PriceOverride::read(std::string_view entry) {
    // Equals signs before the region are skipped; the first one after it ends the region.
    std::size_t start = entry.find_first_not_of('=');
    // For "==se=59", start is 2 and equals is 4, giving region "se" and value "59"; "se=" and "se"
    // have no value and are refused.
    std::size_t equals = start == std::string_view::npos ? std::string_view::npos : entry.find('=', start);
    if (equals == std::string_view::npos || equals + 1 >= entry.size())
        throw StoreRefusal("a country and its price: se=59, se=+2 (steps), se=-10% or se=keep");
    return read(entry.substr(start, equals - start), entry.substr(equals + 1));
}

PriceOverride PriceOverride::read(std::string_view countryText, std::string_view valueText) {
    using namespace overrides_detail;
    PriceOverride out;
    // Group words are matched trimmed and lowercased; otherwise StoreCountry::parse gets the text
    // as typed.
    std::string word = Unicode::asciiLowered(Unicode::trimmed(countryText, Unicode::isBlank));
    if (StoreCountry::isGroup(word)) {
        out.country = word;
    } else if (auto code = StoreCountry::parse(countryText)) {
        out.country = *code;
    } else {
        throw StoreRefusal(std::string(countryText) + " isn't " + std::string(StoreCountry::named));
    }

    // Trimmed and lowercased, so " KEEP " is keep and "-10%" reads unchanged.
    std::string value = Unicode::asciiLowered(Unicode::trimmed(valueText, Unicode::isBlank));
    if (value == "keep") {
        out.keep = true;
        return out;
    }
    // The order decides the form: "+2" has no percent sign and reaches steps, and "59" has no sign
    // and reaches price. A percentage that reads but lacks its sign is refused rather than tried
    // as a price.
    if (auto percentage = StorePercentage::parse(value)) {
        if (!percentage->sign) throw StoreRefusal("a percentage has its sign: -10% or +10%");
        Decimal percent = *percentage->sign == '-' ? -percentage->amount : percentage->amount;
        if (percent.isZero()) throw StoreRefusal("0% changes nothing");
        // The bounds are inclusive: -90% and +300% pass.
        if (percent < Decimal::fromInt(-mostOff) || percent > Decimal::fromInt(mostOn))
            throw StoreRefusal("a percentage is between -" + std::to_string(mostOff) + "% and +" + std::to_string(mostOn) + "%");
        out.percent = percent;
        return out;
    }
    if (auto steps = signedWhole(value)) {
        if (steps->magnitude == 0) throw StoreRefusal("0 steps changes nothing");
        // The magnitude is compared before the cast, so the cast always fits; 50 steps either way
        // pass.
        if (steps->magnitude > static_cast<unsigned __int128>(mostSteps))
            throw StoreRefusal("steps are between -" + std::to_string(mostSteps) + " and +" + std::to_string(mostSteps));
        auto magnitude = static_cast<std::int64_t>(steps->magnitude);
        out.steps = steps->negative ? -magnitude : magnitude;
        return out;
    }
    auto price = StorePrice::parse(value);
    if (!price) throw StoreRefusal("a price (59), steps (+2 or -2), a percentage (-10% or +10%) or keep");
    // "0" and "0.00" are refused by value.
    if (!(*price > Decimal())) throw StoreRefusal("a price is more than 0");
    // Of the group words, only eur can take an exact price.
    if (StoreCountry::isGroup(out.country) && out.country != "eur")
        throw StoreRefusal("the countries in " + out.country +
                           " pay in more than one currency: give them a percentage, steps or keep, or give eur an "
                           "exact price in euros");
    out.price = *price;
    return out;
}

std::optional<PriceOverride> PriceOverride::kept(std::string_view region) {
    // Uses the same region reading as --keep and never throws.
    auto country = StoreCountry::parseOrGroup(region);
    if (!country) return std::nullopt;
    PriceOverride out;
    out.country = std::move(*country);
    out.keep = true;
    return out;
}

std::optional<PriceOverride> PriceOverride::parse(std::string_view entry) {
    try {
        return read(entry);
    } catch (const StoreRefusal&) {
        return std::nullopt;
    }
}

std::optional<PriceOverride> PriceOverride::parse(std::string_view country, std::string_view value) {
    try {
        return read(country, value);
    } catch (const StoreRefusal&) {
        return std::nullopt;
    }
}

std::vector<PriceOverride> PriceOverride::merged(const std::vector<PriceOverride>& first,
                                                 const std::vector<PriceOverride>& later) {
    // Regions named by `later`, in lowercase. First's survivors keep their order and come before
    // all of `later`: [se=59, no=-2] merged with [SE keep] gives [no=-2, SE keep]. Repeats within
    // `later` stay.
    std::vector<std::string> named;
    named.reserve(later.size());
    for (const auto& o : later) named.push_back(Unicode::asciiLowered(o.country));
    std::vector<PriceOverride> out;
    for (const auto& o : first) {
        if (std::find(named.begin(), named.end(), Unicode::asciiLowered(o.country)) == named.end()) out.push_back(o);
    }
    out.insert(out.end(), later.begin(), later.end());
    return out;
}

std::optional<std::string> PriceOverride::namedTwice(const std::vector<PriceOverride>& overrides) {
    std::set<std::string> seen;
    for (const auto& o : overrides) {
        std::string country = Unicode::asciiLowered(o.country);
        // The first repeat is reported in uppercase: "se" then "SE" gives "SE is named twice".
        if (!seen.insert(country).second) return Unicode::asciiUppered(country) + " is named twice";
    }
    return std::nullopt;
}

std::string PriceOverride::typed() const {
    // Only the first set field is written, in the order keep, steps, percent, price.
    if (keep.value_or(false)) return "keep";
    if (steps) return (*steps > 0 ? "+" : "") + std::to_string(*steps);
    if (percent) return overrides_detail::signedText(*percent) + "%";
    if (price) return price->text();
    return "";
}

std::string PriceOverride::said(const std::vector<PriceOverride>& overrides) {
    // Ten overrides list eight, then " and 2 more".
    constexpr std::size_t shown = 8;
    std::string out;
    for (std::size_t i = 0; i < overrides.size() && i < shown; ++i) {
        if (i > 0) out += ", ";
        out += Unicode::asciiUppered(overrides[i].country) + " " + overrides[i].typed();
    }
    if (overrides.size() > shown)
        out += " and " + Format::number(static_cast<std::int64_t>(overrides.size() - shown)) + " more";
    return out;
}

std::optional<StoreRefusal> StoreDiscount::refusal(const std::vector<PriceOverride>& beside) {
    // Two passes, so a steps override anywhere in the list is reported before a percentage that
    // comes earlier.
    for (const auto& o : beside) {
        if (o.steps)
            return StoreRefusal(Unicode::asciiUppered(o.country) +
                                "'s steps count from Apple's match of a price, which a discount doesn't give: give "
                                "it a percentage off its own price (se=-40%) or a price");
    }
    for (const auto& o : beside) {
        if (o.percent && !o.percent->isNegative())
            return StoreRefusal(Unicode::asciiUppered(o.country) +
                                "'s percentage beside a discount is off its own price: give it a minus, as se=-40%");
    }
    return std::nullopt;
}

} // namespace morvu
