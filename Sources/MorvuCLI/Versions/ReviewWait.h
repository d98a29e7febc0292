#pragma once
// Waiting for App Review's decision on a submitted version, on the service's long poll of the
// app's versions: each ask is held at the service until something changes, and the next one goes
// out as soon as an answer arrives, carrying that answer's cursor.
#include <cstdint>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace morvu::ReviewWait {

// Follows `submitted` (named `name` for people, as "iOS 1.2") on the long poll at `path` from
// `cursor` until App Review decides, saying each new state once ("iOS 1.2 is Waiting for
// Review…"). Approved, it emits the answer that said so with the done line, which suggests
// `release now` (repeating `app` as typed) when the version waits for the developer. Answers
// that don't list the version are passed over; no ask starts once `deadline` has passed.
//
// Throws CLIError failed when App Review rejected the version or it was taken back, pending
// (exit 10) when the deadline passes first, and the errors of the asks.
void untilDecided(const Client& client, const std::string& path, std::string cursor, Clock::Moment deadline,
                  const StoreVersion& submitted, const std::string& name, const std::optional<std::string>& app,
                  const Output& output);

} // namespace morvu::ReviewWait
