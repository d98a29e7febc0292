#pragma once
// The service paths of an app's TestFlight: its test information, builds, uploads, groups,
// testers and what testers sent. Every ID and language code stands in a path only as one
// percent-encoded segment; an empty one, "." or ".." is refused with a CLIError before anything
// is sent.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvu::TestFlightPaths {

// "/v1/apps/<appId>/testflight/info".
std::string info(std::int64_t appId);
// "/v1/apps/<appId>/testflight/localizations/<language>": what testers read in one language.
std::string localization(std::int64_t appId, std::string_view language);
// "/v1/apps/<appId>/testflight/review": what Beta App Review is told.
std::string review(std::int64_t appId);

// "/v1/apps/<appId>/testflight/builds".
std::string builds(std::int64_t appId);
// "/v1/apps/<appId>/testflight/builds/wait".
std::string buildsWait(std::int64_t appId);
// "/v1/apps/<appId>/testflight/builds/<buildId>".
std::string build(std::int64_t appId, std::string_view buildId);
// The build's path, then "/expire".
std::string expire(std::int64_t appId, std::string_view buildId);
// The build's path, then "/compliance".
std::string compliance(std::int64_t appId, std::string_view buildId);
// The build's path, then "/review": the build goes to Beta App Review.
std::string buildReview(std::int64_t appId, std::string_view buildId);
// The build's path, then "/groups".
std::string buildGroups(std::int64_t appId, std::string_view buildId);
// The build's path, then "/what-to-test".
std::string whatToTest(std::int64_t appId, std::string_view buildId);

// "/v1/apps/<appId>/testflight/uploads".
std::string uploads(std::int64_t appId);
// "/v1/apps/<appId>/testflight/uploads/<uploadId>/commit".
std::string uploadCommit(std::int64_t appId, std::string_view uploadId);
// "/v1/apps/<appId>/testflight/uploads/<uploadId>/remove".
std::string uploadRemoval(std::int64_t appId, std::string_view uploadId);

// "/v1/apps/<appId>/testflight/groups".
std::string groups(std::int64_t appId);
// "/v1/apps/<appId>/testflight/groups/<groupId>/auto": the group's automatic distribution.
std::string autoDistribution(std::int64_t appId, std::string_view groupId);

// "/v1/apps/<appId>/testflight/testers".
std::string testers(std::int64_t appId);
// The testers' path, then "/invite".
std::string invite(std::int64_t appId);
// The testers' path, then "/remove".
std::string removeTesters(std::int64_t appId);
// The testers' path, then "/reinvite".
std::string reinvite(std::int64_t appId);

// "/v1/apps/<appId>/testflight/feedback".
std::string feedback(std::int64_t appId);
// "/v1/apps/<appId>/testflight/feedback/<feedbackId>/crash-log".
std::string crashLog(std::int64_t appId, std::string_view feedbackId);
// "/v1/apps/<appId>/testflight/usage".
std::string usage(std::int64_t appId);

} // namespace morvu::TestFlightPaths
