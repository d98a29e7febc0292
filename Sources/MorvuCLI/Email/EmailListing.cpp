/*
 * Builds the query for one page of an app's support email threads and, from that page's last
 * thread, the command line that fetches the next page with the same options. `query` and `more`
 * read the same `Filters`; `pagingMoment` turns a thread's time into the text `--before` takes.
 */
#include "MorvuCLI/Email/EmailListing.h"

#include <chrono>

#include "MorvuCLI/Core/Fmt.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"

namespace morvu::EmailListing {

Query query(const Filters& filters) {
    Query items;
    // Presence is what counts, so an empty folder or search is still sent; only the folder is
    // lower-cased.
    if (filters.folder) items.push_back({"folder", Unicode::lowered(*filters.folder)});
    if (filters.search) items.push_back({"q", *filters.search});
    if (filters.before) items.push_back({"before", *filters.before});
    return items;
}

std::string pagingMoment(Clock::Moment moment) {
    const auto since = moment.time_since_epoch();
    // Flooring keeps the sub-second remainder non-negative even for a moment before the epoch; it
    // is counted in the moment's own ticks.
    const auto millis = (since - std::chrono::floor<std::chrono::seconds>(since)).count();
    // Whole seconds, then "Z"; or an offset for a moment a four-digit year names only so. The
    // fraction goes before the zone either way.
    std::string whole = IsoDate::format(moment);
    // Index 19 is just past the seconds of "YYYY-MM-DDTHH:MM:SS", so "2025-03-04T17:05:09Z" with
    // no remainder becomes "2025-03-04T17:05:09.000Z".
    return whole.insert(19, fmt::format(".{:03}", millis));
}

std::optional<std::string> more(const std::vector<EmailThread>& threads, const Filters& filters,
                                std::optional<std::int64_t> app) {
    if (threads.empty()) return std::nullopt;
    std::string line = "More: morvu email";
    if (app) line += " --app " + std::to_string(*app);
    if (filters.folder) line += " --folder " + Format::shellWord(*filters.folder);
    if (filters.search) line += " --search=" + Format::shellWord(*filters.search);
    // The page ends at its last thread, so that thread's time is where the next page starts.
    line += " --before " + pagingMoment(threads.back().lastMessageAt);
    return line;
}

} // namespace morvu::EmailListing
