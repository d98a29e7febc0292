#pragma once
// Sending a product to App Review: the body of the request and its done line.
#include <string>
#include <string_view>

#include "MorvuCLI/Core/Json.h"

namespace morvu::ProductSubmission {

// {"platform": <the platform's word>}, with "withVersion": true only when it goes with the version.
Body body(std::string_view platform, bool withVersion);
// "✓ Sent <id> to App Review.", or, with the version, the line that says so and the next step.
std::string done(std::string_view productId, bool withVersion);

} // namespace morvu::ProductSubmission
