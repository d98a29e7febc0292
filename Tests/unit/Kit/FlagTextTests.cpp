/*
 * Checks the one-line phrase that Format::serve gives for a flag's serving, always at one fixed
 * moment. The helpers build a FlagServe from a value, an optional share and an optional value for
 * everyone else, or a FlagStep from a share and a moment. Each test compares the phrase with the
 * expected text. The cases cover a plain share of users, a stepped rollout that is moving or
 * paused, and rollouts that are finished or have no position. Once steps are set, they decide the
 * phrase instead of the plain percent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Kit/FlagText.h"
#include "support/Moments.h"

namespace FlagTextTests {

namespace Format = morvu::Format;
using morvu::FlagServe;
using morvu::FlagStep;
using morvu::JSONValue;
using Moment = morvu::Clock::Moment;
using namespace std::chrono_literals;

namespace {

using morvu::test::at;

// Every phrase is worked out against this moment, so step times are written as offsets from it and
// a wait such as "in 2 days" stays fixed.
const Moment now = at("2025-03-05T20:00:00Z");

// Leaves steps unset, so these servings take the plain-share path of Format::serve.
FlagServe serving(JSONValue value, std::optional<std::int64_t> percent = std::nullopt,
                  std::optional<JSONValue> otherwise = std::nullopt) {
    FlagServe s;
    s.value = std::move(value);
    s.percent = percent;
    s.otherwise = std::move(otherwise);
    return s;
}

FlagStep step(std::optional<std::int64_t> percent, std::optional<Moment> when) {
    FlagStep s;
    s.percent = percent;
    s.at = when;
    return s;
}

const JSONValue yes = JSONValue::boolean(true);
const JSONValue no = JSONValue::boolean(false);
const JSONValue blue = JSONValue::string("blue");
const JSONValue green = JSONValue::string("green");

} // namespace

TEST(FlagServePhrase, ShareOfUsers) {
    struct Case {
        FlagServe serve;
        const char* text;
    };
    // A true value with false, a non-boolean or nothing for the rest reads "on for N%" without
    // naming the rest. A share of 100 or more reads as the value alone. Other values are quoted,
    // with the rest after "else". Numbers are grouped, so 12500 reads "12,500".
    for (const auto& c : std::vector<Case>{
             {serving(yes), "on"},
             {serving(no), "off"},
             {serving(yes, 25, no), "on for 25%"},
             {serving(yes, 25), "on for 25%"},
             {serving(yes, 25, JSONValue::string("maybe")), "on for 25%"},
             {serving(yes, 100, no), "on"},
             {serving(yes, 150), "on"},
             {serving(blue, 10, green), "\"blue\" for 10%, else \"green\""},
             {serving(blue, 10), "\"blue\" for 10%"},
             {serving(no, 0, yes), "off for 0%, else on"},
             // true for everyone else too: not an "on" serving, so both values are named
             {serving(yes, 25, yes), "on for 25%, else on"},
             {serving(JSONValue::number(12500), 40), "12,500 for 40%"},
         })
        EXPECT_EQ(Format::serve(c.serve, now), c.text);
}

TEST(FlagServePhrase, SteppedRollout) {
    auto rolling = [](JSONValue value) {
        FlagServe s = serving(std::move(value));
        // Steps at -24h, +48h and +96h: at now the 5% step has begun and the 25% step is 48 hours
        // ahead, which gives "5% → 25% in 2 days".
        s.steps = std::vector<FlagStep>{step(5, now - 24h), step(25, now + 48h), step(100, now + 96h)};
        return s;
    };
    EXPECT_EQ(Format::serve(rolling(yes), now), "rolling out, 5% \u2192 25% in 2 days");
    EXPECT_EQ(Format::serve(rolling(blue), now), "rolling out \"blue\", 5% \u2192 25% in 2 days");

    // Paused, the phrase drops the next step and names the share of the last step begun, 5% here.
    auto paused = rolling(yes);
    paused.pausedAt = now - 1h;
    EXPECT_EQ(Format::serve(paused, now), "rolling out, paused at 5%");
    auto pausedBlue = rolling(blue);
    pausedBlue.pausedAt = now - 1h;
    EXPECT_EQ(Format::serve(pausedBlue, now), "rolling out \"blue\", paused at 5%");
}

TEST(FlagServePhrase, FinishedOrUnplacedRollout) {
    FlagServe done = serving(yes);
    // Both steps are past and the last one reached 100%, so the phrase is the plain "on".
    done.steps = std::vector<FlagStep>{step(5, now - 72h), step(100, now - 24h)};
    EXPECT_EQ(Format::serve(done, now), "on");

    FlagServe halfway = serving(blue, std::nullopt, green);
    // All steps are past but the last stopped at 50%, so the phrase is a plain share taken from
    // that step, though the serving's own percent is empty.
    halfway.steps = std::vector<FlagStep>{step(5, now - 72h), step(50, now - 24h)};
    EXPECT_EQ(Format::serve(halfway, now), "\"blue\" for 50%, else \"green\"");

    // a step without its moment or its share leaves the rollout without a position
    FlagServe unplaced = serving(yes);
    unplaced.steps = std::vector<FlagStep>{step(5, now - 24h), step(25, std::nullopt)};
    EXPECT_EQ(Format::serve(unplaced, now), "rolling out");
    unplaced.value = blue;
    unplaced.steps = std::vector<FlagStep>{step(std::nullopt, now - 24h)};
    EXPECT_EQ(Format::serve(unplaced, now), "rolling out \"blue\"");
    // an empty list of steps is still a stepped rollout
    unplaced.steps = std::vector<FlagStep>{};
    // The plain percent of 30 plays no part: having steps at all, even none, keeps the rollout
    // phrase.
    unplaced.percent = 30;
    EXPECT_EQ(Format::serve(unplaced, now), "rolling out \"blue\"");
}

} // namespace FlagTextTests
