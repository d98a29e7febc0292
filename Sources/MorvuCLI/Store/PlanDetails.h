#pragma once
// What a change, a plan or a store job does, in words: the lines shown while a change waits for
// approval and in a dry run, the facts of a job, and a job's progress; with the parts they are
// made of that every store family's change shares: an introductory offer's terms and what an
// availability change does (a price change's table is Store/PriceChanges.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// The event dates (in the user's time zone), then the end of current introductory offers, the
// availability rows and the price-change table, a blank line between blocks and one after the
// last. No details, or details without anything to show, give no lines.
std::vector<std::string> planDetails(const std::optional<JobDetails>& details, bool all, TextStyle style,
                                     Clock::Moment now);
// The label and value pairs that a job's card shows above its progress, chosen by the job's
// kind ("app.availability", "subscription.intro", "subscription.introdelete", else a price
// change). A job whose product is not named has none.
std::vector<std::pair<std::string, std::string>> jobFacts(const JobDetails& details,
                                                          const std::optional<std::string>& kind, Clock::Moment now);
// A job's progress: "12 of 175 countries done", "done, all 175 countries", "stopped at 3 of 40
// countries: …", "being undone, 5 left", "undone", or an unknown state word as it came.
std::string job(const StoreJob& job);

// One introductory offer's terms: "a free trial of 1 week", "pay as you go, €2.99 a month for
// 3 months", "pay up front, $9.99 for 6 months", "pay as you go, at least 25% off for 1 month".
std::string introTerms(std::string_view mode, std::optional<std::string_view> duration, std::int64_t periods,
                       const std::optional<Decimal>& price, const std::optional<Decimal>& discount,
                       std::optional<std::string_view> currency, std::optional<std::string_view> country);
// What an availability change does, as labelled lines; no lines when it says nothing. Beyond 25
// storefronts only the largest are named, unless `all`.
std::vector<std::string> availabilityChange(const JobDetails& details, bool all, TextStyle style);

} // namespace morvu::Format
