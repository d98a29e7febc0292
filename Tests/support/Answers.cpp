/*
 * Builds the canned JSON answers that end-to-end tests have a FakeService serve. The plan helpers
 * share one default plan ID and an expiry an hour ahead. holdForApproval wires two routes: a GET
 * on the plan path that answers the given states in turn, and the change's own route that answers
 * with the waiting plan. Fixed texts supply version lists, a display catalog and price tiers.
 * upload and oneScreenshotAdded build an asset push plan from UploadPart fields.
 */
#include "support/Answers.h"

#include <chrono>
#include <cstddef>
#include <utility>

#include "support/FakeService.h"

namespace morvu::test::Answers {

std::string planPath(const std::string& id) { return "/v1/plans/" + id; }

std::string inAnHour() {
    // The sum is cast to Moment's duration, truncating toward zero, so IsoDate::format gets the
    // tick size it takes.
    return IsoDate::format(std::chrono::time_point_cast<Moment::duration>(std::chrono::system_clock::now() +
                                                                         std::chrono::hours(1)));
}

std::string plan(const std::string& state, const std::string& expiresAt, const std::string& id) {
    return Json{{"id", id}, {"state", state}, {"expiresAt", expiresAt}}.dump();
}

std::string heldForApproval(const std::string& expiresAt, const std::string& id) {
    return Json{{"plan", {{"id", id}, {"state", "waiting"}, {"expiresAt", expiresAt}}}}.dump();
}

Route& holdForApproval(FakeService& service, const std::string& method, const std::string& path,
                       const std::vector<std::string>& states) {
    // Computed once so every plan look and the held answer report the same expiry.
    const std::string expires = inAnHour();
    auto& looks = service.on("GET", planPath());
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Each state after the first goes into a new answer added by then(); Route::take stays on
        // the last one. For {"waiting", "applied"}, the looks answer waiting, then applied, then
        // applied again. With no states, the GET route is registered with nothing set on it.
        if (i > 0) looks.then();
        looks.json(200, plan(states[i], expires));
    }
    // Returned so the caller can chain further answers onto the change's route.
    return service.on(method, path).json(200, heldForApproval(expires));
}

Json version(std::string id, std::string platform, std::string number, std::string state, Json more) {
    Json j{{"versionId", std::move(id)},
           {"platform", std::move(platform)},
           {"version", std::move(number)},
           {"state", std::move(state)},
           {"texts", Json::array()}};
    // Keys in `more` replace the defaults. For example, {"texts": [...]} takes the place of the
    // empty list.
    for (auto it = more.begin(); it != more.end(); ++it) j[it.key()] = it.value();
    return j;
}

const char* const preparedAndLive = R"({"primaryLocale":"en-US","versions":[
  {"versionId":"v-ios-20","platform":"ios","version":"2.0","state":"prepareforsubmission","editable":true,"texts":[]},
  {"versionId":"v-ios-10","platform":"ios","version":"1.0","state":"readyforsale","live":true,"texts":[]}]})";

// Proceeds are the price less 15% commission, rounded to the cent. For example, 4.99 × 0.85 =
// 4.2415 gives 4.24.
const char* const usTiers = R"({"country": "us", "currency": "USD", "commission": 15, "tiers": [
    {"price": 0, "proceeds": 0},
    {"price": 0.99, "proceeds": 0.84, "nice": true},
    {"price": 1.49, "proceeds": 1.27},
    {"price": 1.99, "proceeds": 1.69, "nice": true},
    {"price": 2.99, "proceeds": 2.54, "nice": true},
    {"price": 3.49, "proceeds": 2.97},
    {"price": 3.99, "proceeds": 3.39, "nice": true},
    {"price": 4.49, "proceeds": 3.82},
    {"price": 4.99, "proceeds": 4.24, "nice": true, "current": true},
    {"price": 5.49, "proceeds": 4.67},
    {"price": 5.99, "proceeds": 5.09, "nice": true},
    {"price": 6.99, "proceeds": 5.94, "nice": true},
    {"price": 7.99, "proceeds": 6.79, "nice": true},
    {"price": 8.99, "proceeds": 7.64, "nice": true},
    {"price": 9.99, "proceeds": 8.49, "nice": true},
    {"price": 10.99, "proceeds": 9.34, "nice": true}
]})";

const char* const iphoneScreenshots = R"({"screenshots": [
    {"group": "IPHONE_69", "name": "iPhone 6.9\"", "device": "iphone", "platform": "ios", "max": 10,
     "images": [{"minWidth": 1320, "maxWidth": 1320, "minHeight": 2868, "maxHeight": 2868}]}]})";

Json upload(const std::string& assetId, const std::string& md5, const std::vector<UploadPart>& parts) {
    Json list = Json::array();
    for (const auto& part : parts) list.push_back(Json(encodeFields(part)));
    return Json{{"assetId", assetId}, {"md5", md5}, {"parts", std::move(list)}};
}

std::string oneScreenshotAdded(const std::string& md5, const std::vector<UploadPart>& parts) {
    // The display's asset "S1" and its count of one match the single upload named "S1" below, so
    // both parts of the plan describe the same file.
    const Json display{{"kind", "screenshots"}, {"group", "IPHONE_69"}, {"assets", Json::array({"S1"})}, {"added", 1}};
    return Json{{"languages", Json::array({Json{{"locale", "en-US"}, {"displays", Json::array({display})}}})},
                {"uploads", Json::array({upload("S1", md5, parts)})}}
        .dump();
}

} // namespace morvu::test::Answers
