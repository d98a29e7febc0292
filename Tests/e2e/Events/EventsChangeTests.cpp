/*
 * Tests the commands that change an event end to end: set, localize, submit, cancel and delete.
 * Each test registers answers on a FakeService for the event's path, runs the CLI, and checks the
 * body and query sent, the confirmation line with its Next command, and the JSON form. Command
 * lines the parser refuses end with exit 2 before any request. Event references are
 * percent-encoded into the path, and times are read in a time zone and sent as UTC. Runs inside a
 * directory with a linking file get suggestions that leave out --app.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Moments.h"
#include "support/Pasted.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EventsChangeTests {

namespace Answers = morvu::test::Answers;

using morvu::Json;
using morvu::test::FakeService;

using Events = morvu::test::ToolTest;

// The path of the event "Winter Climb", with its space percent-encoded, as the requests below name
// it.
const std::string climb = "/v1/apps/1234567/events/Winter%20Climb";

using morvu::test::pasted;

TEST_F(Events, SetAcrossTheEndOfSummerTimeSendsExactMoments) {
    FakeService service;
    // A waits of false means the change applied at once, with nothing held for approval.
    service.on("PATCH", climb).json(200, R"({"waits":false})");
    // Summer time in Stockholm ended in the small hours of 25 October 2020: the start is two hours
    // ahead of UTC, the end one. (A past year, so the days are shown with it whenever this runs.)
    auto result = Run{"events", "set", "Winter Climb", "--starts", "2020-10-24 20:00", "--ends", "2020-10-25 8pm",
                      "--time-zone", "Europe/Stockholm", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto sent = service.requests("PATCH", climb);
    ASSERT_EQ(sent.size(), 1u);
    // The start, 20:00 at UTC+2, is sent as 18:00Z. The end, 8pm after the clocks fell back to
    // UTC+1, is sent as 19:00Z. Both are sent with seconds.
    EXPECT_EQ(sent[0].json(), Json::parse(R"({"eventStart":"2020-10-24T18:00:00Z","eventEnd":"2020-10-25T19:00:00Z"})"));
    EXPECT_EQ(sent[0].rawQuery, "");
    // Each moment is printed with its own offset, GMT+2 for the start and GMT+1 for the end. The
    // Next line views the event, quoting the name because of its space.
    EXPECT_EQ(result.out, "\u2713 Set Winter Climb's start to Sat, Oct 24, 2020, " + morvu::test::pm("8:00") +
                              " GMT+2 and its end to Sun, Oct 25, 2020, " + morvu::test::pm("8:00") +
                              " GMT+1.\nNext: morvu events view 'Winter Climb' --app 1234567\n");
}

TEST_F(Events, SetSaysEveryChangeInItsOrderAndViewsTheNewName) {
    FakeService service;
    service.on("PATCH", "/v1/apps/1234567/events/Finals").json(200, R"({"waits":false,"id":"kept"})");
    auto result = Run{"events", "set", "Finals", "--regions", "eu,se", "--priority", "HIGH", "--name", "Summit Week",
                      "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // The sentence tells the changes in the order name, priority, countries, not in the order they
    // were typed. The priority is printed lower-cased, and in the sentence se reads as SE while eu
    // stays as typed.
    EXPECT_EQ(result.out, "\u2713 Set Finals' reference name to Summit Week, its priority to high and its countries to eu "
                          "and SE.\nNext: morvu events view 'Summit Week' --app 1234567\n");
    // The body keeps the same order: name, then priority lower-cased, then regions as typed.
    EXPECT_EQ(service.requests()[0].body, R"({"name":"Summit Week","priority":"high","regions":["eu","se"]})");

    service.on("PATCH", "/v1/apps/1234567/events/BOSS").json(200, R"({"waits":false})");
    // --badge LIVE_EVENT is sent as liveevent: lower-cased with the underscore dropped.
    auto json = Run{"events", "set", "BOSS", "--badge", "LIVE_EVENT", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // In JSON mode the service's answer is printed with a next object added that holds the view
    // command.
    EXPECT_EQ(Json::parse(json.out),
              Json::parse(R"({"waits":false,"next":{"view":"morvu events view BOSS --app 1234567"}})"));
    EXPECT_EQ(service.requests("PATCH", "/v1/apps/1234567/events/BOSS").back().json(), Json::parse(R"({"badge":"liveevent"})"));
}

// A name the parser would take for an option stands after "--" in the hint and in the next
// command, and both, pasted as printed, view that event.
TEST_F(Events, ANameLikeAnOptionStaysTheNameInWhatComesNext) {
    FakeService service;
    service.on("PATCH", "/v1/apps/1234567/events/Finals").json(200, R"({"waits":false})");
    // Serves the GET that the pasted next command makes. The reference --help travels in the path
    // unencoded.
    service.on("GET", "/v1/apps/1234567/events/--help")
        .json(200, R"({"event":{"eventId":"9","name":"--help","schedules":[]},"localizations":[],"missing":[]})");
    auto set = Run{"events", "set", "Finals", "--name=--help", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(set.exit, 0) << set.err;
    // A name starting with dashes is placed after -- at the end, with --app moved before it, so
    // the parser takes it as the reference and not as an option.
    EXPECT_EQ(set.out, "\u2713 Set Finals' reference name to --help.\nNext: morvu events view --app 1234567 -- --help\n");
    auto json = Run{"events", "set", "Finals", "--name=--help", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    const auto next = Json::parse(json.out)["next"]["view"].get<std::string>();
    EXPECT_EQ(next, "morvu events view --app 1234567 -- --help");

    // Both the JSON hint and the printed Next line, from its first "morvu " onward, are split as a
    // shell would split them and then run.
    for (const std::string& line : {next, set.out.substr(set.out.find("morvu "))}) {
        auto view = Run(pasted(line)).service(service).token("t").go();
        EXPECT_EQ(view.exit, 0) << line << "\n" << view.err;
        // The event view starts with the event's name.
        EXPECT_TRUE(view.out.starts_with("--help ")) << view.out;
    }
    // There are two GETs, one per pasted line, since set itself only sends the PATCH.
    EXPECT_EQ(service.requests("GET", "/v1/apps/1234567/events/--help").size(), 2u);
}

TEST_F(Events, SetRefusesBeforeSendingAnything) {
    FakeService service;
    // words are appended to a set of Winter Climb on app 1234567; refusal is text the error output
    // must contain.
    struct Case {
        std::vector<std::string> words;
        std::string refusal;
    } cases[] = {
        {{"--time-zone", "UTC"}, "Give what changes: --starts, --ends, --badge, --deep-link and so on (morvu events set --help)."},
        {{"--badge", "live"}, "--badge is live-event, premiere, challenge, competition, new-season, major-update, special-event."},
        {{"--starts", "2026-11-20 13pm"}, "--starts 2026-11-20 13pm: a day and a time: 2026-11-20 16:00, or 2026-11-20 4pm."},
        {{"--starts", "2026-11-20 16:00", "--ends", "2026-11-20 16:00"}, "--ends is after --starts."},
        {{"--deep-link", "example.com/x"}, "--deep-link is a link: https://example.com/event, or the app's own (myapp://event)."},
        {{"--regions", "se,,atlantis"}, "regions are separated by commas"},
        {{"--starts", "2026-11-20", "--time-zone", "Mars/Base"}, "--time-zone Mars/Base isn't a time zone"},
        // Times that read as moments the wire's four-digit years can't name.
        {{"--starts", "0000-01-01 00:00", "--time-zone", "Europe/Stockholm"},
         "--starts 0000-01-01 00:00 is before 0001-01-01T00:00:00Z, the earliest moment morvu can send."},
        {{"--starts", "0001-01-01 00:30", "--time-zone", "Europe/Stockholm"},
         "--starts 0001-01-01 00:30 is before 0001-01-01T00:00:00Z, the earliest moment morvu can send."},
        {{"--ends", "9999-12-31 23:59", "--time-zone", "America/Los_Angeles"},
         "--ends 9999-12-31 23:59 is after 9999-12-31T23:59:59Z, the latest moment morvu can send."},
        {{"--promote-from", "9999-12-31T23:30-01:00"},
         "--promote-from 9999-12-31T23:30-01:00 is after 9999-12-31T23:59:59Z, the latest moment morvu can send."},
    };
    // The limits are checked after conversion to UTC. A local time just after the first sendable
    // moment can still fall before it in a zone ahead of UTC, and one just before the last can
    // fall after it in a zone behind.
    for (const auto& c : cases) {
        std::vector<std::string> words{"events", "set", "Winter Climb", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.refusal;
        EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
    }
    // None of the refused command lines reached the service.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Events, TheFirstAndLastMomentsOfTheWireAreSent) {
    FakeService service;
    service.on("PATCH", climb).json(200, R"({"waits":false})");
    // The exact first moment and a local last minute read in UTC are the bounds themselves, and
    // both pass.
    auto result = Run{"events", "set", "Winter Climb", "--starts", "0001-01-01T00:00Z", "--ends", "9999-12-31 23:59",
                      "--time-zone", "UTC", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto sent = service.requests("PATCH", climb);
    ASSERT_EQ(sent.size(), 1u);
    // The body is compared as text, which pins the key order and the seconds added to each time.
    EXPECT_EQ(sent[0].body, R"({"eventStart":"0001-01-01T00:00:00Z","eventEnd":"9999-12-31T23:59:00Z"})");
}

TEST_F(Events, SetDryRunSaysWhetherItWouldWait) {
    FakeService service;
    service.on("PATCH", climb).json(200, R"({"waits":true})");
    auto result =
        Run{"events", "set", "Winter Climb", "--ends", "2026-11-20", "--app", "1234567", "--dry-run"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // When the dry-run answer has waits set to true, the line says approval would be needed, and
    // nothing else is printed.
    EXPECT_EQ(result.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    // --dry-run travels as the dryRun query parameter, while the body is the one a real run would
    // send.
    EXPECT_EQ(service.requests()[0].rawQuery, "dryRun=true");
    // Los Angeles, where the tests run: the day's last minute there.
    EXPECT_EQ(service.requests()[0].json(), Json::parse(R"({"eventEnd":"2026-11-21T07:59:00Z"})"));
}

TEST_F(Events, LocalizeNamesWhatItSet) {
    FakeService service;
    // Localizations live under the event's path, keyed by the language code.
    service.on("PUT", climb + "/localizations/sv").json(200, R"({"waits":false})");
    auto name = Run{"events", "localize", "Winter Climb", "--language", "sv", "--display-name", "Vinterkl\u00e4ttring",
                    "--app", "1234567"}
                    .service(service)
                    .token("t")
                    .go();
    ASSERT_EQ(name.exit, 0) << name.err;
    // Setting the display name leads to a suggestion to add a card in that language. Setting only
    // the descriptions, as below, gives no Next line.
    EXPECT_EQ(name.out, "\u2713 Set Winter Climb's name in sv: Vinterkl\u00e4ttring.\n"
                        "Next: morvu events card 'Winter Climb' <file> --language sv --app 1234567\n");
    EXPECT_EQ(service.requests().back().json(), Json::parse("{\"name\":\"Vinterkl\u00e4ttring\"}"));

    auto texts = Run{"events", "localize", "Winter Climb", "--language", "sv", "--short-description", "N\u00e5 toppen",
                     "--long-description", "En vecka.", "--app", "1234567"}
                     .service(service)
                     .token("t")
                     .go();
    ASSERT_EQ(texts.exit, 0) << texts.err;
    EXPECT_EQ(texts.out, "\u2713 Set Winter Climb's short description and long description in sv.\n");
    // Each text option maps to its own body member, shortDescription and longDescription.
    EXPECT_EQ(service.requests().back().json(),
              Json::parse("{\"shortDescription\":\"N\u00e5 toppen\",\"longDescription\":\"En vecka.\"}"));

    // The language code travels in the path exactly as typed, case included.
    service.on("PUT", "/v1/apps/1234567/events/Sprints/localizations/EN-us").json(200, R"({"waits":false})");
    auto all = Run{"events", "localize", "Sprints", "--language", "EN-us", "--display-name", "S", "--short-description", "",
                   "--long-description", "L", "--app", "1234567", "--json"}
                   .service(service)
                   .token("t")
                   .go();
    ASSERT_EQ(all.exit, 0) << all.err;
    // The JSON form is the service's answer alone, with no next commands and nothing on standard
    // error.
    EXPECT_EQ(Json::parse(all.out), (Json{{"waits", false}})) << "no next commands in JSON";
    EXPECT_EQ(all.err, "");
}

TEST_F(Events, LocalizeRemoveTakesTheLanguageOffAndNothingElse) {
    FakeService service;
    service.on("DELETE", climb + "/localizations/de-DE").json(200, R"({"waits":false})");
    auto result =
        Run{"events", "localize", "Winter Climb", "--language", "de-DE", "--remove", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Took de-DE off Winter Climb.\n");
    // Removing a language sends a DELETE with an empty body.
    EXPECT_EQ(service.requests().back().body, "");

    // A language that would climb out of the language's path never reaches the service: the
    // event itself must never be deleted by it.
    service.on("DELETE", climb).json(200, R"({"waits":false})");
    // "." and ".." are refused with exit 2. As a path segment they would resolve to the event
    // itself or above it.
    for (const char* language : {"..", "."}) {
        auto refused = Run{"events", "localize", "Winter Climb", "--remove", "--language", language, "--app", "1234567"}
                           .service(service)
                           .token("t")
                           .go();
        EXPECT_EQ(refused.exit, 2) << language;
    }
    // Slashes in a language are percent-encoded, so "../.." stays a single segment under
    // localizations.
    service.on("DELETE", climb + "/localizations/..%2F..").json(200, R"({"waits":false})");
    auto encoded = Run{"events", "localize", "Winter Climb", "--remove", "--language", "../..", "--app", "1234567"}
                       .service(service)
                       .token("t")
                       .go();
    EXPECT_EQ(encoded.exit, 0) << encoded.err;
    EXPECT_TRUE(service.requests("DELETE", climb).empty()) << "the event was never named for deletion";
    EXPECT_EQ(service.requests("DELETE", climb + "/localizations/..%2F..").size(), 1u);

    // --remove combined with a text option is refused, and so is giving no option at all. Each
    // refusal has its own message.
    for (auto words : std::vector<std::vector<std::string>>{
             {"--remove", "--display-name", "X"},
             {},
         }) {
        std::vector<std::string> all{"events", "localize", "Winter Climb", "--language", "sv", "--app", "1234567"};
        all.insert(all.end(), words.begin(), words.end());
        auto refused = Run(all).service(service).token("t").go();
        EXPECT_EQ(refused.exit, 2);
        EXPECT_NE(refused.err.find(words.empty() ? "Give --display-name, --short-description or --long-description."
                                                 : "--remove takes the language off, nothing more."),
                  std::string::npos)
            << refused.err;
    }
}

TEST_F(Events, SubmitCancelAndDelete) {
    FakeService service;
    service.on("POST", climb + "/submit").json(200, R"({"waits":false})");
    service.on("POST", climb + "/cancel").json(200, R"({"waits":false})");
    service.on("DELETE", climb).json(200, R"({"waits":false})");

    auto submit = Run{"events", "submit", "Winter Climb", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(submit.out, "\u2713 Sent Winter Climb to App Review.\n") << submit.err;
    // Submit sends the platform, which is ios when none is given.
    EXPECT_EQ(service.requests().back().json(), Json::parse(R"({"platform":"ios"})"));

    // -p is short for --platform. --with-version adds withVersion to the body, and the Next line
    // points to the version's submit command for that platform.
    auto withVersion = Run{"events", "submit", "Winter Climb", "--with-version", "-p", "macos", "--app", "1234567"}
                           .service(service)
                           .token("t")
                           .go();
    EXPECT_EQ(withVersion.out, "\u2713 Winter Climb goes to App Review with the version.\n"
                               "Next: morvu submit --platform macos --app 1234567\n")
        << withVersion.err;
    EXPECT_EQ(service.requests().back().json(), Json::parse(R"({"platform":"macos","withVersion":true})"));

    auto cancel = Run{"events", "cancel", "Winter Climb", "--app", "1234567"}.service(service).token("t").go();
    // Cancel suggests submitting the event again once it has changed.
    EXPECT_EQ(cancel.out, "\u2713 Took Winter Climb back from App Review.\n"
                          "Next: morvu events submit 'Winter Climb' --app 1234567, once it's changed\n")
        << cancel.err;
    EXPECT_EQ(service.requests().back().json(), Json::parse(R"({"platform":"ios"})"));

    auto remove = Run{"events", "delete", "Winter Climb", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(remove.out, "\u2713 Deleted Winter Climb.\n") << remove.err;
    // Delete sends no body.
    EXPECT_EQ(service.requests().back().method, "DELETE");
    EXPECT_EQ(service.requests().back().body, "");

    auto json = Run{"events", "cancel", "Winter Climb", "--app", "1234567", "--json"}.service(service).token("t").go();
    // For cancel, the JSON form is the service's answer with no next member.
    EXPECT_EQ(Json::parse(json.out), (Json{{"waits", false}}));
}

// Run from the linked directory, the Next lines leave out --app because none was typed. They keep
// a --platform only where the suggested command takes one.
TEST_F(Events, SuggestionsRepeatOnlyWhatWasTyped) {
    FakeService service;
    service.on("POST", climb + "/submit").json(200, R"({"waits":false})");
    service.on("POST", climb + "/cancel").json(200, R"({"waits":false})");
    service.on("PATCH", climb).json(200, R"({"waits":false})");
    morvu::test::TempDir repo;
    repo.write("morvu.json", "{\n  \"appId\" : 1234567,\n  \"bundleId\" : \"com.example.koala\"\n}\n");

    auto submit = Run{"events", "submit", "Winter Climb", "--with-version", "--platform", "macos"}
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .go();
    // Submit with the version keeps --platform macos as typed but names no app.
    EXPECT_EQ(submit.out, "\u2713 Winter Climb goes to App Review with the version.\nNext: morvu submit --platform macos\n")
        << submit.err;
    // The submit suggested after cancel names no platform, even though -p ios was typed.
    auto cancel = Run{"events", "cancel", "Winter Climb", "-p", "ios"}.service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(cancel.out, "\u2713 Took Winter Climb back from App Review.\n"
                          "Next: morvu events submit 'Winter Climb', once it's changed\n")
        << cancel.err;
    auto set = Run{"events", "set", "Winter Climb", "--purpose", "lapsed-users"}.service(service).token("t").cwd(repo.path()).go();
    // --purpose lapsed-users reads back as "lapsed users" in the sentence.
    EXPECT_EQ(set.out, "\u2713 Set Winter Climb's audience to lapsed users.\nNext: morvu events view 'Winter Climb'\n")
        << set.err;
    // JSON always names the app by its ID.
    auto json = Run{"events", "set", "Winter Climb", "--purpose", "lapsed-users", "--json"}
                    .service(service)
                    .token("t")
                    .cwd(repo.path())
                    .go();
    // Unlike the printed line, the JSON hint names --app even inside the linked directory.
    EXPECT_EQ(Json::parse(json.out)["next"]["view"], "morvu events view 'Winter Climb' --app 1234567");
}

TEST_F(Events, ChangesHeldForApprovalWaitAndSayItOnStandardErrorWithJson) {
    FakeService service;
    // holdForApproval makes the cancel answer go through the states waiting and then applied. The
    // final JSON carries the last state, applied.
    Answers::holdForApproval(service, "POST", climb + "/cancel", {"waiting", "applied"});
    // With --json, the waiting line goes to standard error, so standard output stays a single JSON
    // document.
    auto result = Run{"events", "cancel", "Winter Climb", "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .env("MORVU_CLOCK_SPEED", "1000")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out)["state"], "applied");
    EXPECT_NE(result.err.find("\u25CF Waiting for your approval in the morvu app"), std::string::npos) << result.err;
}

TEST_F(Events, AReferenceNeverReachesAnotherAddress) {
    FakeService service;
    // A question mark in a reference is percent-encoded into the path, so it can't start a query
    // string.
    service.on("POST", "/v1/apps/1234567/events/a%3Fx/submit").json(200, R"({"waits":false})");
    auto result = Run{"events", "submit", "a?x", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // "." and ".." are refused with exit 2 before any request is made.
    for (const char* reference : {"..", "."}) {
        auto refused = Run{"events", "delete", reference, "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(refused.exit, 2) << reference;
    }
    // Only the submit reached the service.
    EXPECT_EQ(service.requests().size(), 1u);
}

} // namespace EventsChangeTests
