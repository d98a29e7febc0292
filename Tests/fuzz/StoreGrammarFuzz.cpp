// The store grammars, as the price, offer and availability commands read what users type: the
// first byte picks the grammar, the rest is the text. Prices, percentages, multipliers and
// discounts; periods, durations and modes; price overrides and --keep regions; the price landing;
// days; regions. What reads is written back as the tool writes it and reads again the same.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Days.h"
#include "MorvuCLI/Store/Periods.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/PriceLanding.h"
#include "MorvuCLI/Store/PriceOverrides.h"
#include "MorvuCLI/Store/Regions.h"

namespace StoreGrammarFuzz {

using namespace morvu;

std::optional<std::string> given(std::string_view part) {
    return part.empty() ? std::nullopt : std::optional<std::string>(part);
}

// An override is said, sent, and typed back as the same override.
void override(const PriceOverride& read) {
    PriceOverride::said({read});
    Client::encode(read.encode());
    const std::string typed = read.typed();
    if (typed.empty()) return;
    const auto again = PriceOverride::parse(read.country, typed);
    FuzzSupport::check(again == read, "an override typed as the tool writes it reads as the same override");
}

void grammar(unsigned char which, std::string_view text) {
    switch (which % 12) {
    case 0:
        if (auto price = StorePrice::parse(text))
            FuzzSupport::check(StorePrice::parse(price->text()) == price, "a price reads again as itself");
        StoreNumber::plain(text, 2);
        break;
    case 1:
        StorePercentage::parse(text);
        break;
    case 2:
        StoreMultiplier::parse(text);
        break;
    case 3:
        StoreDiscount::isPercentage(text);
        if (auto cut = StoreDiscount::parse(text)) cut->text();
        try {
            StoreDiscount::read(text);
        } catch (const StoreRefusal&) {
        }
        break;
    case 4:
        StorePeriod::parse(text);
        StorePeriod::parseDuration(text);
        break;
    case 5:
        StoreMode::parse(text);
        break;
    case 6:
        try {
            override(PriceOverride::read(text));
        } catch (const StoreRefusal&) {
        }
        break;
    case 7: {
        const auto parts = FuzzSupport::parts(text, "\x01", 2);
        if (auto read = PriceOverride::parse(parts[0], parts[1])) override(*read);
        if (auto kept = PriceOverride::kept(text)) override(*kept);
        break;
    }
    case 8: {
        const auto parts = FuzzSupport::parts(text, "\x01", 3);
        try {
            const PriceLanding landing = PriceLanding::read(given(parts[0]), given(parts[1]), given(parts[2]));
            landing.words();
            landing.flags();
            landing.query();
            JsonText::compact(landing.json());
            if (auto read = PriceOverride::parse("se", "-10%")) landing.apply(*read);
        } catch (const StoreRefusal&) {
        }
        break;
    }
    case 9: {
        // A fixed moment, so a run is the same each time.
        const Clock::Moment now{std::chrono::milliseconds{1'780'000'000'000}};
        StoreDay::parse(text, now);
        break;
    }
    case 10:
        if (auto regions = StoreCountry::regions(text)) {
            StoreCountry::said(*regions);
            StoreCountry::query(regions);
        }
        StoreCountry::parseOrGroup(text);
        StoreCountry::countryRefusal(text, true, true);
        break;
    default: {
        // A comma list of --override entries, as `prices set` takes them.
        std::string_view rest = text;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            if (auto read = PriceOverride::parse(rest.substr(0, comma))) override(*read);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        break;
    }
    }
}

} // namespace StoreGrammarFuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    StoreGrammarFuzz::grammar(data[0], FuzzSupport::text(data + 1, size - 1));
    return 0;
}
