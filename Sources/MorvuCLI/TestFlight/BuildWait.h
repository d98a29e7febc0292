#pragma once
// Waiting for Apple to process a build (or until testers can install it), on the service's long
// poll of the app's builds: each ask is held at the service until something changes, and the
// next one goes out as soon as an answer arrives, carrying that answer's cursor.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/TestFlight/BuildReference.h"
#include "MorvuCLI/TestFlight/Builds.h"
#include "MorvuCLI/Terminal/Output.h"

namespace morvu::Builds::Wait {

// Follows the build `reference` names (the newest on `platform` without one) until Apple has
// processed it, or with `testable` until its state is "testing", saying each new stage once
// ("● iOS 1.2 (45) is processing…"). Ends by printing the outcome ("✓ … is ready to test.",
// with a Next line where one helps) or, for JSON output, the last answer as it came. The first
// ask starts from `from` (none: from now on, failing at once when the service can't be reached)
// and always goes out; no further ask starts once `deadline` has passed.
//
// Throws CLIError failed when Apple couldn't process the build, Beta App Review rejected it or it
// expired; pending (exit 10) when the deadline passes with the build still on its way; and the
// errors of the asks.
void until(const Client& client, std::int64_t appId, const std::optional<BuildReference>& reference,
           const std::optional<std::string>& platform, bool testable, Clock::Moment deadline, const Output& options,
           const std::optional<std::string>& from);

} // namespace morvu::Builds::Wait
