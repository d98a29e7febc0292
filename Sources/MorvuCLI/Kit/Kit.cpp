/*
 * Places a stepped rollout on its timeline: the share now in force and, unless paused, the step
 * still ahead.
 */
#include "MorvuCLI/Kit/Kit.h"

namespace morvu {

std::optional<FlagServe::Rollout> FlagServe::rollout(Moment now) const {
    if (!steps || steps->empty()) return std::nullopt;
    for (const auto& step : *steps)
        if (!step.percent || !step.at) return std::nullopt;

    const Moment reference = pausedAt ? *pausedAt : now;
    Rollout position;
    // Scanning backwards picks the last listed step already begun; steps of 5% at day 1 and 25% at
    // day 3 give 5% on day 2.
    for (auto it = steps->rbegin(); it != steps->rend(); ++it) {
        if (*it->at <= reference) {
            position.percent = *it->percent;
            break;
        }
    }
    if (!pausedAt) {
        for (const auto& step : *steps) {
            if (*step.at > now) {
                position.next = NextStep{*step.percent, *step.at};
                break;
            }
        }
    }
    return position;
}

} // namespace morvu
