#pragma once
// What a change, a plan or a store job does, in words: the lines shown while a change waits for
// approval and in a dry run, the facts of a job, and a job's progress.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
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

} // namespace morvu::Format
