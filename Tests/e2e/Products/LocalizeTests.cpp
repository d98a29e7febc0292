/*
 * Drives the products localize command end to end against a FakeService and checks both the
 * requests it sends and what it prints. Each test sets up one route per PUT or DELETE. The route's
 * waits value tells the tool whether a change waits for approval. The test then reads back the
 * recorded requests to compare bodies, paths and queries. Group and product localizations go to
 * different paths, usage refusals exit with 2 before any request, and a language value stays
 * inside one path segment whatever characters it holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductLocalizeTests {

using morvu::Json;
using morvu::test::FakeService;
using ProductLocalizeCommand = morvu::test::ToolTest;

// The group path ends in en-US and the product path in sv; each test's --language decides which of
// these the tool builds.
constexpr const char* groupPath = "/v1/apps/1234567/groups/localizations/en-US";
constexpr const char* languagePath = "/v1/apps/1234567/products/pro.monthly/localizations/sv";

TEST_F(ProductLocalizeCommand, AGroupLanguageSendsOnlyWhatIsGiven) {
    FakeService service;
    // Both runs below hit this one route, and waits false lets each finish at once with its done
    // line instead of waiting for approval.
    service.on("PUT", groupPath).json(200, R"({"waits":false})");
    auto appName = Run{"products", "localize", "--group", "Pro", "--language", "en-US", "--use-app-name", "--app", "1234567"}
                       .service(service)
                       .token("t")
                       .go();
    EXPECT_EQ(appName.exit, 0) << appName.err;
    EXPECT_EQ(appName.out, "\u2713 Set the group Pro to show the app's name above it in en-US.\n");
    auto both = Run{"products", "localize", "--group", "Pro", "--language", "en-US", "--display-name", "X",
                    "--custom-name", "Y", "--app", "1234567"}
                    .service(service)
                    .token("t")
                    .go();
    EXPECT_EQ(both.out, "\u2713 Set the group Pro's display name and custom name in en-US.\n");
    auto sent = service.requests("PUT", groupPath);
    ASSERT_EQ(sent.size(), 2u);
    // Only the flags given reach the body. --use-app-name becomes useAppName true. In the second
    // run, --display-name X and --custom-name Y become name and appName, with no useAppName key.
    // The group name travels in the body, not the path.
    EXPECT_EQ(sent[0].json(), (Json{{"group", "Pro"}, {"useAppName", true}}));
    EXPECT_EQ(sent[1].json(), (Json{{"group", "Pro"}, {"name", "X"}, {"appName", "Y"}}));
}

TEST_F(ProductLocalizeCommand, AProductLanguageIsSetTakenOffOrTriedDry) {
    FakeService service;
    service.on("PUT", languagePath).json(200, R"({"waits":false})");
    service.on("DELETE", languagePath).json(200, R"({"waits":true})");
    // The description holds a non-ASCII letter, and the check below expects it back in the JSON
    // body unchanged.
    auto set = Run{"products", "localize", "pro.monthly", "--language", "sv", "--description", "Allt, varje m\u00E5nad",
                   "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .go();
    EXPECT_EQ(set.exit, 0) << set.err;
    EXPECT_EQ(set.out, "\u2713 Set pro.monthly's description in sv.\n");
    EXPECT_EQ(service.requests("PUT", languagePath).at(0).json(), (Json{{"description", "Allt, varje m\u00E5nad"}}));

    // The DELETE route answers waits true, so the dry run must report that the removal would wait
    // for approval rather than apply at once.
    auto off = Run{"products", "localize", "pro.monthly", "--language", "sv", "--remove", "--app", "1234567", "--dry-run"}
                   .service(service)
                   .token("t")
                   .go();
    EXPECT_EQ(off.exit, 0) << off.err;
    EXPECT_EQ(off.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    auto removal = service.requests("DELETE", languagePath).at(0);
    // A dry run is the real request with dryRun=true in the query, and a removal sends no body at
    // all.
    EXPECT_EQ(removal.rawQuery, "dryRun=true");
    EXPECT_EQ(removal.body, "");
}

TEST_F(ProductLocalizeCommand, RefusalsComeBeforeAnythingIsSent) {
    // Each case is the words after products localize plus the text the refusal must contain; the
    // first case names neither product nor group, the second names both.
    struct Case {
        std::vector<std::string> words;
        std::string refusal;
    } cases[] = {
        {{"--language", "en-US", "--display-name", "Pro"}, "Name a product, or a group with --group, but not both."},
        {{"pro.monthly", "--group", "Pro", "--language", "en-US", "--display-name", "Pro"},
         "Name a product, or a group with --group, but not both."},
        {{"pro.monthly", "--language", "en-US", "--remove", "--display-name", "Pro"},
         "--remove takes a product's language off, nothing more."},
        {{"--group", "Pro", "--language", "en-US", "--custom-name", "Y", "--use-app-name"},
         "Give --custom-name or --use-app-name, not both."},
    };
    for (const auto& c : cases) {
        // A fresh service per case keeps each case's request list its own, so the emptiness check
        // cannot see another case's traffic.
        FakeService service;
        std::vector<std::string> words{"products", "localize"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // --app is appended to every case so that no refusal can come from a missing app.
        words.insert(words.end(), {"--app", "1234567"});
        auto result = Run(words).service(service).token("t").go();
        // Exit 2 marks a usage refusal; the message is matched as a substring because err may hold
        // more than that line.
        EXPECT_EQ(result.exit, 2) << c.refusal;
        EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
        EXPECT_TRUE(service.requests().empty());
    }
}

TEST_F(ProductLocalizeCommand, ALanguageNeverChangesThePath) {
    FakeService service;
    // A prefix route accepts any PUT, so the test can see where the odd language really went
    // instead of missing an unmatched path.
    service.onPrefix("PUT", "/").json(200, R"({"waits":false})");
    auto odd = Run{"products", "localize", "pro.monthly", "--language", "../../jobs/x?y=1", "--display-name", "Pro",
                   "--app", "1234567"}
                   .service(service)
                   .token("t")
                   .go();
    EXPECT_EQ(odd.exit, 0) << odd.err;
    auto sent = service.requests();
    ASSERT_EQ(sent.size(), 1u);
    // The slashes, ? and = are percent-encoded, so ../../jobs/x?y=1 stays one segment under
    // localizations and adds no query string.
    EXPECT_EQ(sent[0].path, "/v1/apps/1234567/products/pro.monthly/localizations/..%2F..%2Fjobs%2Fx%3Fy%3D1");
    EXPECT_EQ(sent[0].rawQuery, "");

    // A bare . or .. has nothing to escape and would still read as a dot segment in a URL path, so
    // it must be refused; only a non-zero exit with no request is required here, not exit 2.
    for (const char* language : {"..", "."}) {
        FakeService quiet;
        auto refused = Run{"products", "localize", "--group", "Pro", "--language", language, "--display-name", "Pro",
                           "--app", "1234567"}
                           .service(quiet)
                           .token("t")
                           .go();
        EXPECT_NE(refused.exit, 0) << language;
        EXPECT_TRUE(quiet.requests().empty()) << language;
    }
}

} // namespace ProductLocalizeTests
