#pragma once
// What the flag commands send: a new flag, what a flag serves on the App Store or in TestFlight,
// and the dated steps of a rollout. Members whose option wasn't given are left out, never null.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Format/JSONValue.h"

namespace morvu {

// What a flag serves: a value, to a share of users or in dated steps.
struct Serve {
    struct Step {
        std::int64_t percent = 0;
        Clock::Moment at;
    };

    JSONValue value;
    std::optional<std::int64_t> percent;
    std::optional<std::vector<Step>> steps; // present and empty is written as []

    // {"value": …} with "percent" and "steps" when present; moments in UTC to the second.
    Body encode() const;
};

namespace FlagBodies {

// {"key", "type"?, "default"?, "note"?}.
Body create(std::string_view key, const std::optional<std::string>& type, const std::optional<JSONValue>& defaultValue,
            const std::optional<std::string>& note);
// {"serve": …} for TestFlight's own value, or {} to serve as the App Store does.
Body testFlight(const std::optional<Serve>& serve);

} // namespace FlagBodies

namespace Rollout {

// The shares of `--steps`: split at ",", empty pieces dropped, each trimmed of spaces and tabs;
// a piece counts when it is a whole 64-bit number (an optional sign and digits), any other is
// passed over. Order and repeats stay.
std::vector<std::int64_t> shares(std::string_view text);

// The moment of step `index`: `start` plus index × every days, in floating point.
Clock::Moment stepAt(Clock::Moment start, std::size_t index, double every);

// One step a share, `every` days apart from `start`. Throws CLIError (usage) when a step would
// come after the year 9999, which no date on the wire can hold; `every` is a finite number
// above 0.
std::vector<Serve::Step> schedule(const std::vector<std::int64_t>& shares, double every, Clock::Moment start);

} // namespace Rollout
} // namespace morvu
