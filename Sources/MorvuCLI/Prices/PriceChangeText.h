#pragma once
// A price change in words, as `prices set` tells it: the summary before it is sent, the line that
// confirms it once sent, and the hint that points to a subscription's job. Built from what the
// run worked out, and from the preview's details when there was a preview.
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Prices/PriceChange.h"
#include "MorvuCLI/Service/ChangeDetails.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu {

// What a price change sets, as the run worked it out.
struct PriceChangeFacts {
    std::string label = "The app"; // "The app", or the product's name (its ID when it has none)
    PriceRoad road = PriceRoad::app;
    std::optional<Decimal> price;
    std::optional<std::string> territory;
    std::string startDay;              // YYYY-MM-DD
    std::optional<std::string> endDay; // YYYY-MM-DD
    std::vector<PriceOverride> overrides;
    std::optional<PriceChangeDerived> derived;
    bool existingToo = false;
};

namespace PriceChangeText {

// The regions of the overrides: fewer than six named ("SE, DE and eu"), else counted ("6 countries").
std::string countries(const std::vector<PriceOverride>& overrides);
// One sentence of what the price becomes where, ending in ".".
std::string priceLine(const PriceChangeFacts& facts, const std::optional<JobDetails>& details, Clock::Moment now);
// Where steps and percentages start when neither a price nor a derived price is given and an
// override is relative; nothing otherwise.
std::optional<std::string> matched(const PriceChangeFacts& facts);
// What is said before sending: the price line (and on a subscription what existing subscribers
// pay), the matched line, and an empty line after. With `yes` on the app's or an in-app
// purchase's road only the matched line; nothing when there is none.
std::optional<std::string> summary(const PriceChangeFacts& facts, const std::optional<JobDetails>& details, bool yes,
                                   Clock::Moment now);
// The line once it is sent: the price line with a check mark, or on a subscription that morvu
// sets it, in as many countries as the details count.
std::string done(const PriceChangeFacts& facts, const std::optional<JobDetails>& details, Clock::Moment now);
// "Next: morvu prices status <job>" and "Undo: morvu prices undo <job>, until it starts".
std::string jobHint(const std::string& job);

} // namespace PriceChangeText
} // namespace morvu
