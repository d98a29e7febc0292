/*
 * Drives morvu kit update-prompts end to end against a fake service that records each request. The
 * bare group and its hidden view word both show an app's update policy, either as text or as the
 * service's own JSON. Each setting (minimum, strict, language, message) sends one PUT with a JSON
 * body at or below /v1/apps/1234567/updates and prints a done line. The refusal cases check that
 * usage errors exit 2 and send nothing, and that a run with no token exits 3. Each test reads the
 * exit code, stdout, stderr and the recorded requests together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace UpdatePromptsTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;

using KitUpdatePrompts = morvu::test::ToolTest;

// Every request in this file goes to this app's updates path or below it.
constexpr const char* updatesPath = "/v1/apps/1234567/updates";

} // namespace

TEST_F(KitUpdatePrompts, AloneShowsThePolicy) {
    FakeService service;
    // A policy with no App Store release on iOS, a minimum, an empty message list, a language and
    // a member the tool doesn't know; an empty messages list reads as MorvuKit's own wording.
    const char* policy = R"({"platforms":[{"platform":"ios","minimumVersion":"2.0"}],"messages":[],"language":"sv","extra":1})";
    service.on("GET", updatesPath).json(200, policy);
    auto text = Run{"kit", "update-prompts", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    // The text view writes the platform ios as iOS. Strict mode reads off when the policy has no
    // strict member, and the language code sv is named Swedish.
    EXPECT_EQ(text.out, "iOS  not on the App Store yet  minimum 2.0\n"
                        "\n"
                        "Strict mode  off\n"
                        "Language     Swedish\n"
                        "Messages     MorvuKit's\n");
    auto view = Run{"kit", "update-prompts", "view", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(view.exit, 0) << view.err;
    // Compared as parsed JSON, so the extra member must survive and key order doesn't matter.
    EXPECT_EQ(Json::parse(view.out), Json::parse(policy));

    auto help = Run{"kit", "update-prompts", "--help"}.go();
    EXPECT_NE(help.out.find("minimum"), std::string::npos);
    // The search includes a command row's two leading spaces, so the word view in prose wouldn't
    // match; view is hidden from the group help.
    EXPECT_EQ(help.out.find("  view"), std::string::npos) << help.out;
}

TEST_F(KitUpdatePrompts, MinimumAndStrictSendTheirBodies) {
    FakeService service;
    // onPrefix answers any PUT below updates/, so one fake serves every case, and each case checks
    // its own path.
    service.onPrefix("PUT", "/v1/apps/1234567/updates/").json(200, "{}");
    struct Case {
        std::vector<std::string> words;
        const char* path;
        Json body;
        const char* done;
    };
    // --clear sends null, and the platform is ios unless -p names another. A version goes as
    // typed, spaces included. strict takes on or off in any case. A language is sent as typed, but
    // SV is still named Swedish.
    for (const auto& c : std::vector<Case>{
             {{"minimum", "--clear"}, "/v1/apps/1234567/updates/ios/minimum", Json{{"version", nullptr}},
              "\u2713 Cleared the iOS minimum: no version sees the update screen.\n"},
             {{"minimum", "2.4", "-p", "macos"}, "/v1/apps/1234567/updates/macos/minimum", Json{{"version", "2.4"}},
              "\u2713 Set the macOS minimum to 2.4: older versions see the update screen.\n"},
             {{"minimum", " 2.4 "}, "/v1/apps/1234567/updates/ios/minimum", Json{{"version", " 2.4 "}},
              "\u2713 Set the iOS minimum to  2.4 : older versions see the update screen.\n"},
             {{"strict", "off"}, "/v1/apps/1234567/updates/strict", Json{{"on", false}},
              "\u2713 Turned strict mode off: your servers take requests without a version.\n"},
             {{"strict", "ON"}, "/v1/apps/1234567/updates/strict", Json{{"on", true}},
              "\u2713 Turned strict mode on: your servers refuse requests without a version.\n"},
             {{"language", "sv"}, "/v1/apps/1234567/updates/language", Json{{"language", "sv"}},
              "\u2713 Set the update screen's language to Swedish.\n"},
             {{"language", "SV"}, "/v1/apps/1234567/updates/language", Json{{"language", "SV"}},
              "\u2713 Set the update screen's language to Swedish.\n"},
             {{"language", "--clear"}, "/v1/apps/1234567/updates/language", Json{{"language", nullptr}},
              "\u2713 Set the update screen's language to the app's own.\n"},
         }) {
        std::vector<std::string> words{"kit", "update-prompts"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--app", "1234567"});
        // The requests pile up on the shared fake, so each case counts from before and reads only
        // the newest one.
        const auto before = service.requests().size();
        auto run = Run(words).service(service).token("t").go();
        ASSERT_EQ(run.exit, 0) << c.path << run.err;
        EXPECT_EQ(run.out, c.done);
        ASSERT_EQ(service.requests().size(), before + 1);
        const auto sent = service.requests().back();
        EXPECT_EQ(sent.method, "PUT");
        EXPECT_EQ(sent.path, c.path);
        // Bodies are compared as parsed JSON; the raw body is printed on a mismatch.
        EXPECT_EQ(sent.json(), c.body) << sent.body;
    }
}

TEST_F(KitUpdatePrompts, MessagesSendOneLanguage) {
    FakeService service;
    const std::string path = std::string(updatesPath) + "/messages";
    service.on("PUT", path).json(200, R"({"saved":true})");

    auto saved = Run{"kit", "update-prompts", "message", "--kind", "required", "--text", "Please update", "--app", "1234567"}
                     .service(service).token("t").go();
    ASSERT_EQ(saved.exit, 0) << saved.err;
    // Without --language the text goes under en, and without -p or --version it is for every
    // version. The body is compared byte for byte here, so key order counts.
    EXPECT_EQ(service.requests().back().body, R"({"kind":"required","texts":{"en":"Please update"}})");
    // The Next line suggests the same kind in another language, with an ellipsis where the text
    // goes.
    EXPECT_EQ(saved.out, "\u2713 Saved the update screen's message in English, for every version.\n"
                         "Next: morvu kit update-prompts message --kind required --language sv --text \u2026\n");

    auto removed = Run{"kit", "update-prompts", "message", "--kind", "Available", "--text", "", "--language", "sv",
                       "-p", "macos", "--version", "2.4", "--app", "1234567"}
                       .service(service).token("t").go();
    ASSERT_EQ(removed.exit, 0) << removed.err;
    // An empty --text sends null for that language, which the done line calls a removal. Available
    // is lower-cased, and platform and version come before texts in the body.
    EXPECT_EQ(service.requests().back().body, R"({"kind":"available","platform":"macos","version":"2.4","texts":{"sv":null}})");
    EXPECT_EQ(removed.out, "\u2713 Removed the update banner's message in Swedish, for macOS 2.4.\n");

    auto blank = Run{"kit", "update-prompts", "message", "--kind", "Popup", "--text", " ", "--language", "sv-SE",
                     "-p", "ios", "--app", "1234567", "--json"}
                     .service(service).token("t").go();
    // A lone space is kept as text, not taken as empty, and sv-SE keeps its case.
    ASSERT_EQ(blank.exit, 0) << blank.err;
    EXPECT_EQ(service.requests().back().json(),
              Json::parse(R"({"kind":"popup","platform":"ios","texts":{"sv-SE":" "}})"));
    // With --json the output is the service's answer alone.
    EXPECT_EQ(Json::parse(blank.out), (Json{{"saved", true}})) << "no next, no done line";

    // Lower-cased whole, not letter by letter where a letter is ASCII.
    auto accented = Run{"kit", "update-prompts", "message", "--kind", "\u00c9T\u00c9", "--text", "Hej", "--app", "1234567", "--json"}
                        .service(service).token("t").go();
    ASSERT_EQ(accented.exit, 0) << accented.err;
    // ÉTÉ becomes été, so the lower-casing covers the non-ASCII É as well.
    EXPECT_EQ(service.requests().back().json(), Json::parse("{\"kind\":\"\u00e9t\u00e9\",\"texts\":{\"en\":\"Hej\"}}"));
}

TEST_F(KitUpdatePrompts, RefusalsSendNothing) {
    FakeService service;
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    // An empty message checks only the exit code, since find of an empty string always matches.
    // The other cases are: strict without on or off, message without --text, and tvos as a
    // platform.
    for (const auto& c : std::vector<Case>{
             {{"minimum"}, "Give a version, or --clear, but not both."},
             {{"minimum", "2.4", "--clear"}, "Give a version, or --clear, but not both."},
             {{"language"}, "Give a language, or --clear, but not both."},
             {{"language", "sv", "--clear"}, "Give a language, or --clear, but not both."},
             {{"strict", "yes"}, ""},
             {{"strict"}, ""},
             {{"message", "--kind", "required"}, ""},
             {{"minimum", "2.4", "-p", "tvos"}, ""},
         }) {
        std::vector<std::string> words{"kit", "update-prompts"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.insert(words.end(), {"--app", "1234567"});
        auto run = Run(words).service(service).token("t").go();
        EXPECT_EQ(run.exit, 2) << c.words[0];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Checked once after the loop: no refusal reached the service.
    EXPECT_TRUE(service.requests().empty());
    // Without a token even a well-formed command exits 3.
    auto signedOut = Run{"kit", "update-prompts", "strict", "on", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3);
    EXPECT_EQ(signedOut.err, "Not signed in. Run morvu login.\n");
}

} // namespace UpdatePromptsTests
