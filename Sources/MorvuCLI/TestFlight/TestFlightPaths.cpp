/*
 * Builds each TestFlight service path by appending fixed text to the app's path from
 * ServicePaths::app. Only literals written in this file are appended raw; every ID or language
 * passed in goes through Client::segment first. The per-build, per-upload, per-group, per-tester
 * and per-feedback paths each extend a shorter one (build, uploads, groups, testers, feedback), so
 * a stem and the check on its ID are written once.
 */
#include "MorvuCLI/TestFlight/TestFlightPaths.h"

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/ServicePaths.h"

namespace morvu::TestFlightPaths {
namespace {

// "/v1/apps/<appId>/testflight/<rest>", `rest` written here and already safe.
std::string under(std::int64_t appId, std::string_view rest) {
    return ServicePaths::app(appId) + "/testflight/" + std::string(rest);
}

} // namespace

std::string info(std::int64_t appId) { return under(appId, "info"); }

std::string localization(std::int64_t appId, std::string_view language) {
    // The trailing slash is part of the literal, so the encoded language follows it directly with
    // no separator of its own.
    return under(appId, "localizations/") + Client::segment(language);
}

std::string review(std::int64_t appId) { return under(appId, "review"); }

std::string builds(std::int64_t appId) { return under(appId, "builds"); }

std::string buildsWait(std::int64_t appId) { return under(appId, "builds/wait"); }

std::string build(std::int64_t appId, std::string_view buildId) {
    return under(appId, "builds/") + Client::segment(buildId);
}

// expire, compliance, buildReview, buildGroups and whatToTest all start from build, so the build
// ID is encoded there once and a refusal of that ID stops each of them too.
std::string expire(std::int64_t appId, std::string_view buildId) { return build(appId, buildId) + "/expire"; }

std::string compliance(std::int64_t appId, std::string_view buildId) { return build(appId, buildId) + "/compliance"; }

std::string buildReview(std::int64_t appId, std::string_view buildId) { return build(appId, buildId) + "/review"; }

std::string buildGroups(std::int64_t appId, std::string_view buildId) { return build(appId, buildId) + "/groups"; }

std::string whatToTest(std::int64_t appId, std::string_view buildId) {
    return build(appId, buildId) + "/what-to-test";
}

std::string uploads(std::int64_t appId) { return under(appId, "uploads"); }

std::string uploadCommit(std::int64_t appId, std::string_view uploadId) {
    // uploads ends without a slash, so one is added before the encoded ID: for app 7 and upload
    // "u1" this is uploads(7) + "/" + segment("u1") + "/commit".
    return uploads(appId) + "/" + Client::segment(uploadId) + "/commit";
}

std::string uploadRemoval(std::int64_t appId, std::string_view uploadId) {
    return uploads(appId) + "/" + Client::segment(uploadId) + "/remove";
}

std::string groups(std::int64_t appId) { return under(appId, "groups"); }

std::string autoDistribution(std::int64_t appId, std::string_view groupId) {
    return groups(appId) + "/" + Client::segment(groupId) + "/auto";
}

std::string testers(std::int64_t appId) { return under(appId, "testers"); }

// Neither invite, removeTesters nor reinvite puts a tester in the path; each is only a fixed
// suffix of testers(appId).
std::string invite(std::int64_t appId) { return testers(appId) + "/invite"; }

std::string removeTesters(std::int64_t appId) { return testers(appId) + "/remove"; }

std::string reinvite(std::int64_t appId) { return testers(appId) + "/reinvite"; }

std::string feedback(std::int64_t appId) { return under(appId, "feedback"); }

std::string crashLog(std::int64_t appId, std::string_view feedbackId) {
    return feedback(appId) + "/" + Client::segment(feedbackId) + "/crash-log";
}

std::string usage(std::int64_t appId) { return under(appId, "usage"); }

} // namespace morvu::TestFlightPaths
