// morvu kit: the family, its hidden check-ins view and the words that moved under it.
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace KitViewTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;

using Kit = morvu::test::ToolTest;

constexpr const char* kitPath = "/v1/apps/123456/morvukit";

const char* const checkedIn = R"({"app":{"updatesCheckedAt":"2025-03-05T19:55:00Z","extra":{"b":1,"a":"x/y"},
  "platforms":[{"platform":"iphone","minimumVersion":"2.0"}],"experiments":[{}]}})";

} // namespace

TEST_F(Kit, AloneRunsTheHiddenViewWithItsOptions) {
    FakeService service;
    service.on("GET", kitPath).json(200, checkedIn);
    auto result = Run{"kit", "--app", "123456", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, Json::parse(checkedIn).dump(2) + "\n") << "the answer as it came, keys sorted, no next";
    EXPECT_EQ(result.out.find("\\/"), std::string::npos);
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].rawQuery, "");

    auto view = Run{"kit", "view", "--app", "123456", "--output", "json"}.service(service).token("t").go();
    EXPECT_EQ(view.exit, 0) << view.err;
    EXPECT_EQ(view.out, result.out);
}

TEST_F(Kit, ForPeopleEveryProductInItsOrder) {
    FakeService service;
    service.on("GET", kitPath).json(200, R"({"app":{"platforms":[],"experiments":[]}})");
    auto result = Run{"kit", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u25CB Updates      never checked in\n"
                          "\u25CB Experiments  never checked in\n"
                          "\u25CB Analytics    never checked in\n"
                          "\u25CB Purchases    never checked in\n"
                          "\u25CB Flags        never checked in\n");
}

TEST_F(Kit, SignedOutSendsNothing) {
    FakeService service;
    auto result = Run{"kit", "view", "--app", "anything"}.service(service).go();
    EXPECT_EQ(result.exit, 3);
    EXPECT_EQ(result.err, "Not signed in. Run morvu login.\n");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Kit, AnAnswerItCantReadIsUnavailable) {
    FakeService service;
    service.on("GET", kitPath).json(200, R"({"app":{"platforms":[]}})");
    auto result = Run{"kit", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 9);
    EXPECT_EQ(result.out, "");
}

TEST_F(Kit, HelpListsTheGroupsButNotTheView) {
    auto help = Run{"kit", "--help"}.go();
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find("MorvuKit in an app: its feature flags, experiments, update prompts and What's New pages."),
              std::string::npos);
    EXPECT_NE(help.out.find("flags"), std::string::npos);
    EXPECT_EQ(help.out.find("view"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("morvu kit alone shows which of MorvuKit's products have checked in from the app, and when."),
              std::string::npos);

    auto root = Run{"--help"}.go();
    const auto kit = root.out.find("\n  kit "), update = root.out.find("\n  update "), builds = root.out.find("\n  builds ");
    ASSERT_NE(kit, std::string::npos) << root.out;
    EXPECT_LT(update, kit);
    EXPECT_LT(kit, builds) << "kit comes between update and builds";

    auto flags = Run{"kit", "flags", "--help"}.go();
    std::size_t at = 0;
    for (const char* word : {"list", "check", "create", "set", "rollout", "on", "off", "pause", "resume", "delete"}) {
        auto found = flags.out.find(std::string("\n  ") + word + " ", at);
        ASSERT_NE(found, std::string::npos) << word << " in order:\n" << flags.out;
        at = found;
    }
}

TEST_F(Kit, TheMovedWordsRunTheirKitCommandsWithANotice) {
    FakeService service;
    service.on("GET", "/v1/apps/123456/flags").json(200, R"({"flags":[]})");
    auto moved = Run{"flags", "list", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(moved.exit, 0) << moved.err;
    EXPECT_EQ(moved.err, "morvu flags is now morvu kit flags.\n");
    EXPECT_EQ(moved.out, "No flags yet.\nMake one with morvu kit flags create <key>.\n");

    auto alone = Run{"flags", "--app", "123456", "--json"}.service(service).token("t").go();
    EXPECT_EQ(alone.exit, 0) << alone.err;
    EXPECT_EQ(alone.err, "morvu flags is now morvu kit flags.\n");
    EXPECT_EQ(Json::parse(alone.out), Json::parse(R"({"flags":[]})"));

    auto help = Run{"help", "flags"}.go();
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.err, "morvu flags is now morvu kit flags.\n");
    EXPECT_NE(help.out.find("An app's feature flags: what each serves on the App Store and in TestFlight."),
              std::string::npos);

    auto whatsNew = Run{"whatsnew", "--help"}.go();
    EXPECT_TRUE(whatsNew.err.starts_with("morvu whatsnew is now morvu kit whats-new.\n")) << whatsNew.err;
}

} // namespace KitViewTests
