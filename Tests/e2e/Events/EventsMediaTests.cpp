/*
 * End-to-end tests of sending an event's card or details page and of events create, run against a
 * fake service. Each test makes real files (ImageMagick pictures, a fixture video, a FIFO or a
 * link) and registers answers for the display-size catalog, the media plan, the "uploaded" notice
 * and the placement. An UploadHost takes the upload parts the plan lists and keeps the bytes it
 * received. The path checked is GET sizes, then POST the plan (file name, size, md5 and the
 * display groups that fit the file), then the part uploads, POST uploaded and finally PUT the
 * media onto the event. Other tests check refusals that come before any request, dry runs,
 * already-placed assets, and what goes to standard output or error under --json.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"
#include "support/UploadHost.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace EventsMediaTests {

namespace fs = std::filesystem;

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;
using morvu::test::UploadHost;

using Events = morvu::test::ToolTest;

// The event is addressed by its name, with the space percent-encoded, as one path segment.
const std::string climb = "/v1/apps/1234567/events/Winter%20Climb";
const std::string sizes = "/v1/apps/1234567/assets/sizes";
const std::string uploaded = "/v1/apps/1234567/assets/uploaded";

// Two card displays (a large and a small one) and one details-page display that takes a portrait
// image or the portrait video of the fixtures.
const char* const catalog = R"({
  "eventcard": [
    {"group": "EVENT_CARD_LARGE", "name": "Large", "device": "all", "platform": "ios", "max": 1,
     "images": [{"minWidth": 1920, "maxWidth": 1920, "minHeight": 1080, "maxHeight": 1080}]},
    {"group": "EVENT_CARD_SMALL", "name": "Small", "device": "all", "platform": "ios", "max": 1,
     "images": [{"minWidth": 960, "maxWidth": 960, "minHeight": 540, "maxHeight": 540, "alpha": false}]}],
  "eventdetails": [
    {"group": "EVENT_DETAILS", "name": "Details", "device": "all", "platform": "ios", "max": 1,
     "images": [{"minWidth": 1080, "maxWidth": 1080, "minHeight": 1920, "maxHeight": 1920}],
     "videos": [{"minWidth": 886, "maxWidth": 1080, "minHeight": 1920, "maxHeight": 1920,
                 "fps": [{"min": 23.98, "max": 30}], "minSeconds": 1, "maxSeconds": 30}]}]})";

// A picture made by ImageMagick, as a user's would be.
fs::path picture(const TempDir& dir, const std::string& name, const std::string& size) {
    // Runs ImageMagick's convert with -size and xc:red to write a solid picture of exactly that
    // size. A failing convert is reported here instead of surfacing later as a wrong refusal.
    const fs::path file = dir.path() / name;
    auto made = morvu::test::Run{"-size", size, "xc:red", file.string()}.program("convert").go();
    EXPECT_EQ(made.exit, 0) << made.err;
    return file;
}

// MORVU_SOURCE_DIR points the test at the checked-in portrait video.
fs::path portraitVideo() { return fs::path(MORVU_SOURCE_DIR) / "Tests/fixtures/video/portrait-30fps-sound.mov"; }

// Turns the parts UploadHost planned into the JSON objects the fake plan answer carries under
// upload.parts, field by field through encodeFields.
Json parts(const std::vector<morvu::UploadPart>& planned) {
    Json list = Json::array();
    for (const auto& part : planned) list.push_back(morvu::Json(morvu::encodeFields(part)));
    return list;
}

// Lists requests in the order the service saw them, as "METHOD path" plus "?query" when there is
// one, so tests can compare call order and spot dryRun=true.
std::vector<std::string> methodsAndPaths(const FakeService& service) {
    std::vector<std::string> out;
    for (const auto& request : service.requests())
        out.push_back(request.method + " " + request.path + (request.rawQuery.empty() ? "" : "?" + request.rawQuery));
    return out;
}

// A 1920 × 1080 picture fits only the large card display, so the plan names EVENT_CARD_LARGE
// alone. The host is sized to the file so the plan's parts cover every byte.
TEST_F(Events, CardGoesToAppleInPartsAndOntoTheEvent) {
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "1920x1080");
    const auto bytes = morvu::test::readFile(card);
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    UploadHost host(service, bytes.size());
    const auto planned = host.plan(200);
    const Json plan{{"assetId", "A1"}, {"upload", {{"assetId", "A1"}, {"parts", parts(planned)}}}, {"locales", Json::array({"sv", "en-US"})}};
    service.on("POST", climb + "/media").json(200, plan.dump());
    service.on("POST", uploaded).json(200, "{}");
    service.on("PUT", climb + "/media").json(200, R"({"waits":false})");

    // "sv, en-US," has its blanks trimmed and its trailing empty item dropped, leaving
    // ["sv","en-US"] in the order typed.
    auto result = Run{"events", "card", "Winter Climb", card.string(), "--language", "sv, en-US,", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Winter Climb's card is card.png, in en-US and sv.\n"
                          "Apple checks it: morvu events view 'Winter Climb' says when it's ready.\n");

    // Apple has the file, byte for byte, and the plan named it by md5sum's digest.
    EXPECT_EQ(host.problems(), std::vector<std::string>{});
    // The bytes the host pieced together must equal the file's bytes.
    EXPECT_EQ(host.bytes(), bytes);
    EXPECT_EQ(service.requests("POST", climb + "/media").at(0).body,
              R"({"kind":"eventcard","groups":["EVENT_CARD_LARGE"],"file":{"name":"card.png","size":)" +
                  std::to_string(bytes.size()) + R"(,"md5":")" + morvu::test::md5sum(card) + R"("},"locales":["sv","en-US"]})");
    EXPECT_EQ(service.requests("POST", uploaded).at(0).json(), Json::parse(R"({"assets":["A1"]})"));
    // The plan body keeps the typed order, while the placement sorts the plan's locales to en-US,
    // sv. With no --frame given, no frame key is sent.
    EXPECT_EQ(service.requests("PUT", climb + "/media").at(0).body,
              R"({"kind":"eventcard","groups":["EVENT_CARD_LARGE"],"assetId":"A1","locales":["en-US","sv"]})")
        << "the languages sorted, no frame";

    // Catalog first and plan second, placement last with the uploaded notice just before it.
    // Whatever requests the part uploads make fall between.
    auto order = methodsAndPaths(service);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), "GET " + sizes);
    EXPECT_EQ(order[1], "POST " + climb + "/media");
    EXPECT_EQ(order[order.size() - 2], "POST " + uploaded);
    EXPECT_EQ(order.back(), "PUT " + climb + "/media");
}

// No --language is given, so the plan's own locales are used. ESC and BEL are dropped from the
// printed line, leaving "[31men-US" and "]0;ownedsv". Sorting puts "\x1b[" before "\x1b]" because
// '[' comes before ']'.
TEST_F(Events, ThePlansLanguagesReachTheDoneLineWithoutEscapes) {
    // ESC ] 0 ; … BEL retitles the terminal; ESC [ 31 m turns it red.
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "1920x1080");
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    UploadHost host(service, morvu::test::readFile(card).size());
    const Json plan{{"assetId", "A1"},
                    {"upload", {{"assetId", "A1"}, {"parts", parts(host.plan(200))}}},
                    {"locales", Json::array({"\x1b]0;owned\x07sv", "\x1b[31men-US"})}};
    service.on("POST", climb + "/media").json(200, plan.dump());
    service.on("POST", uploaded).json(200, "{}");
    service.on("PUT", climb + "/media").json(200, R"({"waits":false})");

    auto result = Run{"events", "card", "Winter Climb", card.string(), "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 Winter Climb's card is card.png, in [31men-US and ]0;ownedsv.\n"
                          "Apple checks it: morvu events view 'Winter Climb' says when it's ready.\n");
    EXPECT_EQ(service.requests("PUT", climb + "/media").at(0).json()["locales"],
              Json::array({"\x1b[31men-US", "\x1b]0;owned\x07sv"}))
        << "the service gets its own words back as they came";
}

// The fixture video is portrait, so it fits EVENT_DETAILS's video size. The plan's parts carry a
// Content-Type header. With --json, standard output is the placement answer exactly as sent.
TEST_F(Events, DetailsVideoWithItsPosterFrameAnswersWithThePlacement) {
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    const fs::path video = portraitVideo();
    UploadHost host(service, fs::file_size(video));
    const auto planned = host.plan(4096, {{"Content-Type", "video/quicktime"}});
    const Json plan{{"assetId", "V1"}, {"upload", {{"assetId", "V1"}, {"parts", parts(planned)}}}, {"locales", Json::array({"en-US"})}};
    service.on("POST", climb + "/media").json(200, plan.dump());
    service.on("POST", uploaded).json(200, "{}");
    service.on("PUT", climb + "/media").json(200, R"({"waits":false,"placed":true})");

    auto result = Run{"events", "details", "Winter Climb", video.string(), "--frame", "00:00:01:00", "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"waits":false,"placed":true})"));
    EXPECT_EQ(host.bytes(), morvu::test::readFile(video));
    const auto planBody = service.requests("POST", climb + "/media").at(0).json();
    // The poster frame travels in the plan's file object as typed, and the hash is the file's md5.
    EXPECT_EQ(planBody["file"]["frame"], "00:00:01:00");
    EXPECT_EQ(planBody["file"]["md5"], morvu::test::md5sum(video));
    // With no --language, the plan body leaves locales out entirely (an empty list would be sent
    // as []), and the placement uses the ["en-US"] the plan answered.
    EXPECT_FALSE(planBody.contains("locales")) << "every language the event has";
    EXPECT_EQ(service.requests("PUT", climb + "/media").at(0).body,
              R"({"kind":"eventdetails","groups":["EVENT_DETAILS"],"assetId":"V1","frame":"00:00:01:00","locales":["en-US"]})")
        << "the frame goes before the languages";
}

// 640 × 640 fits neither card display, so both sizes are named and the command exits 2, with or
// without --dry-run. The catalog is fetched to know the sizes, but nothing else is sent.
TEST_F(Events, MediaThatDoesNotFitIsRefusedBeforeAnythingIsSent) {
    TempDir dir;
    const fs::path square = picture(dir, "card.png", "640x640");
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    for (bool dryRun : {false, true}) {
        std::vector<std::string> words{"events", "card", "Winter Climb", square.string(), "--app", "1234567"};
        if (dryRun) words.push_back("--dry-run");
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2);
        EXPECT_EQ(result.err, "card.png is 640 \u00D7 640, and an event's card is 1920 \u00D7 1080 and 960 \u00D7 540.\n");
    }
    // A landscape picture is no details page; only the display's picture sizes are named for a picture.
    const fs::path wide = picture(dir, "wide.png", "1920x1080");
    // For a picture, the details refusal names only the display's picture size (1080 × 1920), not
    // its video range.
    auto details = Run{"events", "details", "Winter Climb", wide.string(), "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(details.exit, 2);
    EXPECT_EQ(details.err, "wide.png is 1920 \u00D7 1080, and an event's details page is 1080 \u00D7 1920.\n");
    for (const auto& request : service.requests()) EXPECT_EQ(request.path, sizes) << "only the catalog was asked for";

    // Not even opened: the extension says it's neither kind.
    FakeService untouched;
    // The extension alone decides, and in any letter case: ".GIF" is refused without opening the
    // file (which does not exist) and before even the catalog is asked for.
    auto gif = Run{"events", "card", "Winter Climb", "~/promo.GIF", "--app", "1234567"}.service(untouched).token("t").go();
    EXPECT_EQ(gif.exit, 2);
    EXPECT_EQ(gif.err, "~/promo.GIF is neither an image (PNG, JPEG) nor a video (.mov, .mp4, .m4v), which an event's card takes.\n");
    EXPECT_TRUE(untouched.requests().empty());
}

// Covers both commands that read a details page. The check must come before the tool opens or
// reads the file, so the runs neither time out nor send a request, not even for the catalog.
TEST_F(Events, AVideoThatIsNoRegularFileIsRefusedBeforeAnythingIsSent) {
    // A FIFO would hold the tool in its open, a link to a device would feed it without end.
    TempDir dir;
    const fs::path fifo = dir.path() / "climb.mp4";
    // Mode 0600 keeps the FIFO to the test's own user. ASSERT stops the test if the system cannot
    // make one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = dir.path() / "zero.mov";
    fs::create_symlink("/dev/zero", zero);
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    for (const fs::path& file : {fifo, zero}) {
        const std::vector<std::vector<std::string>> lines{
            {"events", "details", "Winter Climb", file.string(), "--app", "1234567"},
            {"events", "create", "Winter Climb", "--display-name", "W", "--details-page", file.string(), "--app", "1234567"},
        };
        for (const auto& words : lines) {
            auto result = Run(words).service(service).token("t").go();
            EXPECT_FALSE(result.timedOut) << words[1] << " " << file;
            // Exit 1, not the 2 of a bad argument, with a message naming the path as given.
            EXPECT_EQ(result.exit, 1) << words[1] << " " << file;
            EXPECT_EQ(result.err, file.string() + " isn't a regular file, so it isn't read.\n");
        }
    }
    EXPECT_TRUE(service.requests().empty()) << ::testing::PrintToString(methodsAndPaths(service));
}

// No token and no answers are registered. Every case must fail with exit 2 while parsing, and the
// service stays untouched.
TEST_F(Events, PosterFramesAreCheckedWhileParsing) {
    FakeService service;
    struct Case {
        const char* file;
        const char* frame;
        const char* refusal;
    } cases[] = {
        {"card.png", "00:00:05:00", "--frame is a video's."},
        {"clip.mov", "0:00:05:00", "--frame is HH:MM:SS:FF: 00:00:05:00."},
        {"clip.mov", "00:60:00:00", "--frame is HH:MM:SS:FF: 00:00:05:00."},
        {"clip.mov", "00:00:05", "--frame is HH:MM:SS:FF: 00:00:05:00."},
    };
    for (const auto& c : cases) {
        auto result = Run{"events", "card", "Winter Climb", c.file, "--frame", c.frame, "--app", "1234567"}.service(service).go();
        EXPECT_EQ(result.exit, 2) << c.frame;
        EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

// 960 × 540 fits only the small card, so the groups name EVENT_CARD_SMALL. The plan is still asked
// for, with dryRun=true and the md5, but its null upload means no bytes and no placement.
TEST_F(Events, DryRunHashesAndAsksButSendsNoBytes) {
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "960x540");
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    service.on("POST", "/v1/apps/1234567/events/Launch/media").json(200, R"({"assetId":"A9","locales":["en-US"],"upload":null})");
    // --language "," becomes an empty list that is sent as [], unlike leaving --language out,
    // which sends no locales key.
    auto people = Run{"events", "card", "Launch", card.string(), "--app", "1234567", "--dry-run", "--language", ","}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(people.exit, 0) << people.err;
    EXPECT_EQ(people.out, "Dry run: card.png would be Launch's card. Nothing sent.\n");
    const auto asked = service.requests("POST", "/v1/apps/1234567/events/Launch/media");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rawQuery, "dryRun=true");
    EXPECT_EQ(asked[0].json()["locales"], Json::array()) << "a lone comma is an empty list, not none";
    EXPECT_EQ(asked[0].json()["groups"], Json::parse(R"(["EVENT_CARD_SMALL"])"));
    EXPECT_EQ(asked[0].json()["file"]["md5"], morvu::test::md5sum(card));

    // With --json, the dry run prints the plan answer unchanged.
    auto json = Run{"events", "card", "Launch", card.string(), "--app", "1234567", "--dry-run", "--json"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"assetId":"A9","locales":["en-US"],"upload":null})"));
    EXPECT_EQ(service.requests("POST", uploaded).size(), 0u);
    EXPECT_EQ(service.requests("PUT", "/v1/apps/1234567/events/Launch/media").size(), 0u);
}

// A plan with an asset but an empty locales list means the asset is already where asked. The tool
// says so ({"unchanged":true} under --json) and sends no placement.
TEST_F(Events, AnAssetAlreadyInPlaceIsSaidSoAndNothingMoreIsSent) {
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "1920x1080");
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    service.on("POST", "/v1/apps/1234567/events/Sprints/media").json(200, R"({"assetId":"A1","locales":[]})");
    auto people = Run{"events", "card", "Sprints", card.string(), "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(people.exit, 0) << people.err;
    EXPECT_EQ(people.out, "\u2713 Sprints' card is card.png already.\n");
    auto json = Run{"events", "card", "Sprints", card.string(), "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"unchanged":true})"));
    EXPECT_EQ(service.requests("PUT", "/v1/apps/1234567/events/Sprints/media").size(), 0u);

    // Without an asset the plan says nothing to place.
    service.on("POST", "/v1/apps/1234567/events/Sprints/media").json(200, R"({"locales":["en-US"]})");
    // The second on() replaces the plan answer with one lacking assetId. Nothing can be placed, so
    // the run exits 1.
    auto vague = Run{"events", "card", "Sprints", card.string(), "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(vague.exit, 1);
    EXPECT_EQ(vague.err, "morvu planned card.png but didn't say its asset.\n");
}

// serve registers one full create. The two media plans are answered in turn through then(): first
// the card with parts to upload, then a details page with no upload. The placements are answered
// in turn too, so the last answer carries "step":"details".
TEST_F(Events, CreateSendsEachStepAndOnlyTheLastOneCarriesNext) {
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "1920x1080");
    const fs::path video = portraitVideo();
    const std::string made = "/v1/apps/1234567/events/6447000001";
    auto serve = [&](FakeService& service, UploadHost& host) {
        service.on("GET", sizes).json(200, catalog);
        service.on("POST", "/v1/apps/1234567/events").json(200, R"({"waits":false,"result":{"id":"6447000001"}})");
        service.on("PUT", made + "/localizations/en-US").json(200, R"({"waits":false,"step":"language"})");
        const Json cardPlan{{"assetId", "A1"}, {"upload", {{"assetId", "A1"}, {"parts", parts(host.plan(300))}}}, {"locales", Json::array({"en-US"})}};
        // The details page is at Apple already: no upload in its plan.
        service.on("POST", made + "/media").json(200, cardPlan.dump()).then().json(200, R"({"assetId":"V7","locales":["en-US"]})");
        service.on("POST", uploaded).json(200, "{}");
        service.on("PUT", made + "/media").json(200, R"({"waits":false,"step":"card"})").then().json(200, R"({"waits":false,"step":"details"})");
    };
    // 20:00 on 24 October 2026 in Stockholm is still summer time (UTC+2), giving 18:00Z. On the
    // 25th summer time has ended (UTC+1), so 20:00 gives 19:00Z; the create body below shows both.
    const std::vector<std::string> words{"events", "create", "Winter Climb", "--badge", "challenge", "--starts", "2026-10-24 20:00",
                                         "--ends", "2026-10-25 20:00", "--time-zone", "Europe/Stockholm", "--display-name",
                                         "Winter Climb", "--short-description", "Reach the summit first", "--card",
                                         card.string(), "--details-page", video.string(), "--app", "1234567"};
    {
        FakeService service;
        // The host is sized to the card alone, since the details plan gives no parts to upload.
        UploadHost host(service, fs::file_size(card));
        serve(service, host);
        auto result = Run(words).service(service).token("t").go();
        ASSERT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, "\u2713 Made Winter Climb, a draft.\n"
                              "\u2713 Set Winter Climb's name and short description in en-US.\n"
                              "\u2713 Winter Climb's card is card.png, in en-US.\n"
                              "Apple checks it: morvu events view 'Winter Climb' says when it's ready.\n"
                              "\u2713 Winter Climb's details page is portrait-30fps-sound.mov, in en-US.\n"
                              "Apple checks it: morvu events view 'Winter Climb' says when it's ready.\n"
                              "Next: morvu events view 'Winter Climb' --app 1234567, for what App Review still needs\n");
        EXPECT_EQ(service.requests("POST", "/v1/apps/1234567/events").at(0).body,
                  R"({"name":"Winter Climb","badge":"challenge","eventStart":"2026-10-24T18:00:00Z",)"
                  R"("eventEnd":"2026-10-25T19:00:00Z"})");
        EXPECT_EQ(service.requests("PUT", made + "/localizations/en-US").at(0).body,
                  R"({"name":"Winter Climb","shortDescription":"Reach the summit first"})");
        EXPECT_EQ(host.bytes(), morvu::test::readFile(card));
        EXPECT_EQ(service.requests("POST", uploaded).size(), 1u) << "only the card went to Apple";
        const auto order = methodsAndPaths(service);
        // The catalog is read once per media file (card and details page) before the event is
        // made. Then come the create, the language and the card's plan.
        const std::vector<std::string> expectedStart{"GET " + sizes, "GET " + sizes, "POST /v1/apps/1234567/events",
                                                     "PUT " + made + "/localizations/en-US", "POST " + made + "/media"};
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), expectedStart);
        EXPECT_EQ(order.back(), "PUT " + made + "/media");
    }
    {
        FakeService service;
        UploadHost host(service, fs::file_size(card));
        serve(service, host);
        std::vector<std::string> json = words;
        json.push_back("--json");
        auto result = Run(json).service(service).token("t").go();
        ASSERT_EQ(result.exit, 0) << result.err;
        // With --json, only the final placement's answer is printed. Earlier steps report on
        // standard error, and no "Next:" hint appears there.
        EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"waits":false,"step":"details"})"))
            << "standard output holds only the last step's answer";
        EXPECT_NE(result.err.find("\u2713 Made Winter Climb, a draft.\n"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("Next:"), std::string::npos) << result.err;
    }
}

// An empty result is enough when nothing follows the create. Once a language step follows, a
// missing ID ends the run with exit 1 after the "Made" line.
TEST_F(Events, CreateAloneAndItsFailures) {
    FakeService service;
    service.on("POST", "/v1/apps/1234567/events").json(200, R"({"waits":false,"result":{}})");
    auto alone = Run{"events", "create", "Winter Climb", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(alone.exit, 0) << alone.err;
    EXPECT_EQ(alone.out, "\u2713 Made Winter Climb, a draft.\n"
                         "Next: morvu events view 'Winter Climb' --app 1234567, for what App Review still needs\n");
    // With no other options, the create body holds only the name.
    EXPECT_EQ(service.requests().at(0).json(), Json::parse(R"({"name":"Winter Climb"})"));

    auto noId = Run{"events", "create", "Winter Climb", "--display-name", "W", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(noId.exit, 1);
    EXPECT_EQ(noId.out, "\u2713 Made Winter Climb, a draft.\n");
    EXPECT_EQ(noId.err, "morvu made Winter Climb but didn't say its ID: morvu events lists it.\n");

    // A service ID that would climb out of the event's path is refused, never followed.
    service.on("POST", "/v1/apps/1234567/events").json(200, R"({"waits":false,"result":{"id":".."}})");
    // The ".." ID is refused: every request seen is the create's POST, and no path is built from
    // the ID.
    auto climbing = Run{"events", "create", "Winter Climb", "--display-name", "W", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(climbing.exit, 1);
    for (const auto& request : service.requests()) EXPECT_EQ(request.method, "POST") << request.path;

    // Descriptions or media without --display-name are refused with exit 2. "missing.png" need not
    // exist, as the refusal comes before the file is looked at.
    for (auto extra : std::vector<std::vector<std::string>>{{"--short-description", "S"}, {"--card", "missing.png"}}) {
        std::vector<std::string> words{"events", "create", "X", "--app", "1234567"};
        words.insert(words.end(), extra.begin(), extra.end());
        auto refused = Run(words).service(service).token("t").go();
        EXPECT_EQ(refused.exit, 2);
        EXPECT_NE(refused.err.find(extra[0] == "--card" ? "Its --card and --details-page go to a language: give its --display-name."
                                                        : "A language needs its --display-name with its descriptions."),
                  std::string::npos)
            << refused.err;
    }
}

// A 1080 × 1920 picture fits the details page. The card's plan answers with an empty locales list,
// so the card counts as already placed: standard error says so, and the only placement is the
// details page's. Standard output stays a single JSON document.
TEST_F(Events, CreateWithACardAlreadyInPlaceStillAnswersWithOneDocument) {
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "1920x1080");
    const fs::path page = picture(dir, "page.png", "1080x1920");
    const std::string made = "/v1/apps/1234567/events/6447000001";
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    service.on("POST", "/v1/apps/1234567/events").json(200, R"({"waits":false,"result":{"id":"6447000001"}})");
    service.on("PUT", made + "/localizations/sv").json(200, R"({"waits":false})");
    service.on("POST", made + "/media").json(200, R"({"assetId":"A1","locales":[]})").then().json(200, R"({"assetId":"P1","locales":["sv"]})");
    service.on("PUT", made + "/media").json(200, R"({"waits":false,"step":"details"})");
    auto result = Run{"events", "create", "Winter Climb", "--display-name", "Vinterkl\u00e4ttring", "--language", "sv", "--card",
                      card.string(), "--details-page", page.string(), "--app", "1234567", "--json"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"waits":false,"step":"details"})"));
    EXPECT_EQ(result.err, "\u2713 Made Winter Climb, a draft.\n"
                          "\u2713 Set Winter Climb's name in sv: Vinterkl\u00e4ttring.\n"
                          "\u2713 Winter Climb's card is card.png already.\n");
    EXPECT_EQ(service.requests("PUT", made + "/media").at(0).json()["groups"], Json::parse(R"(["EVENT_DETAILS"])"));
}

// The dry run still fetches the catalog and checks the card. Only the create is then asked about,
// with dryRun=true, and its "waits":true answer becomes the approval sentence.
TEST_F(Events, CreateDryRunExaminesTheMediaAndAsksOnlyAboutTheEvent) {
    TempDir dir;
    const fs::path card = picture(dir, "card.png", "1920x1080");
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    service.on("POST", "/v1/apps/1234567/events").json(200, R"({"waits":true})");
    auto result = Run{"events", "create", "Winter Climb", "--display-name", "W", "--card", card.string(), "--app", "1234567",
                      "--dry-run"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    const auto order = methodsAndPaths(service);
    EXPECT_EQ(order, (std::vector<std::string>{"GET " + sizes, "POST /v1/apps/1234567/events?dryRun=true"}));
}

// An unfit card is refused with exit 2 before the event is made, dry run or not, so no create POST
// ever reaches the service.
TEST_F(Events, CreateRefusesAFileThatDoesNotFitBeforeMakingTheEvent) {
    TempDir dir;
    const fs::path square = picture(dir, "card.png", "640x640");
    FakeService service;
    service.on("GET", sizes).json(200, catalog);
    for (bool dryRun : {false, true}) {
        std::vector<std::string> words{"events", "create", "Winter Climb", "--display-name", "W", "--card", square.string(),
                                       "--app", "1234567"};
        if (dryRun) words.push_back("--dry-run");
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2);
    }
    EXPECT_EQ(service.requests("POST", "/v1/apps/1234567/events").size(), 0u);
}

} // namespace EventsMediaTests
