// The flag changes: create, set, rollout, the switches and delete, with their bodies and done texts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Pasted.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace FlagChangesTests {
namespace {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;

using FlagChanges = morvu::test::ToolTest;

// App 123456's flag collection: create POSTs here, and each flag's own routes hang below it.
constexpr const char* flagsPath = "/v1/apps/123456/flags";
// The canned answer for every applied change; --json runs print it back pretty.
const std::string applied = R"({"result":{"ok":true}})";

// Joins the rest onto flagsPath with a slash and no encoding, so callers pass keys already
// encoded, such as dark%20mode.
std::string flagPath(const std::string& rest) { return std::string(flagsPath) + "/" + rest; }

using morvu::test::pasted;

} // namespace

// --- create ---

TEST_F(FlagChanges, CreateTypesTheDefaultAndSaysWhatItServes) {
    // Each case holds the create options, the exact request body and the full printed text.
    struct Case {
        std::vector<std::string> options;
        std::string body;
        std::string out;
    };
    // The done text is made, then the served value, then until, then the hint's value. For
    // example, --type number --default 1e3 sends 1000, prints 1,000 and ends the hint with an
    // ellipsis. The hint offers on only for a bool or untyped flag.
    const std::string made = "\u2713 Made newCheckout: ";
    const std::string until = " for everyone until you set it.\nNext: morvu kit flags set newCheckout ";
    // ON is read case-insensitively as a boolean, while an untyped null stays the text "null" with
    // no type field. A string default stays text even when it looks like a number, and prints
    // quoted. A string flag with no default prints its default, and a JSON default is sent as an
    // object.
    for (const auto& c : std::vector<Case>{
             {{}, R"({"key":"newCheckout"})", made + "off" + until + "on --testflight\n"},
             {{"--type", "BOOL", "--default", "ON"}, R"({"key":"newCheckout","type":"bool","default":true})",
              made + "off" + until + "on --testflight\n"},
             {{"--default", "null"}, R"({"key":"newCheckout","default":"null"})", made + "off" + until + "on --testflight\n"},
             {{"--type", "number", "--default", "1e3", "--note", "for checkout"},
              R"({"key":"newCheckout","type":"number","default":1000,"note":"for checkout"})",
              made + "1,000" + until + "\u2026 --testflight\n"},
             {{"--type", "String", "--default", "3"}, R"({"key":"newCheckout","type":"string","default":"3"})",
              made + "\"3\"" + until + "\u2026 --testflight\n"},
             {{"--type", "string"}, R"({"key":"newCheckout","type":"string"})", made + "its default" + until + "\u2026 --testflight\n"},
             {{"--type", "json", "--default", R"({"a":[1]})"}, R"({"key":"newCheckout","type":"json","default":{"a":[1]}})",
              made + R"({"a":[1]})" + until + "\u2026 --testflight\n"},
         }) {
        FakeService service;
        service.on("POST", flagsPath).json(201, applied);
        std::vector<std::string> words{"kit", "flags", "create", "newCheckout", "--app", "123456"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.out);
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].body, c.body);
        // No query string: a plain create is not a dry run.
        EXPECT_EQ(service.requests()[0].rawQuery, "");
    }
}

TEST_F(FlagChanges, CreateLowerCasesTheWholeTypeWord) {
    FakeService service;
    service.on("POST", flagsPath).json(201, applied);
    // ÉTÉ is sent as été: lower-casing covers non-ASCII letters, and the word is sent, not
    // refused.
    auto result = Run{"kit", "flags", "create", "k", "--type", "\u00c9T\u00c9", "--app", "123456", "--json"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].json(), Json::parse("{\"key\":\"k\",\"type\":\"\u00e9t\u00e9\"}"));
}

TEST_F(FlagChanges, CreateRefusesValuesJsonCantCarryBeforeSending) {
    // A default that doesn't parse, or a number JSON can't carry, is refused with exit 1 and
    // exactly this text on stderr. 1e999 is beyond a double's range and gets the same message as
    // inf.
    for (const auto& [value, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"a":1)", R"(That isn't JSON: {"a":1)"},
             {"nan", "That isn't a number JSON can carry: nan"},
             {"inf", "That isn't a number JSON can carry: inf"},
             {"1e999", "That isn't a number JSON can carry: 1e999"},
         }) {
        FakeService service;
        auto result = Run{"kit", "flags", "create", "k", "--type", "json", "--default", value, "--app", "123456"}
                          .service(service)
                          .token("t")
                          .go();
        EXPECT_EQ(result.exit, 1) << value;
        EXPECT_EQ(result.err, message + "\n");
        // Nothing is sent for a refused default.
        EXPECT_TRUE(service.requests().empty());
    }
}

TEST_F(FlagChanges, CreateDryRunAndJson) {
    FakeService service;
    // waits:true in the answer turns the output into the would-wait line, and the request carries
    // dryRun=true.
    service.on("POST", flagsPath).json(200, R"({"waits":true,"details":null})");
    auto dry = Run{"kit", "flags", "create", "k", "--app", "123456", "--dry-run"}.service(service).token("t").go();
    EXPECT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    EXPECT_EQ(service.requests()[0].rawQuery, "dryRun=true");

    FakeService answering;
    answering.on("POST", flagsPath).json(201, R"({"flag":{"key":"k","url":"a/b"}})");
    auto json = Run{"kit", "flags", "create", "k", "--app", "123456", "--json"}.service(answering).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    // --json prints the service's answer pretty, two spaces per level, keys as the service sent
    // them.
    EXPECT_EQ(json.out, "{\n  \"flag\": {\n    \"key\": \"k\",\n    \"url\": \"a/b\"\n  }\n}\n");
}

// --- set ---

TEST_F(FlagChanges, SetTypesTheValue) {
    // Each case holds the words after set, the path below the flag collection, the expected JSON
    // body and the done text.
    struct Case {
        std::vector<std::string> words;
        std::string path;
        Json body;
        std::string out;
    };
    // ON is a boolean unless --text keeps the word, and null is text. --percent passes through
    // unchecked, 150 included, and 1e3 becomes 1000. --testflight moves the request to the
    // testflight path and wraps the value in serve, while --same with no value sends an empty
    // object. A slash in a key stays a slash in the path: beta/x/appstore.
    for (const auto& c : std::vector<Case>{
             {{"beta", "ON"}, "beta/appstore", Json{{"value", true}}, "\u2713 Set beta on the App Store to on.\n"},
             {{"beta", "ON", "--text"}, "beta/appstore", Json{{"value", "ON"}}, "\u2713 Set beta on the App Store to \"ON\".\n"},
             {{"beta", "null"}, "beta/appstore", Json{{"value", "null"}}, "\u2713 Set beta on the App Store to \"null\".\n"},
             {{"beta", "10", "--percent", "25"}, "beta/appstore", Json{{"value", 10}, {"percent", 25}},
              "\u2713 Set beta on the App Store to 10 for 25% of users.\n"},
             {{"beta", "on", "--percent", "150"}, "beta/appstore", Json{{"value", true}, {"percent", 150}},
              "\u2713 Set beta on the App Store to on for 150% of users.\n"},
             {{"beta", "1e3"}, "beta/appstore", Json{{"value", 1000}}, "\u2713 Set beta on the App Store to 1,000.\n"},
             {{"beta", R"({"b":[true]})"}, "beta/appstore", Json{{"value", {{"b", {true}}}}},
              "\u2713 Set beta on the App Store to {\"b\":[true]}.\n"},
             {{"beta", "red", "--testflight"}, "beta/testflight", Json{{"serve", {{"value", "red"}}}},
              "\u2713 Set beta to \"red\" in TestFlight.\n"},
             {{"beta", "--testflight", "--same", "--text"}, "beta/testflight", Json::object(),
              "\u2713 Set beta in TestFlight to serve as the App Store does.\n"},
             {{"beta/x", "off"}, "beta/x/appstore", Json{{"value", false}}, "\u2713 Set beta/x on the App Store to off.\n"},
         }) {
        FakeService service;
        service.on("PUT", flagPath(c.path)).json(200, applied);
        std::vector<std::string> words{"kit", "flags", "set"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--app", "123456"});
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << c.path << ": " << result.err;
        EXPECT_EQ(result.out, c.out);
        ASSERT_EQ(service.requests().size(), 1u) << c.out;
        EXPECT_EQ(service.requests()[0].json(), c.body);
    }
}

TEST_F(FlagChanges, SetRefusesInOrderBeforeAnything) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // None of these runs has a token, yet all end with exit 2, so argument checks come before the
    // sign-in. --same needs --testflight, and TestFlight refuses a percentage. --testflight needs
    // exactly one of a value or --same. A key that would climb out of the flags or that holds ? is
    // refused.
    for (const auto& c : std::vector<Case>{
             {{"beta", "on", "--same", "--percent", "5"}, "--same is TestFlight's: add --testflight."},
             {{"beta", "on", "--testflight", "--percent", "5"}, "TestFlight takes a value, never a percentage."},
             {{"beta", "--testflight"}, "Give a value, or --same, but not both."},
             {{"beta", "on", "--testflight", "--same"}, "Give a value, or --same, but not both."},
             {{"beta"}, "Give a value."},
             {{"../experiments/x", "on"}, "The flag key \"../experiments/x\" can't name a flag"},
             {{"a?b", "on"}, "The flag key \"a?b\" can't name a flag"},
         }) {
        FakeService service;
        std::vector<std::string> words{"kit", "flags", "set"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--app", "123456"});
        auto result = Run(words).service(service).go();
        EXPECT_EQ(result.exit, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(service.requests().empty());
    }
    FakeService service;
    // An unclosed JSON value is refused with exit 1 once signed in. Without a token the same words
    // end with exit 3, so the value is read only after the sign-in.
    auto broken = Run{"kit", "flags", "set", "beta", "{", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(broken.exit, 1);
    EXPECT_EQ(broken.err, "That isn't JSON: {\n");
    auto signedOut = Run{"kit", "flags", "set", "beta", "{", "--app", "123456"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3) << "the sign-in comes before the value";
    EXPECT_TRUE(service.requests().empty());
}

// --- rollout ---

TEST_F(FlagChanges, RolloutSendsDatedStepsFromOneStart) {
    FakeService service;
    service.on("PUT", flagPath("newCheckout/appstore")).json(200, applied);
    // Floored to whole seconds, so a first step stamped at second precision is still not earlier
    // than this.
    auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto result = Run{"kit", "flags", "rollout", "newCheckout", "--app", "123456"}.service(service).token("t").go();
    auto after = std::chrono::system_clock::now();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto body = service.requests().at(0).json();
    // With no --steps, the rollout serves true in six shares, 1, 5, 10, 25, 50 and 100 percent, a
    // day apart, and has no top-level percent.
    EXPECT_EQ(body["value"], true);
    EXPECT_FALSE(body.contains("percent"));
    ASSERT_EQ(body["steps"].size(), 6u);
    const auto start = *morvu::IsoDate::parse(body["steps"][0]["at"].get<std::string>());
    // The first step is stamped at the moment of the run, between the times read before and after
    // it.
    EXPECT_GE(start, before);
    EXPECT_LE(start, after);
    const std::vector<int> shares{1, 5, 10, 25, 50, 100};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(body["steps"][i]["percent"], shares[i]);
        // Step i falls exactly i days after the first, so all steps count from one start.
        EXPECT_EQ(*morvu::IsoDate::parse(body["steps"][i]["at"].get<std::string>()), start + std::chrono::days(i));
    }
    EXPECT_TRUE(result.out.starts_with("\u2713 Started rolling out newCheckout: 1% now, a step a day, everyone by "))
        << result.out;
    EXPECT_TRUE(result.out.ends_with(".\nNext: morvu kit flags pause newCheckout\n")) << result.out;
}

TEST_F(FlagChanges, RolloutSharesAndRhythm) {
    FakeService service;
    service.on("PUT", flagPath("beta/appstore")).json(200, applied);
    // "5, x ,20" keeps 5 and 20: spaces are trimmed and x is dropped. --every 0.5 is half a day,
    // so the steps are 12 hours apart, and the done line says so.
    auto result = Run{"kit", "flags", "rollout", "beta", "--steps", "5, x ,20", "--every", "0.5", "--app", "123456"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto steps = service.requests().at(0).json()["steps"];
    ASSERT_EQ(steps.size(), 2u);
    // The body is compared as text to pin key order: value before steps, and in each step percent
    // before at.
    EXPECT_EQ(service.requests().at(0).body, R"({"value":true,"steps":[{"percent":5,"at":")" + steps[0]["at"].get<std::string>() +
                                                 R"("},{"percent":20,"at":")" + steps[1]["at"].get<std::string>() + R"("}]})")
        << "value, then steps; each step's percent before its moment";
    EXPECT_EQ(steps[1]["percent"], 20);
    EXPECT_EQ(*morvu::IsoDate::parse(steps[1]["at"].get<std::string>()) -
                  *morvu::IsoDate::parse(steps[0]["at"].get<std::string>()),
              std::chrono::hours(12));
    EXPECT_TRUE(result.out.starts_with("\u2713 Started rolling out beta: 5% now, a step every 12 hours, 20% by ")) << result.out;

    // A single step starts now, so the done line gives only its share, with no rhythm and no end
    // date.
    auto single = Run{"kit", "flags", "rollout", "beta", "--steps", "50", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(single.out, "\u2713 Started rolling out beta: 50% now.\nNext: morvu kit flags pause beta\n");
}

TEST_F(FlagChanges, RolloutRefusesBeforeTheBodyIsBuilt) {
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // 3000000 days between steps is over 8,000 years, so even the second step lands after the year
    // 9999; inf and 1e300 get the same message.
    const std::string farOff = "--every puts the last step after the year 9999: give fewer days between steps.";
    // Zero, negatives and nan fail the more-than-0 check. "x,2.5,," leaves no usable share and an
    // empty list has none, so both get the --steps example.
    for (const auto& c : std::vector<Case>{
             {{"--every", "0"}, "--every is days between steps, more than 0."},
             {{"--every", "-1"}, "--every is days between steps, more than 0."},
             {{"--every", "nan"}, "--every is days between steps, more than 0."},
             {{"--every", "inf"}, farOff},
             {{"--every", "1e300"}, farOff},
             {{"--every", "3000000"}, farOff},
             {{"--steps", "x,2.5,,"}, "--steps takes shares like 1,5,10,25,50,100."},
             {{"--steps", ""}, "--steps takes shares like 1,5,10,25,50,100."},
         }) {
        FakeService service;
        std::vector<std::string> words{"kit", "flags", "rollout", "beta", "--app", "123456"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        // No token, so exit 2 shows the check runs before the sign-in.
        auto result = Run(words).service(service).go();
        EXPECT_EQ(result.exit, 2) << c.message << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(service.requests().empty());
    }
}

// --- switches and delete ---

TEST_F(FlagChanges, SwitchesAndDeleteWithTheirDoneTexts) {
    struct Case {
        const char* word;
        std::string method, path, out;
    };
    // The four switches POST to a verb below the flag, while delete DELETEs the flag itself. off
    // and pause add a next hint that undoes them.
    for (const auto& c : std::vector<Case>{
             {"on", "POST", "beta/on", "\u2713 Turned beta back on: it serves what it did before.\n"},
             {"off", "POST", "beta/off", "\u2713 Turned beta off for everyone, TestFlight too.\nNext: morvu kit flags on beta\n"},
             {"pause", "POST", "beta/pause", "\u2713 Paused beta's rollout.\nNext: morvu kit flags resume beta\n"},
             {"resume", "POST", "beta/resume", "\u2713 Resumed beta's rollout.\n"},
             {"delete", "DELETE", "beta", "\u2713 Deleted beta.\n"},
         }) {
        FakeService service;
        service.on(c.method, flagPath(c.path)).json(200, applied);
        auto result = Run{"kit", "flags", c.word, "beta", "--app", "123456"}.service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << c.word << ": " << result.err;
        EXPECT_EQ(result.out, c.out);
        ASSERT_EQ(service.requests().size(), 1u);
        // The switches and delete send no body.
        EXPECT_EQ(service.requests()[0].body, "") << "no body";

        // The same service answers the --json run, which prints that answer pretty.
        auto json = Run{"kit", "flags", c.word, "beta", "--app", "123456", "--json"}.service(service).token("t").go();
        EXPECT_EQ(json.out, "{\n  \"result\": {\n    \"ok\": true\n  }\n}\n") << c.word;
    }
}

TEST_F(FlagChanges, AKeyGoesIntoThePathEncodedAndTheHintQuoted) {
    FakeService service;
    // The space in dark mode is percent-encoded in the path, while the printed hint wraps the key
    // in single quotes.
    service.on("POST", flagPath("dark%20mode/off")).json(200, applied);
    auto result = Run{"kit", "flags", "off", "dark mode", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Turned dark mode off for everyone, TestFlight too.\nNext: morvu kit flags on 'dark mode'\n");

    // Each refused key, including beta/./x with its dot segment in the middle, ends with exit 2
    // and no request on a fresh service.
    for (const char* key : {"..", "../experiments/x", "a#b", "beta/./x"}) {
        FakeService refusing;
        auto refused = Run{"kit", "flags", "delete", key, "--app", "123456"}.service(refusing).token("t").go();
        EXPECT_EQ(refused.exit, 2) << key;
        EXPECT_TRUE(refusing.requests().empty()) << key;
    }
}

// A key the parser would take for an option comes after "--" in the hints, the two words of
// `set` alike, and the hints run as printed act on that key.
TEST_F(FlagChanges, AKeyStartingWithADashStaysTheKeyInTheHints) {
    morvu::test::TempDir repo;
    // morvu.json in the working folder supplies the app id, so create and the pasted set run
    // without --app.
    repo.write("morvu.json", R"({"appId":123456,"bundleId":"com.example.koala"})");
    FakeService service;
    service.on("POST", flagsPath).json(201, applied);
    service.on("PUT", flagPath("-x/testflight")).json(200, applied);
    service.on("POST", flagPath("--help/off")).json(200, applied);
    service.on("POST", flagPath("--help/on")).json(200, applied);

    auto made = Run{"kit", "flags", "create", "--", "-x"}.service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(made.exit, 0) << made.err;
    // The hint puts its options first and the key after --.
    EXPECT_EQ(made.out, "\u2713 Made -x: off for everyone until you set it.\n"
                        "Next: morvu kit flags set --testflight -- -x on\n");
    EXPECT_EQ(service.requests().back().json(), Json::parse(R"({"key":"-x"})"));
    // pasted turns the printed command into arguments; running it must set -x in TestFlight, so
    // the hint acts on the key it names.
    auto set = Run(pasted(made.out.substr(made.out.find("morvu ")))).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(set.exit, 0) << set.err;
    EXPECT_EQ(set.out, "\u2713 Set -x to on in TestFlight.\n");
    EXPECT_EQ(service.requests().back().json(), Json::parse(R"({"serve":{"value":true}})"));

    // After --, --help is a key, not a request for help, and the hint for on keeps the --.
    auto off = Run{"kit", "flags", "off", "--app", "123456", "--", "--help"}.service(service).token("t").go();
    EXPECT_EQ(off.exit, 0) << off.err;
    EXPECT_EQ(off.out, "\u2713 Turned --help off for everyone, TestFlight too.\nNext: morvu kit flags on -- --help\n");
    auto on = Run(pasted(off.out.substr(off.out.find("morvu ")))).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(on.exit, 0) << on.err;
    // Running the pasted hint reaches the --help/on route exactly once.
    EXPECT_EQ(service.requests("POST", flagPath("--help/on")).size(), 1u);
}

TEST_F(FlagChanges, PauseWaitsForApprovalThenSaysItIsDone) {
    FakeService service;
    // The pause is scripted through waiting, then applied; the plan is fetched twice, one GET for
    // each state.
    Answers::holdForApproval(service, "POST", flagPath("beta/pause"), {"waiting", "applied"});
    morvu::test::PauseLog pauses;
    auto result = Run{"kit", "flags", "pause", "beta", "--app", "123456"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // The waiting line names a deadline, and the done line follows its ellipsis.
    EXPECT_TRUE(result.out.starts_with("\u25CF Waiting for your approval in the morvu app, until ")) << result.out;
    EXPECT_TRUE(result.out.ends_with("\u2026\n\u2713 Paused beta's rollout.\nNext: morvu kit flags resume beta\n"))
        << result.out;
    EXPECT_EQ(service.requests("GET", Answers::planPath()).size(), 2u);

    FakeService quiet;
    // A change applied at the first look still prints the waiting line. With --json that line goes
    // to stderr, so stdout stays JSON and carries the state applied.
    Answers::holdForApproval(quiet, "DELETE", flagPath("beta"), {"applied"});
    auto json = Run{"kit", "flags", "delete", "beta", "--app", "123456", "--json"}
                    .service(quiet)
                    .token("t")
                    .env(pauses.variable(), pauses.file())
                    .go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_TRUE(json.err.starts_with("\u25CF Waiting for your approval in the morvu app")) << json.err;
    EXPECT_EQ(Json::parse(json.out)["state"], "applied");
}

TEST_F(FlagChanges, ADeniedChangeSaysNothingDone) {
    FakeService service;
    Answers::holdForApproval(service, "POST", flagPath("beta/on"), {"denied"});
    morvu::test::PauseLog pauses;
    auto result = Run{"kit", "flags", "on", "beta", "--app", "123456"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    // A denial ends with exit 5 and no check mark.
    EXPECT_EQ(result.exit, 5);
    EXPECT_EQ(result.out.find("\u2713"), std::string::npos) << result.out;
}

} // namespace FlagChangesTests
