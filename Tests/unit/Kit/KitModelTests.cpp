// The SDK's check-in and flag answers, and where a stepped rollout stands.
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/Kit.h"
#include "support/Decoding.h"
#include "support/Moments.h"

namespace KitModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

using morvu::test::at;

} // namespace

// --- check-ins ---

TEST(KitCheckInModels, ReadsAnAppThatNeverCheckedIn) {
    // Only "platforms" and "experiments" are required, and each check-in moment and analytics
    // setting that is left out reads as absent.
    auto state = read<MorvuKitState>(R"({"app": {"platforms": [], "experiments": []}})");
    const auto& app = state.app;
    EXPECT_FALSE(app.updatesCheckedAt);
    EXPECT_FALSE(app.experimentsCheckedAt);
    EXPECT_FALSE(app.analyticsCheckedAt);
    EXPECT_FALSE(app.purchasesCheckedAt);
    EXPECT_FALSE(app.flagsCheckedAt);
    EXPECT_FALSE(app.expandedAnalytics);
    EXPECT_FALSE(app.realTimeAnalytics);
    EXPECT_FALSE(app.analyticsLevels);
    EXPECT_TRUE(app.platforms.empty());
    EXPECT_TRUE(app.experiments.empty());
}

TEST(KitCheckInModels, ReadsEveryCheckIn) {
    auto app = read<MorvuKitState>(R"({"app": {
        "updatesCheckedAt": "2026-03-01T09:00:00Z", "flagsCheckedAt": "2026-03-02T10:30:00+01:00",
        "expandedAnalytics": true, "realTimeAnalytics": null, "analyticsLevels": [],
        "platforms": [
            {"platform": "iphone", "latest": {"version": "2.1", "releasedAt": "2026-02-20T12:00:00Z"},
             "minimumVersion": "1.9"},
            {"platform": "visionos", "latest": null}
        ],
        "experiments": [{}, "x", null, 3]
    }})").app;
    // 10:30 at +01:00 is 09:30 UTC, so the stored value is the instant, not the written text.
    EXPECT_EQ(IsoDate::format(*app.flagsCheckedAt), "2026-03-02T09:30:00Z");
    EXPECT_TRUE(app.expandedAnalytics);
    // A null setting reads the same as a missing key, while the empty analyticsLevels array below
    // is present but empty.
    EXPECT_FALSE(app.realTimeAnalytics);
    ASSERT_TRUE(app.analyticsLevels);
    EXPECT_TRUE(app.analyticsLevels->empty());
    EXPECT_EQ(app.platforms[0].latest->version, "2.1");
    EXPECT_EQ(app.platforms[0].minimumVersion, "1.9");
    // A null "latest" reads as no release, and a missing minimumVersion as none.
    EXPECT_FALSE(app.platforms[1].latest);
    EXPECT_FALSE(app.platforms[1].minimumVersion);
    // Experiments are kept as raw JSON whatever their kind: an object, a string, null and a number
    // make four.
    EXPECT_EQ(app.experiments.size(), 4u);
}

// Refused in turn: no app, either required array missing, a boolean given as a number or as text,
// a moment with fractional seconds, a latest release without releasedAt, and experiments as an
// object.
TEST(KitCheckInModels, RefusesAnAnswerThatIsNotWhatItShouldBe) {
    expectRefused<MorvuKitState>(R"({})");
    expectRefused<MorvuKitState>(R"({"app": {"experiments": []}})");
    expectRefused<MorvuKitState>(R"({"app": {"platforms": []}})");
    expectRefused<MorvuKitState>(R"({"app": {"platforms": [], "experiments": [], "expandedAnalytics": 1}})");
    expectRefused<MorvuKitState>(R"({"app": {"platforms": [], "experiments": [], "expandedAnalytics": "true"}})");
    expectRefused<MorvuKitState>(R"({"app": {"platforms": [], "experiments": [], "updatesCheckedAt": "2026-03-01T09:00:00.1Z"}})");
    expectRefused<MorvuKitState>(R"({"app": {"platforms": [{"platform": "ios", "latest": {"version": "2"}}], "experiments": []}})");
    expectRefused<MorvuKitState>(R"({"app": {"platforms": [], "experiments": {}}})");
}

// --- flags ---

TEST(FlagModels, ReadsFlagsWithTheirServings) {
    // The cursor is read past. The first flag sets every field, the second uses null where it can,
    // and the third has only a key, a type and a served value.
    auto list = read<FlagList>(R"({"cursor": "ignored", "flags": [
        {"key": "newCheckout", "type": "bool", "off": null,
         "serve": {"value": true, "otherwise": false, "percent": 25,
                   "steps": [{"percent": 5, "at": "2026-03-05T09:00:00Z"}, {"percent": 25}],
                   "pausedAt": "2026-03-06T09:00:00Z"},
         "testFlight": {"value": true}, "default": false},
        {"key": "banner", "type": "colour", "off": true,
         "serve": {"value": null, "otherwise": null, "steps": []}, "testFlight": null, "default": null},
        {"key": "limits", "type": "json", "serve": {"value": {"max": 3, "names": ["a"]}}}
    ]})");
    ASSERT_EQ(list.flags.size(), 3u);
    const auto& checkout = list.flags[0];
    // A null "off" reads as not off.
    EXPECT_FALSE(checkout.off);
    EXPECT_EQ(checkout.serve.value, JSONValue::boolean(true));
    EXPECT_EQ(checkout.serve.otherwise, JSONValue::boolean(false));
    EXPECT_EQ(checkout.serve.percent, 25);
    ASSERT_EQ(checkout.serve.steps->size(), 2u);
    // The second step has a share but no moment, and it is still accepted.
    EXPECT_FALSE(checkout.serve.steps->at(1).at) << "a step with only its share reads";
    EXPECT_TRUE(checkout.serve.pausedAt);
    EXPECT_EQ(checkout.testFlight->value, JSONValue::boolean(true));
    EXPECT_EQ(checkout.defaultValue, JSONValue::boolean(false));

    const auto& banner = list.flags[1];
    EXPECT_EQ(banner.type, "colour");
    EXPECT_TRUE(banner.off);
    // A null served value is kept as the JSON null, while a null "otherwise" reads as absent.
    EXPECT_EQ(banner.serve.value, JSONValue::null()) << "a null value is the null value";
    EXPECT_FALSE(banner.serve.otherwise);
    ASSERT_TRUE(banner.serve.steps) << "an empty step list is still a stepped rollout";
    EXPECT_TRUE(banner.serve.steps->empty());
    EXPECT_FALSE(banner.testFlight);
    EXPECT_FALSE(banner.defaultValue) << "a null default reads as none";

    const auto& limits = list.flags[2];
    // With no "steps" key the serving is not stepped, unlike the empty list above.
    EXPECT_FALSE(limits.serve.steps);
    EXPECT_FALSE(limits.testFlight);
    EXPECT_EQ(limits.serve.value.kind(), JSONValue::Kind::object);
    // A json-typed value keeps its object form, so its fields can be looked up.
    EXPECT_EQ(limits.serve.value.objectValue()->at("max"), JSONValue::number(3));
}

TEST(FlagModels, RefusesFlagsThatAreNotWhatTheyShouldBe) {
    // Refused in turn: no flags array, a serve without a value, no serve, no key, off as text, a
    // fractional percent, a step moment that isn't a date, and a TestFlight serving without a
    // value.
    expectRefused<FlagList>(R"({})");
    expectRefused<FlagList>(R"({"flags": [{"key": "a", "type": "bool", "serve": {}}]})");
    expectRefused<FlagList>(R"({"flags": [{"key": "a", "type": "bool"}]})");
    expectRefused<FlagList>(R"({"flags": [{"type": "bool", "serve": {"value": true}}]})");
    expectRefused<FlagList>(R"({"flags": [{"key": "a", "type": "bool", "off": "no", "serve": {"value": true}}]})");
    expectRefused<FlagList>(R"({"flags": [{"key": "a", "type": "bool", "serve": {"value": true, "percent": 12.5}}]})");
    expectRefused<FlagList>(
        R"({"flags": [{"key": "a", "type": "bool", "serve": {"value": true, "steps": [{"percent": 5, "at": "soon"}]}}]})");
    expectRefused<FlagList>(R"({"flags": [{"key": "a", "type": "bool", "serve": {"value": true}, "testFlight": {}}]})");
}

// --- where a stepped rollout stands ---

namespace {

// Builds a true-valued serving from share and ISO-text pairs, and either part may be missing so
// that incomplete steps can be made. steps is always set, so an empty argument gives an empty
// list, not an unstepped serving.
FlagServe stepped(std::vector<std::pair<std::optional<std::int64_t>, std::optional<std::string>>> steps,
                  std::optional<std::string> pausedAt = std::nullopt) {
    FlagServe serve;
    serve.value = JSONValue::boolean(true);
    serve.steps.emplace();
    for (auto& [percent, when] : steps)
        serve.steps->push_back(FlagStep{percent, when ? std::optional<Moment>(at(*when)) : std::nullopt});
    if (pausedAt) serve.pausedAt = at(*pausedAt);
    return serve;
}

// Three step moments, one day apart, at 09:00 UTC.
const char* const t1 = "2026-03-05T09:00:00Z";
const char* const t2 = "2026-03-06T09:00:00Z";
const char* const t3 = "2026-03-07T09:00:00Z";

} // namespace

// Before t1 the share is 0 and the first step is next. A step counts as begun at its exact moment,
// so t1 gives 1% and t2 gives 50%, while one second before t2 still gives 1%. From t3 on the share
// is 100 with no next step.
TEST(FlagRollout, FollowsTheStepsAsTheirMomentsPass) {
    auto serve = stepped({{1, t1}, {50, t2}, {100, t3}});
    using R = FlagServe::Rollout;
    using N = FlagServe::NextStep;
    struct Case {
        const char* now;
        R expected;
    };
    for (const auto& c : std::initializer_list<Case>{
             {"2026-03-01T00:00:00Z", R{0, N{1, at(t1)}}},
             {t1, R{1, N{50, at(t2)}}},
             {"2026-03-05T12:00:00Z", R{1, N{50, at(t2)}}},
             {t2, R{50, N{100, at(t3)}}},
             {"2026-03-06T08:59:59Z", R{1, N{50, at(t2)}}},
             {t3, R{100, std::nullopt}},
             {"2027-01-01T00:00:00Z", R{100, std::nullopt}},
         }) {
        EXPECT_EQ(serve.rollout(at(c.now)), c.expected) << c.now;
    }
}

TEST(FlagRollout, APausedRolloutStaysWhereItWasAndHasNoNextStep) {
    // Paused at noon on the 6th, after t2 had begun: the share stays 50 with no next step,
    // whatever moment is asked, even one before t1.
    auto between = stepped({{1, t1}, {50, t2}, {100, t3}}, "2026-03-06T12:00:00Z");
    EXPECT_EQ(between.rollout(at("2026-04-01T00:00:00Z")), (FlagServe::Rollout{50, std::nullopt}));
    EXPECT_EQ(between.rollout(at("2026-03-01T00:00:00Z")), (FlagServe::Rollout{50, std::nullopt}));

    // Paused before t1, when no step had begun, so the share stays 0.
    auto beforeAll = stepped({{1, t1}, {50, t2}}, "2026-03-01T00:00:00Z");
    EXPECT_EQ(beforeAll.rollout(at("2026-04-01T00:00:00Z")), (FlagServe::Rollout{0, std::nullopt}));
}

TEST(FlagRollout, TakesTheStepsInTheServicesOrder) {
    // Not sorted: the last step begun and the first step ahead are found by their place in the list.
    auto unsorted = stepped({{50, t2}, {1, t1}, {100, t3}});
    // At noon on the 6th both t2 and t1 have passed. The last in list order is the 1% step, and
    // the first ahead is 100% at t3.
    EXPECT_EQ(unsorted.rollout(at("2026-03-06T12:00:00Z")),
              (FlagServe::Rollout{1, FlagServe::NextStep{100, at(t3)}}));
}

TEST(FlagRollout, HasNoPositionWithoutCompleteSteps) {
    // A plain percent without steps gives no position. So does an empty list, or a step missing
    // its moment or its share, even when other steps are complete.
    FlagServe plain;
    plain.percent = 30;
    EXPECT_FALSE(plain.rollout(at(t2)));
    EXPECT_FALSE(stepped({}).rollout(at(t2)));
    EXPECT_FALSE(stepped({{1, t1}, {50, std::nullopt}}).rollout(at(t2)));
    EXPECT_FALSE(stepped({{std::nullopt, t1}, {50, t2}}).rollout(at(t2)));
}

} // namespace KitModelTests
