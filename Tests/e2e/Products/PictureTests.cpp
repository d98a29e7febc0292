/*
 * Runs the products review-screenshot and promo-image commands against a FakeService with an
 * UploadHost behind it, using real images made by ImageMagick in a temporary directory. An upload
 * goes in three steps that the tests check in order. First comes a reservation POST, answered with
 * a file ID and the parts the host planned. Then the parts go to the host, and last comes a commit
 * POST carrying the file's MD5. The host keeps the bytes it took, so expectReassembled can compare
 * them with the file, and it reports how many parts were in flight at once. Other tests cover
 * refusals before any request, dry runs, removal, an approval wait under --json, and a failed
 * part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Program.h"
#include "support/Answers.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"
#include "support/UploadHost.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductPictureTests {

namespace Answers = morvu::test::Answers;
namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::UploadHost;
using ProductPictures = morvu::test::ToolTest;

constexpr const char* screenshotPath = "/v1/apps/1234567/products/pro.monthly/screenshot";
constexpr const char* imagesPath = "/v1/apps/1234567/products/pro.monthly/images";

// A picture that ImageMagick makes, of that size, at `path`; noise so it takes several parts.
fs::path picture(const fs::path& path, const std::string& size) {
    // Random noise keeps the PNG from compressing to a few bytes, so the file is large enough to
    // span several parts. If convert fails, the expectation reports the path.
    EXPECT_TRUE(morvu::Program::output("convert", {"-size", size, "xc:", "+noise", "Random", path.string()})) << path;
    return path;
}

// The service's reservation of a file: its ID and the parts the upload host planned.
std::string reservation(const std::string& fileId, const std::vector<morvu::UploadPart>& parts) {
    // Each planned part is turned into JSON through encodeFields, so the reservation answer lists
    // the parts exactly as the host described them.
    Json list = Json::array();
    for (const auto& part : parts) list.push_back(morvu::Json(morvu::encodeFields(part)));
    return Json{{"fileId", fileId}, {"parts", list}}.dump();
}

// Whether the file holds the bytes the host took.
void expectReassembled(const UploadHost& host, const fs::path& file) {
    // Problems the host noticed while taking parts are reported before the byte-for-byte
    // comparison with the local file.
    EXPECT_EQ(host.problems(), std::vector<std::string>{});
    EXPECT_EQ(host.bytes(), morvu::test::readFile(file)) << "Apple has the file byte for byte";
}

TEST_F(ProductPictures, AScreenshotGoesInItsPartsFourAtOnceAndIsCommittedWithItsMd5) {
    morvu::test::TempDir dir;
    // 1024x1023 is a size the screenshot command accepts, while the promo-image test below shows
    // the same size refused.
    auto shot = picture(dir.path() / "shot.png", "1024x1023");
    FakeService service;
    UploadHost host(service, fs::file_size(shot));
    // The argument is an eighth of the file size plus one, and the assertion requires at least
    // eight planned parts, twice the four expected in flight. For example, a 800000-byte file
    // gives 100001.
    auto parts = host.plan(fs::file_size(shot) / 8 + 1);
    ASSERT_GE(parts.size(), 8u);
    // gather(4) and the mostInFlight check below go together: the busiest moment must have exactly
    // four parts in flight.
    host.gather(4);
    service.on("POST", screenshotPath).json(200, reservation("F1", parts));
    // The commit path is the screenshot path with the reserved file ID F1 and /commit appended, so
    // a wrong ID would miss this route.
    service.on("POST", std::string(screenshotPath) + "/F1/commit").json(200, R"({"waits":false})");

    auto result = Run{"products", "review-screenshot", "pro.monthly", shot.string(), "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Uploaded shot.png as pro.monthly's review screenshot.\n"
                          "Apple checks it: morvu products view pro.monthly says when it's ready.\n");
    expectReassembled(host, shot);
    EXPECT_EQ(host.mostInFlight(), 4) << "four parts in flight, never more";
    auto reserve = service.requests("POST", screenshotPath).at(0);
    // The reservation names the file by its base name alone and gives its size in bytes, with no
    // query.
    EXPECT_EQ(reserve.json(), (Json{{"fileName", "shot.png"}, {"fileSize", fs::file_size(shot)}}));
    EXPECT_EQ(reserve.rawQuery, "");
    auto commit = service.requests("POST", std::string(screenshotPath) + "/F1/commit").at(0);
    EXPECT_EQ(commit.json(), (Json{{"md5", morvu::test::md5sum(shot)}}));
    // Part uploads go to paths under /apple/ on the same fake service, and the token given to the
    // tool must not be sent with them.
    for (const auto& request : service.requests()) {
        if (request.path.starts_with("/apple/")) {
            EXPECT_FALSE(request.header("Authorization")) << "no token to Apple";
        }
    }
}

TEST_F(ProductPictures, APromotionalImageOfTheWrongSizeIsRefusedBeforeAnyRequest) {
    morvu::test::TempDir dir;
    // A promotional image must be exactly 1024 × 1024, so one pixel short is a usage refusal (exit
    // 2) with the measured size in the message.
    auto shortPng = picture(dir.path() / "short.png", "1024x1023");
    FakeService service;
    auto result = Run{"products", "promo-image", "pro.monthly", shortPng.string(), "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_EQ(result.err, shortPng.string() + " is 1024 \u00D7 1023 pixels: a promotional image is 1024 \u00D7 1024.\n");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ProductPictures, WhatIsNoPngOrJpegIsRefusedWithItsOwnMessage) {
    morvu::test::TempDir dir;
    auto gif = picture(dir.path() / "pic.gif", "16x16");
    // The .MOV file is empty and upper-case; the GIF is a real image.
    auto mov = dir.write("shot.MOV", "");
    FakeService service;
    auto gifResult = Run{"products", "review-screenshot", "pro.monthly", gif.string(), "--app", "1234567"}
                         .service(service)
                         .token("t")
                         .go();
    // The two refusals differ. The GIF ends with exit 1 and its bare file name, while the .MOV
    // ends with exit 2 and the whole path as given.
    EXPECT_EQ(gifResult.exit, 1);
    EXPECT_EQ(gifResult.err, "pic.gif isn't a PNG or a JPEG.\n");
    auto movResult = Run{"products", "review-screenshot", "pro.monthly", mov.string(), "--app", "1234567"}
                         .service(service)
                         .token("t")
                         .go();
    EXPECT_EQ(movResult.exit, 2);
    EXPECT_EQ(movResult.err, mov.string() + " isn't a PNG or JPEG, which App Store Connect takes.\n");
    // The words are not passed through a shell, so the tool expands ~ itself against the home set
    // by .home. The message shows the expanded path, and the exit is 7.
    auto missing = Run{"products", "review-screenshot", "pro.monthly", "~/nowhere.png", "--app", "1234567"}
                       .service(service)
                       .token("t")
                       .home(dir.path())
                       .go();
    EXPECT_EQ(missing.exit, 7);
    EXPECT_EQ(missing.err, "Couldn't read " + (dir.path() / "nowhere.png").string() + ".\n");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ProductPictures, ADryRunSendsTheReservationAlone) {
    morvu::test::TempDir dir;
    auto shot = picture(dir.path() / "shot.png", "64x64");
    FakeService service;
    // An empty parts list is enough here, since a dry run uploads no parts and commits nothing.
    service.on("POST", screenshotPath).json(200, R"({"fileId":"F1","parts":[]})");
    auto result = Run{"products", "review-screenshot", "pro.monthly", shot.string(), "--app", "1234567", "--dry-run"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: shot.png would be pro.monthly's review screenshot. Nothing sent.\n");
    auto asked = service.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].path, screenshotPath);
    EXPECT_EQ(asked[0].rawQuery, "dryRun=true");

    // The same route is set again to answer 409, and the second run must get that answer. A
    // refusal then prints nothing on standard output.
    service.on("POST", screenshotPath).json(409, R"({"error":"conflict","message":"A file is on its way already."})");
    auto refused = Run{"products", "review-screenshot", "pro.monthly", shot.string(), "--app", "1234567", "--dry-run"}
                       .service(service)
                       .token("t")
                       .go();
    EXPECT_NE(refused.exit, 0);
    EXPECT_EQ(refused.out, "");
}

TEST_F(ProductPictures, PromoImageTakesAnImageOrRemoveButNotBoth) {
    morvu::test::TempDir dir;
    auto square = picture(dir.path() / "square.png", "1024x1024");
    FakeService service;
    // Neither an image nor --remove, and both together, are refused with exit 2 even without a
    // token or --app, so this check comes before sign-in and app lookup.
    for (auto words : {std::vector<std::string>{"products", "promo-image", "pro.monthly"},
                       std::vector<std::string>{"products", "promo-image", "pro.monthly", square.string(), "--remove"}}) {
        auto result = Run(words).service(service).go();
        EXPECT_EQ(result.exit, 2);
        EXPECT_NE(result.err.find("Give an image, or --remove, but not both."), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());

    // Removal is a DELETE on the images path. It has no body, and its dry run adds dryRun=true to
    // the query.
    service.on("DELETE", imagesPath).json(200, R"({"waits":false})");
    auto removed = Run{"products", "promo-image", "pro.monthly", "--remove", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(removed.exit, 0) << removed.err;
    EXPECT_EQ(removed.out, "\u2713 Took pro.monthly's promotional image off.\n");
    auto dry = Run{"products", "promo-image", "pro.monthly", "--remove", "--app", "1234567", "--dry-run"}
                   .service(service)
                   .token("t")
                   .go();
    // The DELETE answers waits false, so the dry run reports that the change would apply at once.
    EXPECT_EQ(dry.out, "Dry run: morvu would apply this at once. Nothing changed.\n");
    auto deletes = service.requests("DELETE", imagesPath);
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[0].body, "");
    EXPECT_EQ(deletes[1].rawQuery, "dryRun=true");
}

TEST_F(ProductPictures, JsonPrintsTheCommitsAnswerAloneAfterTheApproval) {
    morvu::test::TempDir dir;
    auto square = picture(dir.path() / "square.png", "1024x1024");
    FakeService service;
    UploadHost host(service, fs::file_size(square));
    auto parts = host.plan(64 * 1024);
    // The file ID holds a space, so the commit path must carry it percent-encoded as F%202.
    service.on("POST", imagesPath).json(200, reservation("F 2", parts));
    // The commit is held for approval, and the scripted plan reads waiting and then applied.
    Answers::holdForApproval(service, "POST", std::string(imagesPath) + "/F%202/commit", {"waiting", "applied"});
    morvu::test::PauseLog pauses;
    // The PauseLog's variable and file are passed into the run's environment.
    auto result = Run{"products", "promo-image", "pro.monthly", square.string(), "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .env(pauses.variable(), pauses.file())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // With --json, standard output is only the commit's answer after approval: state applied, no
    // next key and no follow-up hint, while the waiting line goes to standard error.
    auto answer = Json::parse(result.out);
    EXPECT_EQ(answer["state"], "applied");
    EXPECT_FALSE(answer.contains("next"));
    EXPECT_EQ(result.out.find("Apple checks it"), std::string::npos);
    EXPECT_NE(result.err.find("\u25CF Waiting for your approval in the morvu app"), std::string::npos) << result.err;
    expectReassembled(host, square);
    auto commit = service.requests("POST", std::string(imagesPath) + "/F%202/commit");
    ASSERT_EQ(commit.size(), 1u);
    EXPECT_EQ(commit[0].json(), (Json{{"md5", morvu::test::md5sum(square)}}));
}

TEST_F(ProductPictures, AFailedPartCommitsNothing) {
    morvu::test::TempDir dir;
    auto shot = picture(dir.path() / "shot.png", "256x256");
    FakeService service;
    UploadHost host(service, fs::file_size(shot));
    auto parts = host.plan(16 * 1024);
    // host.script(0, {403}) scripts a 403 answer for the upload. The run must then fail with
    // nothing on standard output and no commit request.
    host.script(0, {403});
    service.on("POST", screenshotPath).json(200, reservation("F1", parts));
    auto result = Run{"products", "review-screenshot", "pro.monthly", shot.string(), "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_NE(result.exit, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(service.requests("POST", std::string(screenshotPath) + "/F1/commit").empty());
}

} // namespace ProductPictureTests
