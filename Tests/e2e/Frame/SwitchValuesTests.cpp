#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace SwitchValuesTests {

using morvu::test::FakeService;

using SwitchValues = morvu::test::ToolTest;

using Words = std::vector<std::string>;

// "--dry-run=false" read as a no would send the change for real; every switch of every command
// refuses a value, whatever it says.
TEST_F(SwitchValues, ASwitchGivenAValueIsRefusedWithNothingSent) {
    struct Case {
        Words words;
        std::string said;
    };
    const std::string alone = " takes no value: give it alone, without =";
    const std::vector<Case> cases{
        {{"kit", "flags", "set", "k", "on", "--dry-run=false"}, "--dry-run" + alone + "false."},
        {{"kit", "flags", "set", "k", "on", "--dry-run=0"}, "--dry-run" + alone + "0."},
        {{"kit", "flags", "set", "k", "on", "--dry-run=-1"}, "--dry-run" + alone + "-1."},
        {{"kit", "flags", "set", "k", "on", "--dry-run=true"}, "--dry-run" + alone + "true."},
        // An empty value would otherwise become the flag's value argument.
        {{"kit", "flags", "set", "k", "--dry-run="}, "--dry-run" + alone + "."},
        {{"prices", "set", "4.99", "--yes", "--dry-run=disable"}, "--dry-run" + alone + "disable."},
        {{"prices", "set", "4.99", "--yes=false"}, "--yes" + alone + "false."},
        {{"versions", "create", "1.2", "--dry-run=no"}, "--dry-run" + alone + "no."},
        {{"testflight", "info", "set", "--sign-in-required=false"}, "--sign-in-required" + alone + "false."},
        {{"testflight", "info", "set", "--no-sign-in-required=true"}, "--no-sign-in-required" + alone + "true."},
        {{"reviews", "list", "--json=false"}, "--json" + alone + "false."},
        {{"reviews", "list", "--unread=off"}, "--unread" + alone + "off."},
        {{"builds", "wait", "45", "--help=no"}, "--help" + alone + "no."},
        // The short names alike, named as typed, and in a cluster the one given the value.
        {{"kit", "flags", "set", "k", "on", "-n=false"}, "-n" + alone + "false."},
        {{"kit", "flags", "set", "k", "on", "-n="}, "-n" + alone + "."},
        {{"prices", "set", "4.99", "-y=true"}, "-y" + alone + "true."},
        {{"prices", "set", "4.99", "-yn=1"}, "-n" + alone + "1."},
        {{"prices", "set", "4.99", "-ny=1", "--dry-run"}, "-y" + alone + "1."},
        // Help and its short name: one rule, no help printed.
        {{"reviews", "list", "-h=x"}, "-h" + alone + "x."},
        {{"reviews", "list", "--help=x"}, "--help" + alone + "x."},
    };
    FakeService service;
    for (const auto& c : cases) {
        Words words = c.words;
        words.insert(words.end(), {"--app", "1234567"});
        auto result = morvu::test::Run(words).service(service).token("t").go();
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(result.exit, 2) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind(c.said + "\n", 0), 0u) << result.err;
    }
    auto version = morvu::test::Run{"--version=1"}.go();
    EXPECT_EQ(version.exit, 2);
    EXPECT_EQ(version.err.rfind("--version" + alone + "1.\n", 0), 0u) << version.err;
    EXPECT_TRUE(service.requests().empty());
}

// The same name can be a switch of one command and take a value in another: the word is judged by
// the command it follows.
TEST_F(SwitchValues, AnOptionThatTakesAValueStillTakesItAfterTheEqualsSign) {
    FakeService service;
    service.on("PUT", "/v1/apps/1234567/flags/k/appstore").json(200, R"({"result":{"ok":true}})");
    auto percent = morvu::test::Run{"kit", "flags", "set", "k", "on", "--percent=5", "--app=1234567"}.service(service).token("t").go();
    EXPECT_EQ(percent.exit, 0) << percent.err;
    EXPECT_EQ(service.requests().size(), 1u);

    auto upload = morvu::test::Run{"builds", "upload", "missing.ipa", "--version=1.2", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_NE(upload.exit, 0);
    EXPECT_EQ(upload.err.find("takes no value"), std::string::npos) << upload.err;
    EXPECT_EQ(upload.err.find("--version"), std::string::npos) << upload.err;
}

// A word an option takes as its value is that option's text, every byte of it, however much it
// looks like a switch given a value.
TEST_F(SwitchValues, AValueThatLooksLikeASwitchIsTakenAsTyped) {
    FakeService service;
    service.on("POST", "/v1/apps/1234567/reviews/replies").json(200, R"({"waits":false})");
    for (const std::string text : {"--dry-run=please", "--json=", "--yes", "-n=false", "--text="}) {
        SCOPED_TRACE(text);
        const auto before = service.requests().size();
        auto reply = morvu::test::Run{"reviews", "reply", "123", "--text", text, "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(reply.exit, 0) << reply.err;
        const auto sent = service.requests();
        if (sent.size() != before + 1) {
            ADD_FAILURE() << "no reply sent";
            continue;
        }
        EXPECT_EQ(sent.back().json().at("replies").at(0).at("body"), text) << sent.back().body;
    }

    service.on("GET", "/v1/apps/1234567/reviews").json(200, R"({"hasMore":false,"reviews":[]})");
    for (const Words& words : {Words{"reviews", "list", "--search", "--x=", "--app", "1234567"},
                               Words{"reviews", "list", "--search=--x=", "--app", "1234567"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        const auto before = service.requests().size();
        auto search = morvu::test::Run(words).service(service).token("t").go();
        EXPECT_EQ(search.exit, 0) << search.err;
        const auto sent = service.requests();
        if (sent.size() != before + 1) {
            ADD_FAILURE() << "no listing asked for";
            continue;
        }
        EXPECT_EQ(sent.back().query("q").value_or("(none)"), "--x=");
    }
}

} // namespace SwitchValuesTests
