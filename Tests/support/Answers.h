#pragma once
// Service answers that many end-to-end tests serve alike: the approval plan a change waits on, a
// store version record, the versions of an app with one being prepared, Apple's smallest display
// catalog, the plan of an asset push, and sixteen price tiers.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/UploadPart.h"

namespace morvu::test {
class FakeService;
class Route;
} // namespace morvu::test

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

// Serves a change the service holds for approval for the next hour: `method` at `path` answers that
// it is held, and each look at the plan gets the next of `states` ("waiting", "applied", "denied",
// …), the last one again after that. Gives the change's route, for what it answers next.
Route& holdForApproval(FakeService& service, const std::string& method, const std::string& path,
                       const std::vector<std::string>& states);

// One store version as the service lists it: its ID, platform, version string and state, without
// texts; `more` laid over it ({"editable": true}, a "build", …).
Json version(std::string id, std::string platform, std::string number, std::string state,
             Json more = Json::object());

// An app's store versions: iOS 2.0 being prepared, iOS 1.0 out, neither with texts.
extern const char* const preparedAndLive;

// Apple's display catalog with one display: iPhone 6.9" screenshots, exactly 1320×2868, up to 10.
extern const char* const iphoneScreenshots;

// Sixteen of the United States' price points with proceeds at 85%; today's price is 4.99.
extern const char* const usTiers;
// One upload in the plan of an asset push: the asset, its file's MD5, and the parts Apple's upload
// host takes: {"assetId": …, "md5": …, "parts": […]}.
Json upload(const std::string& assetId, const std::string& md5, const std::vector<UploadPart>& parts);

// The plan of a push that adds one screenshot, S1, to en-US's iPhone 6.9" display: the file with
// that MD5 goes to Apple's upload host in these parts.
std::string oneScreenshotAdded(const std::string& md5, const std::vector<UploadPart>& parts);

} // namespace morvu::test::Answers
