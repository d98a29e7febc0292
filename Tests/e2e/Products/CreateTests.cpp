/*
 * End-to-end tests of products create, which makes a product and then runs each optional step in
 * turn: a language, a group display name, a review screenshot and a promotional image. Service
 * routes every step on one FakeService and gives each picture its own UploadHost on its own fake.
 * The pictures are random-noise images of a set size, made by running convert. The tests check the
 * order and bodies of the requests, the printed lines, the json output, a dry run, a failure
 * partway through, and refusals that come before any request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Program.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"
#include "support/UploadHost.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductCreateTests {

namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::UploadHost;
using ProductCreateCommand = morvu::test::ToolTest;
using Lines = std::vector<std::string>;

constexpr const char* productsPath = "/v1/apps/1234567/products";
constexpr const char* languagePath = "/v1/apps/1234567/products/pro.monthly/localizations/en-US";
constexpr const char* groupPath = "/v1/apps/1234567/groups/localizations/en-US";
constexpr const char* screenshotPath = "/v1/apps/1234567/products/pro.monthly/screenshot";
constexpr const char* imagesPath = "/v1/apps/1234567/products/pro.monthly/images";

// Runs convert to make a random-noise image of the given pixel size at path, and expects
// Program::output to report success. It returns the path, so that members can be initialized from
// it.
fs::path picture(const fs::path& path, const std::string& size) {
    EXPECT_TRUE(morvu::Program::output("convert", {"-size", size, "xc:", "+noise", "Random", path.string()})) << path;
    return path;
}

// Builds the reservation answer for an upload: the fileId, plus each part encoded with
// encodeFields.
std::string reservation(const std::string& fileId, const std::vector<morvu::UploadPart>& parts) {
    Json list = Json::array();
    for (const auto& part : parts) list.push_back(morvu::Json(morvu::encodeFields(part)));
    return Json{{"fileId", fileId}, {"parts", list}}.dump();
}

// The service's side of a whole run: every change applied at once; each picture's parts go to an
// upload host of its own, on a host of its own.
struct Service {
    // Members initialize in declaration order, and that order matters: dir must exist before the
    // pictures are made, and each picture must exist before its host reads its file size.
    FakeService service;
    FakeService apple;
    FakeService appleToo;
    morvu::test::TempDir dir;
    fs::path shot = picture(dir.path() / "shot.png", "320x640");
    fs::path square = picture(dir.path() / "square.jpg", "1024x1024");
    UploadHost shotHost{apple, fs::file_size(shot)};
    UploadHost squareHost{appleToo, fs::file_size(square)};

    Service() {
        service.on("POST", productsPath).json(200, R"({"waits":false,"step":"product"})");
        service.on("PUT", languagePath).json(200, R"({"waits":false,"step":"language"})");
        service.on("PUT", groupPath).json(200, R"({"waits":false,"step":"group"})");
        // The parts that the host plans for 32 * 1024 become the screenshot's reservation, under
        // fileId S1.
        service.on("POST", screenshotPath).json(200, reservation("S1", shotHost.plan(32 * 1024)));
        service.on("POST", imagesPath).json(200, reservation("I1", squareHost.plan(32 * 1024)));
        // The commit routes carry the fileIds that the reservations handed out.
        service.on("POST", std::string(screenshotPath) + "/S1/commit").json(200, R"({"waits":false,"step":"screenshot"})");
        service.on("POST", std::string(imagesPath) + "/I1/commit").json(200, R"({"waits":false,"step":"image"})");
    }

    // The requests to the service, as "METHOD path".
    Lines asked() const {
        Lines out;
        for (const auto& request : service.requests()) out.push_back(request.method + " " + request.path);
        return out;
    }
};

// The full command line, with every optional step, pointing at this Service's two pictures.
std::vector<std::string> everything(const Service& s) {
    return {"products", "create", "pro.monthly", "--kind", "subscription", "--name", "Pro Monthly",
            "--group", "Members", "--period", "1m", "--display-name", "Pro", "--description", "All of it",
            "--group-display-name", "Members Club", "--review-screenshot", s.shot.string(),
            "--promo-image", s.square.string(), "--app", "1234567"};
}

TEST_F(ProductCreateCommand, EveryStepGoesInOrderAndSaysItsLine) {
    Service s;
    auto result = Run(everything(s)).service(s.service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Made pro.monthly, a subscription, as a draft until it's submitted.\n"
                          "\u2713 Set its display name and description in en-US.\n"
                          "\u2713 Set the group Members's display name in en-US.\n"
                          "\u2713 Uploaded shot.png as pro.monthly's review screenshot.\n"
                          "\u2713 Uploaded square.jpg as pro.monthly's promotional image.\n"
                          "Next: morvu products view pro.monthly, for what App Review still needs\n");
    // One request per step, in order: the product, the language, the group, then each picture's
    // reservation followed by its commit.
    EXPECT_EQ(s.asked(), (Lines{std::string("POST ") + productsPath, std::string("PUT ") + languagePath,
                                std::string("PUT ") + groupPath, std::string("POST ") + screenshotPath,
                                std::string("POST ") + screenshotPath + "/S1/commit", std::string("POST ") + imagesPath,
                                std::string("POST ") + imagesPath + "/I1/commit"}));
    auto sent = s.service.requests();
    EXPECT_EQ(sent[0].body,
              R"({"kind":"autorenewable","productId":"pro.monthly","name":"Pro Monthly","group":"Members","period":"onemonth"})");
    EXPECT_EQ(sent[1].body, R"({"name":"Pro","description":"All of it"})");
    EXPECT_EQ(sent[2].body, R"({"name":"Members Club","group":"Members"})");
    // The screenshot reservation sends the file name alone, not the full path, along with the size
    // in bytes.
    EXPECT_EQ(sent[3].body, R"({"fileName":")" + s.shot.filename().string() + R"(","fileSize":)" +
                                std::to_string(std::filesystem::file_size(s.shot)) + "}");
    // Each commit carries the MD5 of the file it uploaded.
    EXPECT_EQ(sent[4].json(), (Json{{"md5", morvu::test::md5sum(s.shot)}}));
    EXPECT_EQ(sent[6].json(), (Json{{"md5", morvu::test::md5sum(s.square)}}));
    // A real run sends no query; only a dry run adds one.
    for (const auto& request : sent) EXPECT_EQ(request.rawQuery, "") << request.path;
    // The upload hosts received exactly the bytes of each file.
    EXPECT_EQ(s.shotHost.bytes(), morvu::test::readFile(s.shot));
    EXPECT_EQ(s.squareHost.bytes(), morvu::test::readFile(s.square));
}

TEST_F(ProductCreateCommand, JsonHoldsTheLastAnswerAloneAndTheLinesGoToStandardError) {
    Service s;
    auto words = everything(s);
    words.push_back("--json");
    auto result = Run(words).service(s.service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // stdout holds only the last step's answer, from the image commit. The earlier lines go to
    // stderr, without the image line and without a Next hint.
    EXPECT_EQ(Json::parse(result.out), (Json{{"waits", false}, {"step", "image"}}));
    EXPECT_EQ(result.err, "\u2713 Made pro.monthly, a subscription, as a draft until it's submitted.\n"
                          "\u2713 Set its display name and description in en-US.\n"
                          "\u2713 Set the group Members's display name in en-US.\n"
                          "\u2713 Uploaded shot.png as pro.monthly's review screenshot.\n");
}

TEST_F(ProductCreateCommand, TheProductAloneEndsWithTheHintOrItsNextCommands) {
    FakeService service;
    service.on("POST", productsPath).json(200, R"({"waits":false})");
    auto text = Run{"products", "create", "coins.100", "--kind", "consumable", "--name", "100 Coins", "--app", "1234567"}
                    .service(service)
                    .token("t")
                    .go();
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "\u2713 Made coins.100, a consumable, as a draft until it's submitted.\n"
                        "Next: morvu products view coins.100, for what App Review still needs\n");
    auto json = Run{"products", "create", "coins.100", "--kind", "consumable", "--name", "100 Coins", "--app", "1234567",
                    "--json", "--family-sharable"}
                    .service(service)
                    .token("t")
                    .go();
    EXPECT_EQ(Json::parse(json.out),
              (Json{{"waits", false}, {"next", {{"view", "morvu products view coins.100 --app 1234567"}}}}));
    auto sent = service.requests("POST", productsPath);
    ASSERT_EQ(sent.size(), 2u);
    // familySharable is sent only when --family-sharable is given.
    EXPECT_FALSE(sent[0].json().contains("familySharable"));
    EXPECT_EQ(sent[1].json()["familySharable"], true);
}

TEST_F(ProductCreateCommand, ALanguageAloneIsTheLastStep) {
    FakeService service;
    service.on("POST", productsPath).json(200, R"({"waits":false})");
    service.on("PUT", "/v1/apps/1234567/products/coins.100/localizations/en-US").json(200, R"({"waits":false})");
    auto result = Run{"products", "create", "coins.100", "--kind", "consumable", "--name", "100 Coins",
                      "--display-name", "Coins", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Made coins.100, a consumable, as a draft until it's submitted.\n"
                          "\u2713 Set its display name in en-US.\n"
                          "Next: morvu products view coins.100, for what App Review still needs\n");
    EXPECT_EQ(service.requests("PUT", "/v1/apps/1234567/products/coins.100/localizations/en-US").at(0).json(),
              (Json{{"name", "Coins"}}));
}

TEST_F(ProductCreateCommand, ADryRunStopsAfterTheProductButReadsThePicturesFirst) {
    Service s;
    auto words = everything(s);
    words.push_back("--dry-run");
    auto result = Run(words).service(s.service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    // The dry run sends only the product request, with dryRun=true, and skips every later step.
    EXPECT_EQ(s.asked(), (Lines{std::string("POST ") + productsPath}));
    EXPECT_EQ(s.service.requests().at(0).rawQuery, "dryRun=true");

    // 1024 × 1023 is one pixel short of a promotional image.
    auto shortPng = picture(s.dir.path() / "short.png", "1024x1023");
    for (bool dry : {true, false}) {
        FakeService quiet;
        std::vector<std::string> bad{"products", "create", "pro.monthly", "--kind", "consumable", "--name", "Pro",
                                     "--promo-image", shortPng.string(), "--app", "1234567"};
        if (dry) bad.push_back("--dry-run");
        auto refused = Run(bad).service(quiet).token("t").go();
        EXPECT_EQ(refused.exit, 2);
        // The picture is refused with exit 2 whether or not it is a dry run, and nothing is sent.
        EXPECT_NE(refused.err.find("pixels: a promotional image is 1024 \u00D7 1024."), std::string::npos) << refused.err;
        EXPECT_TRUE(quiet.requests().empty());
    }
    FakeService quiet;
    auto byName = Run{"products", "create", "pro.monthly", "--kind", "consumable", "--name", "Pro", "--promo-image",
                      shortPng.string(), "--app", "Brackwater"}
                      .service(quiet)
                      .token("t")
                      .go();
    EXPECT_EQ(byName.exit, 2);
    // --app is given by name here, and the picture is still refused with no request at all.
    EXPECT_TRUE(quiet.requests().empty()) << "the pictures are judged before the app is looked up by its name";
}

TEST_F(ProductCreateCommand, AFailedStepKeepsWhatWasMadeAndPrintsNoHint) {
    FakeService service;
    service.on("POST", productsPath).json(200, R"({"waits":false})");
    service.on("PUT", languagePath).json(200, R"({"waits":false})");
    // The group step fails with 422, after the product and the language have already been made.
    service.on("PUT", groupPath).json(422, R"({"error":"invalid","message":"That group has a display name already."})");
    auto result = Run{"products", "create", "pro.monthly", "--kind", "subscription", "--name", "Pro", "--group", "Members",
                      "--period", "1m", "--display-name", "Pro", "--group-display-name", "Members Club", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_NE(result.exit, 0);
    // Lines for the finished steps are kept; no Next hint follows the failure.
    EXPECT_EQ(result.out, "\u2713 Made pro.monthly, a subscription, as a draft until it's submitted.\n"
                          "\u2713 Set its display name in en-US.\n");
    EXPECT_NE(result.err.find("That group has a display name already."), std::string::npos) << result.err;
}

TEST_F(ProductCreateCommand, RefusalsComeBeforeAnythingIsSent) {
    struct Case {
        std::vector<std::string> words;
        std::string refusal;
    } cases[] = {
        {{"--kind", "subs", "--description", "x"}, "A new language needs --display-name with --description."},
        {{"--kind", "subs"}, "--kind is consumable, nonconsumable, nonrenewing or subscription."},
        {{"--kind", "consumable", "--level", "1"}, "--group, --group-display-name, --period and --level are a subscription's."},
        {{"--kind", "subscription", "--group", "G"}, "A subscription needs --group and --period."},
        {{"--kind", "subscription", "--group", "G", "--period", "2w"}, "--period is 1w, 1m, 2m, 3m, 6m or 1y."},
        {{"--kind", "subscription", "--group", "G", "--period", "1m", "--level", "-1"}, "--level is 1 or more, 1 the highest."},
    };
    for (const auto& c : cases) {
        FakeService service;
        std::vector<std::string> words{"products", "create", "pro.monthly", "--name", "Pro", "--app", "1234567"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.refusal;
        EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
        // Every case gets a fresh fake with no routes, so any request at all would be recorded and
        // fail this check.
        EXPECT_TRUE(service.requests().empty());
    }
}

} // namespace ProductCreateTests
