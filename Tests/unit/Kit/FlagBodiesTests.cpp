// What the flag commands send, and the schedule of a rollout.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Kit/FlagBodies.h"
#include "MorvuCLI/Service/Client.h"
#include "support/Moments.h"

namespace FlagBodiesTests {

using namespace morvu;
using namespace std::chrono_literals;

namespace {

using morvu::test::at;

// Builds a Serve that leaves out percent and steps unless they are given, so each case states only
// the members it means to send.
Serve serve(JSONValue value, std::optional<std::int64_t> percent = std::nullopt,
            std::optional<std::vector<Serve::Step>> steps = std::nullopt) {
    return Serve{std::move(value), percent, std::move(steps)};
}

} // namespace

TEST(FlagBodies, ServeLeavesOutWhatWasntGiven) {
    // A null value is still sent as value:null, while a percent or steps that were left out are
    // absent from the text, not null.
    EXPECT_EQ(Client::encode(serve(JSONValue::boolean(true)).encode()), R"({"value":true})");
    EXPECT_EQ(Client::encode(serve(JSONValue::number(10), 0).encode()), R"({"value":10,"percent":0})");
    EXPECT_EQ(Client::encode(serve(JSONValue::null()).encode()), R"({"value":null})");
    // An empty steps vector is written as an empty array, which differs from no steps at all.
    EXPECT_EQ(Client::encode(serve(JSONValue::boolean(true), std::nullopt, std::vector<Serve::Step>()).encode()),
              R"({"value":true,"steps":[]})");
    const Moment withFraction = at("2026-05-01T09:30:00Z") + 750ms;
    EXPECT_EQ(Client::encode(serve(JSONValue::boolean(true), std::nullopt,
                                   std::vector<Serve::Step>(1, Serve::Step{5, withFraction}))
                                 .encode()),
              R"({"value":true,"steps":[{"percent":5,"at":"2026-05-01T09:30:00Z"}]})")
        << "to the second, in UTC";
    EXPECT_EQ(Client::encode(serve(JSONValue::string("x"), 50, std::vector<Serve::Step>(1, Serve::Step{5, withFraction}))
                                 .encode()),
              R"({"value":"x","percent":50,"steps":[{"percent":5,"at":"2026-05-01T09:30:00Z"}]})")
        << "value, percent, steps";
    // A whole number held as 1e3 is written as 1000, with no exponent and no fraction.
    EXPECT_EQ(Client::encode(serve(JSONValue::number(1e3)).encode()), R"({"value":1000})");
}

TEST(FlagBodies, CreateAndTestFlight) {
    // Absent type, default and note are left out, so a bare create sends only the key.
    EXPECT_EQ(Client::encode(FlagBodies::create("k", std::nullopt, std::nullopt, std::nullopt)), R"({"key":"k"})");
    EXPECT_EQ(Client::encode(FlagBodies::create("k", "number", JSONValue::number(3), "for the team")),
              R"({"key":"k","type":"number","default":3,"note":"for the team"})");
    // No serve gives an empty object rather than a null serve member.
    EXPECT_EQ(Client::encode(FlagBodies::testFlight(std::nullopt)), "{}");
    EXPECT_EQ(Client::encode(FlagBodies::testFlight(serve(JSONValue::string("red")))), R"({"serve":{"value":"red"}})");
}

TEST(RolloutShares, WholeNumbersInTheOrderGiven) {
    struct Case {
        const char* text;
        std::vector<std::int64_t> shares;
    };
    // Entries split on commas. Spaces and tabs around an entry are dropped, but a newline is not,
    // so 5\n is discarded. Entries that aren't whole numbers, empty entries, doubled signs and an
    // overflowing 20-digit value are all skipped, while a single leading plus or minus is taken.
    // Order and repeats stay, and no range is checked, so 150 and -3 survive.
    for (const auto& c : std::vector<Case>{
             {"1,5,10,25,50,100", {1, 5, 10, 25, 50, 100}},
             {"5, x ,20", {5, 20}},
             {"1,,5", {1, 5}},
             {" 5\t, 6 ", {5, 6}},
             {"2.5,3", {3}},
             {"+7,-3", {7, -3}},
             {"100,50,5,5", {100, 50, 5, 5}},
             {"150", {150}},
             {"5\n,6", {6}},
             {"+-1,++1,--1,-,+,1 2", {}},
             {"99999999999999999999,9223372036854775807", {9223372036854775807}},
             {"", {}},
             {",,,", {}},
         }) {
        EXPECT_EQ(Rollout::shares(c.text), c.shares) << c.text;
    }
}

TEST(RolloutSchedule, StepsAreEveryDaysFromTheStart) {
    const Moment start = at("2026-03-01T09:00:00Z");
    // Step i falls i times every days after the start, and the first step is the start itself.
    // With every at 0.5 the second step is 12 hours on; with 1.5 it is 36 hours on.
    auto steps = Rollout::schedule({1, 5, 100}, 1, start);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].at, start);
    EXPECT_EQ(steps[1].at, at("2026-03-02T09:00:00Z"));
    EXPECT_EQ(steps[2].at, at("2026-03-03T09:00:00Z"));
    EXPECT_EQ(steps[2].percent, 100);
    EXPECT_EQ(Rollout::schedule({1, 100}, 0.5, start)[1].at, at("2026-03-01T21:00:00Z"));
    EXPECT_EQ(Rollout::schedule({1, 100}, 1.5, start)[1].at, at("2026-03-02T21:00:00Z"));
}

TEST(RolloutSchedule, NoStepAfterTheYear9999) {
    const Moment lastDay = at("9999-12-30T23:59:59Z");
    EXPECT_EQ(Rollout::schedule({1, 100}, 1, lastDay)[1].at, at("9999-12-31T23:59:59Z"));
    // From the last allowed start, a 1-day step lands exactly on the limit. A step of 1 + 1/86400
    // days adds one second more and is refused as a usage error, and steps of 1e7 or 1e300 days
    // overrun the limit even from an ordinary start.
    for (double every : {1.0 + 1.0 / 86400, 1e7, 1e300}) {
        try {
            Rollout::schedule({1, 100}, every, every > 2 ? at("2026-03-01T09:00:00Z") : lastDay);
            ADD_FAILURE() << every << " was taken";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::usage);
            EXPECT_EQ(error.description(), "--every puts the last step after the year 9999: give fewer days between steps.");
        }
    }
    // A single share has no later step, so even an every of 1e300 days is taken.
    EXPECT_EQ(Rollout::schedule({50}, 1e300, at("2026-03-01T09:00:00Z")).size(), 1u) << "one step is now";
}

} // namespace FlagBodiesTests
