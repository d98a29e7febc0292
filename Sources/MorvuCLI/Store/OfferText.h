#pragma once
// Offers and availability put into words: offer modes and who may redeem an offer code, the
// terms of an introductory offer, introductory offers grouped by identical terms, where an app
// or a product is on sale, and what an availability change does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreAvailability.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// "freetrial" → "free trial", "payasyougo" → "pay as you go", "payupfront" → "pay up front";
// any other mode unchanged.
std::string offerMode(std::string_view mode);
// "nonspender" → "non-spenders" and the like; "new", "existing", "expired" and unknown words
// unchanged.
std::string eligibility(std::string_view word);
// new, existing, expired, then the spender groups; unknown words last, in their given order.
std::vector<std::string> eligibilitiesInOrder(std::vector<std::string> words);
// A period as an adjective before a noun: "onemonth" → "1-month"; unknown words unchanged.
std::string periodBefore(std::string_view period);

// One introductory offer's terms: "a free trial of 1 week", "pay as you go, €2.99 a month for
// 3 months", "pay up front, $9.99 for 6 months", "pay as you go, at least 25% off for 1 month".
std::string introTerms(std::string_view mode, std::optional<std::string_view> duration, std::int64_t periods,
                       const std::optional<Decimal>& price, const std::optional<Decimal>& discount,
                       std::optional<std::string_view> currency, std::optional<std::string_view> country);
// The offers grouped by identical terms and dates, the largest group first; groups of one size
// keep the order in which their terms first appear.
std::vector<std::vector<IntroOffer>> introGroups(const std::vector<IntroOffer>& offers);
// A group's heading: "Free trial · 1 week · from Mar 1 to Apr 1 · 3 countries". The group is
// never empty.
std::string introHeading(const std::vector<IntroOffer>& group, Clock::Moment now);

// Where it is on sale and whether it goes on sale in new storefronts, as labelled lines.
std::vector<std::string> availability(const StoreAvailability& availability, TextStyle style);
// What an availability change does, as labelled lines; no lines when it says nothing. Beyond 25
// storefronts only the largest are named, unless `all`.
std::vector<std::string> availabilityChange(const JobDetails& details, bool all, TextStyle style);

} // namespace morvu::Format
