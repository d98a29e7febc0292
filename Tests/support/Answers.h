#pragma once
// Service answers that many end-to-end tests serve alike: the approval plan a change waits on, a
// store version record, the versions of an app with one being prepared, and Apple's smallest
// display catalog.
#include <string>

#include "MorvuCLI/Core/Json.h"

namespace morvu::test::Answers {

// The plan a held change waits on, as the service names it.
inline constexpr const char* planId = "6f1d2c3b-4a59-4e8f-9d0c-1b2a3f4e5d6c";

// "/v1/plans/<id>": where the tool asks after a plan.
std::string planPath(const std::string& id = planId);

// An hour from now, as the service writes a moment: a plan's expiry that no test outlives.
std::string inAnHour();

// A look at the plan: {"expiresAt": …, "id": …, "state": …}.
std::string plan(const std::string& state, const std::string& expiresAt, const std::string& id = planId);

// The answer to a change the service holds for approval in the morvu app: {"plan": <plan, waiting>}.
std::string heldForApproval(const std::string& expiresAt, const std::string& id = planId);

// One store version as the service lists it: its ID, platform, version string and state, without
// texts; `more` laid over it ({"editable": true}, a "build", …).
Json version(std::string id, std::string platform, std::string number, std::string state,
             Json more = Json::object());

// An app's store versions: iOS 2.0 being prepared, iOS 1.0 out, neither with texts.
extern const char* const preparedAndLive;

// Apple's display catalog with one display: iPhone 6.9" screenshots, exactly 1320×2868, up to 10.
extern const char* const iphoneScreenshots;

} // namespace morvu::test::Answers
