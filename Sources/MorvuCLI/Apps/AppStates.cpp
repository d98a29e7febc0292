/*
 * Phrases for versions at or past App Review, versions waiting for release, and a chart rank's
 * weekly move, built from the service's status fields and the current moment. The version head
 * comes from Format::version and each phrase is appended to it; time spans come from Format's ago,
 * seconds and moment helpers.
 */
#include "MorvuCLI/Apps/AppStates.h"

#include <algorithm>
#include <chrono>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"

namespace morvu::Format {

std::string review(const ReviewingVersion& reviewing, Clock::Moment now) {
    std::string head = version(reviewing.platform, reviewing.version, reviewing.number);
    // Any state other than waiting or in review reads as a past event, so it shows how long ago
    // the move happened, and an unknown state word is printed as it came.
    if (reviewing.state != "waiting" && reviewing.state != "inreview")
        return head + " " + Unicode::onOneLine(reviewing.state) + " " + ago(reviewing.since, now);
    // However recent the move, the wait reads as at least a minute.
    auto until = std::max(now, reviewing.since + std::chrono::seconds(60));
    // A move 10 seconds before now gives until = since + 60 and waited = 60; a since later than
    // now also gives 60, never a negative span.
    auto waited = std::chrono::duration_cast<std::chrono::seconds>(until - reviewing.since).count();
    return head + (reviewing.state == "waiting" ? " waiting for review for " : " in review for ") + seconds(waited);
}

std::string release(const ReleaseWaiting& waiting, Clock::Moment now) {
    std::string head = version(waiting.platform, waiting.version, std::nullopt);
    // Without a release moment the version waits for the developer, so no time is shown.
    if (!waiting.releasesAt) return head + " ready to release";
    return head + " releases " + moment(*waiting.releasesAt, now);
}

std::string change(const Rank& rank) {
    // NEW is checked first, so a new entry never shows an arrow even if weekAgo is set.
    if (rank.isNew) return "NEW";
    if (!rank.weekAgo) return "";
    // The gap between two service numbers, exact even at the ends of the range.
    auto difference = [](std::int64_t larger, std::int64_t smaller) {
        // Casting to unsigned makes the subtraction wrap instead of overflowing, so INT64_MAX
        // minus INT64_MIN gives 18446744073709551615.
        return std::to_string(static_cast<std::uint64_t>(larger) - static_cast<std::uint64_t>(smaller));
    };
    // A smaller number is a higher place (1 is the top), so rank 3 with weekAgo 7 gives "▲4".
    if (rank.rank < *rank.weekAgo) return "\u25B2" + difference(*rank.weekAgo, rank.rank);
    if (rank.rank > *rank.weekAgo) return "\u25BC" + difference(rank.rank, *rank.weekAgo);
    return "=";
}

} // namespace morvu::Format
