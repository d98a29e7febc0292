/*
 * Sums each day's sessions and crashes across builds with saturating addition and turns the
 * session totals into labels through lined. rows then lays out the day, sessions and crash cells,
 * and a fixed note about UTC days is appended last.
 */
#include "MorvuCLI/TestFlight/SessionsText.h"

#include <cstdint>
#include <limits>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/TestFlight/BuildText.h"

namespace morvu::TestFlightText {
namespace sessionsTextDetail {

// Counts from the service added up without overflowing: a sum past the range stays at its end.
std::int64_t added(std::int64_t sum, std::int64_t count) {
    std::int64_t out = 0;
    // The builtin reports whether the true sum fits. On overflow the sign of count tells which end
    // was passed: max plus 1 stays max, min plus -1 stays min.
    if (__builtin_add_overflow(sum, count, &out))
        return count > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return out;
}

} // namespace sessionsTextDetail

std::vector<std::string> sessions(const TestFlightUsage& usage, const TextStyle& style, Clock::Moment now) {
    using sessionsTextDetail::added;
    std::vector<std::int64_t> sessionTotals;
    std::vector<std::int64_t> crashTotals;
    for (const auto& day : usage.days) {
        std::int64_t sessions = 0;
        std::int64_t crashes = 0;
        for (const auto& count : day.builds) {
            sessions = added(sessions, count.sessions);
            crashes = added(crashes, count.crashes);
        }
        sessionTotals.push_back(sessions);
        crashTotals.push_back(crashes);
    }
    // lined receives every day's total at once and gives one label per day in the same order, so
    // labels[i] belongs to day i.
    const auto labels = lined(sessionTotals, "session", "sessions");

    std::vector<std::vector<std::string>> table;
    for (std::size_t i = 0; i < usage.days.size(); ++i) {
        const std::int64_t crashes = crashTotals[i];
        // The day text comes from the service, so its control characters are removed before
        // Format::day formats it.
        table.push_back({Format::day(Unicode::onOneLine(usage.days[i].day), now), labels[i],
                         crashes < 1 ? std::string() : Format::count(crashes, "crash", "crashes")});
    }
    auto lines = rows(table);
    lines.push_back(style.dim("UTC days, read once a day: today's shows tomorrow."));
    return lines;
}

} // namespace morvu::TestFlightText
