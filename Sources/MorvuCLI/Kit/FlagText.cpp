/*
 * Turns a flag's serve rule into a short phrase: a plain value, a percentage share, or, for a
 * stepped rollout, its state at `now`, built from the current step and the next one.
 */
#include "MorvuCLI/Kit/FlagText.h"

#include "MorvuCLI/Format/Format.h"

namespace morvu::Format {
namespace {

// Serving true to a share and anything but true to the rest reads best as the share alone.
bool servesOn(const FlagServe& serve) {
    return serve.value.boolValue() == true && !(serve.otherwise && serve.otherwise->boolValue() == true);
}

std::string share(const FlagServe& serve, std::int64_t percent) {
    // A share of 100% or more covers everyone, so only the value is shown.
    if (percent >= 100) return serve.value.description();
    const std::string p = std::to_string(percent) + "%";
    if (servesOn(serve)) return "on for " + p;
    std::string text = serve.value.description() + " for " + p;
    if (serve.otherwise) text += ", else " + serve.otherwise->description();
    return text;
}

} // namespace

std::string serve(const FlagServe& serve, Clock::Moment now) {
    if (!serve.steps) return serve.percent ? share(serve, *serve.percent) : serve.value.description();
    // When the rule serves on, the value is dropped, so the phrase reads just "rolling out".
    const std::string value = servesOn(serve) ? "" : " " + serve.value.description();
    auto rollout = serve.rollout(now);
    if (!rollout) return "rolling out" + value;
    if (serve.pausedAt) return "rolling out" + value + ", paused at " + std::to_string(rollout->percent) + "%";
    // With no next step, the rollout has reached its last step and reads as a plain share. At 100%
    // that is just the value.
    if (!rollout->next) return share(serve, rollout->percent);
    // For example, a rollout at 25% that serves on, with 50% next, gives "rolling out, 25% → 50% "
    // and then ago's text for the next step's time.
    return "rolling out" + value + ", " + std::to_string(rollout->percent) + "% \u2192 " +
           std::to_string(rollout->next->percent) + "% " + ago(rollout->next->at, now);
}

} // namespace morvu::Format
