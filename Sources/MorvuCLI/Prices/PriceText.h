#pragma once
// Prices put into words: the one-sentence summaries that `prices set` prints, a price difference
// and a signed percentage, and a country's price points with Apple's commission. Prices arrive as
// decimal texts and stay exact. A price change's table is Store/PriceChanges.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Prices/Prices.h"
#include "MorvuCLI/Service/ChangeDetails.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// "Pro costs $4.99 in the US from Mar 1" or "Pro is free in DE from Mar 1".
std::string priceFrom(std::string_view name, const Decimal& price, std::optional<std::string_view> currency,
                      std::optional<std::string_view> country, std::string_view day, Clock::Moment now);
// "Family costs 1.5 times Pro's price in each country from Mar 1".
std::string derived(std::string_view name, std::string_view from, const Decimal& times, std::string_view day,
                    Clock::Moment now);
// Where steps and percentages start when no price was given.
std::string matchedFrom(std::optional<std::string_view> country, bool subscription);
// The one own price as a `priceFrom` sentence, or "Pro's price in <place> from Mar 1".
std::string pricesIn(std::string_view name, std::string_view placePhrase,
                     const std::optional<std::vector<OwnPrice>>& own, std::string_view day, Clock::Moment now);

// A whole percentage with its sign: "+15%", "0%", "-30%"; the empty text for none.
std::string discount(std::optional<std::int64_t> percent);
// A price difference in whole percent: "25% off" (green) for zero or below, "12% more" (amber)
// above; the empty text for none.
std::string saving(std::optional<std::int64_t> percent, TextStyle style);

// What Apple takes: two lines at 30%, one at 15%, none otherwise.
std::vector<std::string> commission(std::optional<std::int64_t> percent, TextStyle style);
// A country's price points around today's price (or the chosen range, or all of them) in up to
// three columns, with what is left out, a legend and Apple's commission.
std::vector<std::string> tiers(const PriceTiers& tiers, const std::optional<Decimal>& from,
                               const std::optional<Decimal>& to, bool all, std::int64_t width, TextStyle style);

} // namespace morvu::Format
