#pragma once
// The device-flow sign-in: the service hands out a pair of codes, the user approves the sign-in in
// the morvu app, and the tool polls until it is approved, denied or expired. Both calls take a
// client that carries no token, so no request of the flow sends "Authorization".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Account/Account.h"
#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::DeviceFlow {

// The body of POST /v1/auth/device.
struct Request {
    std::string client{CLI::client};
    std::string machine;                             // the name the morvu app lists the sign-in under
    std::optional<std::vector<std::string>> scopes;  // none: every scope
    std::optional<std::int64_t> ciApp;               // the one app a CI token is limited to

    // {"client", "machine"}, with "scopes" and "ciApp" only when given.
    Body encode() const;
};

// The approved sign-in and the raw answer that carried it (which holds the token: never print it whole).
struct Approved {
    SignedIn signedIn;
    std::string body;
};

// Added to the pause after every "slow_down" answer or 429 status, for the rest of the flow.
inline constexpr std::int64_t slowDownSeconds = 5;

// When the codes expire: `now` plus expiresIn (a span beyond ten years counts as ten years).
Clock::Moment deadline(const DeviceStart& start, Clock::Moment now);

// Starts a sign-in: POST /v1/auth/device. Refusals are the client's; an unreadable answer is the
// "wasn't what this version of the CLI expects" refusal. No retries.
DeviceStart start(const Request& request, const Client& client);

// Polls POST /v1/auth/token, first one interval after the call and then every interval (at least
// 1 s), until the sign-in is approved, denied or expired. The deadline (now + expiresIn, on the wall
// clock) is tested before each pause, and no pause goes past it. Unreachable service and 5xx or 429 answers are passed over
// while time is left, and the last of them is the failure when time runs out. Pauses go through
// Clock, with the spinner turning.
Approved wait(const DeviceStart& start, const Client& client);

} // namespace morvu::DeviceFlow
