/*
 * Checks the typed Daroro and landing options and converts them. DaroroOptions holds the raw
 * strings: refusal walks index, the four shares and only, returning the first rule broken, and
 * asked converts the same strings into a DaroroAsk, silently dropping any that don't read. For
 * that reason refusal is expected to run first. LandingOptions reads the rounding options into a
 * PriceLanding and can lay it over the pricing file's. Daroro::usable either returns an answer's
 * percentages or throws the CLIError that explains why there are none.
 */
#include "MorvuCLI/Prices/DaroroOptions.h"

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreRefusal.h"

namespace morvu {

namespace daroroOptions_detail {

// One row per share option, linking its name, the typed string, the DaroroAsk field it fills and
// its allowed range, so that refusal and asked walk the same table.
struct Share {
    const char* name;
    const std::optional<std::string> DaroroOptions::*text;
    std::optional<double> DaroroAsk::*field;
    DaroroAsk::Range range;
};

constexpr Share shares[] = {
    {"strength", &DaroroOptions::strength, &DaroroAsk::strength, DaroroAsk::strengths},
    {"floor", &DaroroOptions::floor, &DaroroAsk::floor, DaroroAsk::floors},
    {"cap", &DaroroOptions::cap, &DaroroAsk::cap, DaroroAsk::caps},
    {"tolerance", &DaroroOptions::tolerance, &DaroroAsk::tolerance, DaroroAsk::tolerances},
};

} // namespace daroroOptions_detail

bool DaroroOptions::given() const {
    return index || strength || floor || cap || tolerance || only || countries || exact;
}

std::optional<std::string> DaroroOptions::refusal() const {
    if (index && !DaroroIndexes::typed(*index)) return "--index is " + DaroroIndexes::words() + ".";
    // The shares are checked in table order (strength, floor, cap, tolerance), so only the first
    // unreadable one is reported.
    for (const auto& share : daroroOptions_detail::shares) {
        if (!(this->*share.text)) continue;
        try {
            DaroroAsk::percent(*(this->*share.text), share.name, share.range);
        } catch (const StoreRefusal& refused) {
            return refused.rule + ".";
        }
    }
    if (only) {
        const std::string lowered = Unicode::asciiLowered(*only);
        // The comparison ignores case, so "Raise" passes, and asked stores the lowercased form.
        if (lowered != "lower" && lowered != "raise") return "--only is lower or raise.";
    }
    return std::nullopt;
}

DaroroAsk DaroroOptions::asked() const {
    DaroroAsk ask;
    if (index) ask.index = DaroroIndexes::typed(*index);
    for (const auto& share : daroroOptions_detail::shares) {
        if (!(this->*share.text)) continue;
        try {
            ask.*share.field = DaroroAsk::percent(*(this->*share.text), share.name, share.range);
        } catch (const StoreRefusal&) {
            // Refused when the line was parsed; an unreadable value asks for nothing.
        }
    }
    ask.exact = exact;
    if (only) ask.only = Unicode::asciiLowered(*only);
    ask.countries = countries;
    return ask;
}

std::vector<std::string> DaroroOptions::countriesFrom(std::string_view text) {
    auto list = StoreCountry::regions(text);
    if (!list) throw StoreRefusal(std::string(StoreCountry::regionsRefusal));
    return *list;
}

PriceLanding LandingOptions::typed() const {
    std::optional<std::string> window = niceWithin;
    // A bare --nice uses PriceLanding's default window text, while an explicit --nice-within takes
    // precedence.
    if (!window && nice) window = PriceLanding::niceWithin.text();
    return PriceLanding::read(round, window, niceEnding);
}

PriceLanding LandingOptions::landing(const std::filesystem::path& root) const {
    return typed().over(PricingFile::landing(root));
}

std::optional<std::string> LandingOptions::refusal() const {
    try {
        // The result is discarded; this only checks whether reading the options throws.
        typed();
    } catch (const StoreRefusal& refused) {
        return refused.rule + ".";
    }
    return std::nullopt;
}

namespace Daroro {

std::map<std::string, Decimal> usable(const DaroroAnswer& answer) {
    if (answer.connect) {
        // "No subscription" has its own message and always fails, ahead of the other connect
        // states.
        if (answer.noSubscription()) throw CLIError(CLIError::Kind::failed, std::string(DaroroText::noSubscriptionLine));
        // Only "unavailable" maps to the unavailable kind; every other connect value is a plain
        // failure.
        throw CLIError(*answer.connect == "unavailable" ? CLIError::Kind::unavailable : CLIError::Kind::failed,
                       DaroroText::connectLine(*answer.connect));
    }
    // An empty map is returned as it is rather than refused; only an answer without settings
    // reaches the throw below.
    if (auto percentages = answer.percentages()) return *percentages;
    // The name falls back to the product and then to "the subscription".
    const std::string name = answer.name(answer.product.value_or("the subscription"));
    throw CLIError(CLIError::Kind::failed, DaroroText::unworkedLine(DaroroText::shown(name)));
}

} // namespace Daroro

} // namespace morvu
