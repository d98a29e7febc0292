#pragma once
// Availability and introductory offers put into words: where an app or a product is on sale, and
// a subscription's introductory offers grouped by identical terms, each group with its heading and
// its countries. What an availability change or an offer's job does is Store/PlanDetails.h.
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Availability/Availability.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// The offers grouped by identical terms and dates, the largest group first; groups of one size
// keep the order in which their terms first appear.
std::vector<std::vector<IntroOffer>> introGroups(const std::vector<IntroOffer>& offers);
// A group's heading: "Free trial · 1 week · from Mar 1 to Apr 1 · 3 countries". The group is
// never empty.
std::string introHeading(const std::vector<IntroOffer>& group, Clock::Moment now);
// A subscription's introductory offers, a section per group of offers with the same terms, each
// with its countries three to a line (beyond 25 priced offers only the top markets, unless `all`).
std::vector<std::string> introOffers(const std::vector<IntroOffer>& offers, bool all, std::string_view productId,
                                     TextStyle style, Clock::Moment now = Clock::now());

// Where it is on sale and whether it goes on sale in new storefronts, as labelled lines.
std::vector<std::string> availability(const StoreAvailability& availability, TextStyle style);

} // namespace morvu::Format
