/*
 * Writes the done lines after flag changes, with the Next hint that follows some of them.
 * `flagMade` and `rolloutStarted` put the key into prose through `inSentence` and into the command
 * to paste through `Next::words`. `rolloutStarted` takes the last step's moment from
 * `Rollout::stepAt`, the function that also times the steps of `schedule`. It words the rollout's
 * rhythm through `stepEvery`.
 */
#include "MorvuCLI/Kit/FlagDoneText.h"

#include <cmath>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Kit/FlagBodies.h"
#include "MorvuCLI/Kit/KitText.h"

namespace morvu::MorvuKitText {
namespace flagdone_detail {

// The key in a sentence; in a command to paste it is an item of Next::words.
std::string inSentence(std::string_view key) { return Unicode::onOneLine(key); }

// The cast truncates toward zero; `stepEvery` passes only whole values within the 64-bit range.
std::string wholeNumber(double value) { return std::to_string(static_cast<std::int64_t>(value)); }

} // namespace flagdone_detail

using namespace flagdone_detail;

std::string flagMade(std::string_view key, const std::optional<std::string>& type,
                     const std::optional<JSONValue>& defaultValue) {
    // A flag with no type counts as on/off, the same as "bool".
    const bool onOff = !type || *type == "bool";
    // An on/off flag always reads "off", whatever its default; a typed flag without a default
    // reads "its default".
    const std::string serves = onOff ? "off" : defaultValue ? defaultValue->description() : "its default";
    return "\u2713 Made " + inSentence(key) + ": " + inSentence(serves) + " for everyone until you set it.\nNext: morvu " +
           Next::words("kit flags set", {key, onOff ? Next::Item("on") : Next::blank("\u2026")}, "--testflight");
}

std::string flagSet(std::string_view key, const std::optional<JSONValue>& to, std::optional<std::int64_t> percent,
                    bool testFlight) {
    if (!to) return "\u2713 Set " + inSentence(key) + " in TestFlight to serve as the App Store does.";
    std::string served = inSentence(to->description());
    if (percent) served += " for " + std::to_string(*percent) + "% of users";
    if (testFlight) return "\u2713 Set " + inSentence(key) + " to " + served + " in TestFlight.";
    return "\u2713 Set " + inSentence(key) + " on the App Store to " + served + ".";
}

std::string stepEvery(double days) {
    const double hours = 24 * days;
    // Whole hours of at least one, finite and below about 2^63 so the cast is defined, read as
    // days or hours: 1.5 days is 36 hours, "a step every 36 hours"; 2 days is 48 hours, "a step
    // every 2 days".
    if (hours >= 1 && std::isfinite(hours) && std::floor(hours) == hours && hours < 9.2e18) {
        if (std::fmod(hours, 24) == 0) return hours == 24 ? "a step a day" : "a step every " + wholeNumber(hours / 24) + " days";
        return hours == 1 ? "a step an hour" : "a step every " + wholeNumber(hours) + " hours";
    }
    const double seconds = days * 86'400;
    // Anything else falls back to whole seconds, truncated; a non-finite or oversized value
    // becomes 0.
    const auto cut = std::isfinite(seconds) && seconds < 9.2e18 ? static_cast<std::int64_t>(seconds) : std::int64_t{0};
    return "a step every " + Format::seconds(cut);
}

std::string rolloutStarted(std::string_view key, const std::vector<std::int64_t>& shares, double every,
                           Clock::Moment start) {
    // Empty shares read "0% now"; a single share stops after this head.
    std::string head = std::to_string(shares.empty() ? 0 : shares.front()) + "% now";
    if (shares.size() >= 2) {
        // `span` is the days from the first step to the last: 5 shares every 0.25 days give 1,
        // under 2, so the end is shown as a moment rather than a day.
        const double span = static_cast<double>(shares.size() - 1) * every;
        const Clock::Moment end = Rollout::stepAt(start, shares.size() - 1, every);
        const std::int64_t last = shares.back();
        head += ", " + stepEvery(every) + ", " + (last == 100 ? "everyone" : std::to_string(last) + "%") + " by " +
                (span < 2 ? Format::moment(end, start) : day(end, start));
    }
    return "\u2713 Started rolling out " + inSentence(key) + ": " + head +
           ".\nNext: morvu " + Next::words("kit flags pause", {key});
}

} // namespace morvu::MorvuKitText
