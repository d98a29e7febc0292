#pragma once
// The done lines of the flag changes: a flag made, a value set, a rollout started, and the
// rhythm of a rollout's steps. The key is the one the user typed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/JSONValue.h"

namespace morvu::MorvuKitText {

// "✓ Made K: off for everyone until you set it.\nNext: morvu kit flags set K on --testflight";
// a typed flag serves its default (or "its default") and its hint's value is "…".
std::string flagMade(std::string_view key, const std::optional<std::string>& type,
                     const std::optional<JSONValue>& defaultValue);

// "✓ Set K on the App Store to on for 25% of users.", "✓ Set K to "red" in TestFlight.", or
// without a value "✓ Set K in TestFlight to serve as the App Store does."
std::string flagSet(std::string_view key, const std::optional<JSONValue>& to, std::optional<std::int64_t> percent,
                    bool testFlight);

// "a step a day", "a step every 2 days", "a step an hour", "a step every 36 hours", else a
// one-unit duration ("a step every 59 minutes").
std::string stepEvery(double days);

// "✓ Started rolling out K: 1% now, a step a day, everyone by Mar 10.\nNext: morvu kit flags
// pause K". The end is a day when the steps span 2 days or more, else a moment, both told from
// `start`.
std::string rolloutStarted(std::string_view key, const std::vector<std::int64_t>& shares, double every,
                           Clock::Moment start);

} // namespace morvu::MorvuKitText
