/*
 * Builds the approval lines from one shared opening, so the waiting line and the closing line
 * always start with the same words.
 */
#include "MorvuCLI/Service/ApprovalLine.h"

#include <chrono>

#include "MorvuCLI/Format/Format.h"

namespace morvu::ApprovalLine {

namespace {

constexpr std::string_view opening = "\u25CF Waiting for your approval in the morvu app";

} // namespace

std::string waiting(std::string_view what, Clock::Moment deadline, Clock::Moment now, Deadline shown) {
    std::string line(opening);
    if (!what.empty()) line.append(" to ").append(what);
    // With withinADay, a deadline 23 hours off is named and one 25 hours off is not; a deadline
    // already past is always named.
    if (shown == Deadline::shown || deadline - now < std::chrono::hours(24))
        line += ", until " + Format::moment(deadline, now);
    return line + "\u2026";
}

std::string stillWaiting() { return std::string(opening) + "."; }

} // namespace morvu::ApprovalLine
