/*
 * Tests Prepare::rest, the second half of a release prepare run, against a fake service. It pushes
 * the repo's listing texts, content rights and review information, then the asset sets, then each
 * language's What to Test text to one TestFlight build. It ends with an "already has" line when
 * the whole run recorded no step, followed by a Next line naming the follow-up commands. The
 * PrepareRest fixture builds a Settled iOS 1.2 run from listingJson, captures standard error and
 * standard output while rest runs, and lists every request the service received.
 * Prepare::testBuild and Prepare::nextLine are also tested directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Release/PrepareRest.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Pipes.h"

namespace morvu::PrepareRestTests {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Notes = std::map<std::string, std::string>;

// The run's human lines go to standard output unless json() is true, in which case output is left
// for the JSON steps report.
struct FakeOutput : Output {
    bool asJson = false;
    bool json() const override { return asJson; }
};

constexpr std::int64_t appId = 1234567;
constexpr const char* buildsPath = "/v1/apps/1234567/testflight/builds";
constexpr const char* refusedApp = R"({"error":"app_not_granted"})";
constexpr const char* refusedAppText = "This sign-in doesn't cover that app. Run morvu login again and include it.";

std::string whatToTest(const std::string& buildId) { return std::string(buildsPath) + "/" + buildId + "/what-to-test"; }

// This is one TestFlight build record as the builds endpoint returns it, with no groups and iOS
// unless a platform is given.
Json managed(const std::string& id, const std::string& version, const std::string& number,
             const std::string& platform = "ios") {
    return Json{{"buildId", id},
                {"platform", platform},
                {"version", version},
                {"number", number},
                {"uploadedAt", "2026-11-01T10:00:00Z"},
                {"expiresAt", "2027-01-30T10:00:00Z"},
                {"state", "testing"},
                {"groupIds", Json::array()}};
}

// The app's TestFlight builds: 1.2 (44) and 1.2 (45) on iOS, 1.3 (45) on iOS, 1.2 (45) on macOS.
Json buildList() {
    return Json{{"builds", Json::array({managed("B44", "1.2", "44"), managed("B45", "1.2", "45"),
                                        managed("C45", "1.3", "45"), managed("M45", "1.2", "45", "macos")})},
                {"groups", Json::array()}};
}

// iOS 1.2 being prepared, as App Store Connect lists it, with its own build 44.
const char* listingJson = R"({"primaryLocale":"en-US","versions":[
  {"versionId":"v2","platform":"ios","version":"1.2","state":"prepareforsubmission","editable":true,"textEditable":true,
   "build":{"buildId":"OWN","number":"44"},
   "texts":[{"locale":"en-US","description":"Old"}]}],
 "infos":[{"texts":[{"locale":"en-US","name":"Koala"}]}],
 "contentRights":"doesnotusethirdpartycontent"})";

// Every field named, so that none is forgotten silently; the tests fill in what they need.
Prepare::Settled settledFor(Client client) {
    // The client comes first and appId is 0; each remaining brace pair value-initialises its
    // member, which leaves it empty.
    return Prepare::Settled{std::move(client), 0, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
}

// The listing in morvu layout carries only the given What to Test notes and no texts, so unless a
// test adds more, What to Test is the only thing that can be sent.
RepoListing notes(Notes testNotes) {
    RepoListing repo(MetadataLayout::morvu);
    repo.testNotes = std::move(testNotes);
    return repo;
}

class PrepareRest : public ::testing::Test {
protected:
    // The record is the listing's only version, whose own build is OWN numbered 44, so a run with
    // no attached build targets OWN and its lines say "build 44".
    Prepare::Settled settled(std::optional<RepoListing> repo = std::nullopt) const {
        Prepare::Settled run = settledFor(Client{std::string("t"), service.url()});
        run.appId = appId;
        run.version = "1.2";
        run.platform = "ios";
        run.label = "iOS 1.2";
        run.listing = Client::decode<StoreListing>(listingJson);
        run.record = run.listing.versions.at(0);
        run.repo = std::move(repo);
        run.root = dir.path();
        return run;
    }

    struct Ran {
        std::string said; // the lines for people, wherever they went
        std::string out;  // standard output
    };
    // Runs the second half; a failure passes through after the output is collected.
    Ran run(const Prepare::Settled& run, Steps& steps) {
        Ran ran;
        std::optional<CLIError> failure;
        // Flushing before the capture starts keeps earlier buffered output out of it, and flushing
        // again afterwards makes sure everything written gets in.
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        ran.said = test::consoleError([&] {
            try {
                Prepare::rest(run, steps);
            } catch (const CLIError& error) {
                // The error is held rather than thrown at once, so GetCapturedStdout is still
                // called and the capture of standard output always ends.
                failure = error;
            }
        });
        std::fflush(stdout);
        ran.out = testing::internal::GetCapturedStdout();
        // With human output the lines are written to standard output, so what was said is what was
        // captured there.
        if (!output.asJson) ran.said = ran.out;
        if (failure) throw *failure;
        return ran;
    }

    // "METHOD path[?query]" of every request, in order.
    Lines asked() const {
        Lines out;
        for (const auto& request : service.requests())
            out.push_back(request.method + " " + request.path + (request.rawQuery.empty() ? "" : "?" + request.rawQuery));
        return out;
    }

    test::FakeService service;
    test::TempDir dir;
    // The demo password variable is cleared for each test, so its value in the environment doesn't
    // reach the review step.
    test::ScopedEnv password{"MORVU_REVIEW_DEMO_PASSWORD", std::nullopt};
    FakeOutput output;
};

const std::string nextLine = "Next: morvu release check 1.2, then morvu submit 1.2\n";

// No build is attached, so the texts go to the version's own build and the builds list is never
// read.
TEST_F(PrepareRest, SendsEveryLanguageInCodeOrderToTheVersionsBuild) {
    service.on("PUT", whatToTest("OWN")).json(200, "{}");
    Steps steps(output, false);
    auto ran = run(settled(notes({{"fr-FR", ""}, {"en-US", "Try the new map."}, {"de-DE", "Karte testen."},
                                  {"en-GB", "Try the map."}, {"en-au", "G'day."}})),
                   steps);

    EXPECT_EQ(asked(), (Lines{"PUT " + whatToTest("OWN"), "PUT " + whatToTest("OWN"), "PUT " + whatToTest("OWN"),
                              "PUT " + whatToTest("OWN"), "PUT " + whatToTest("OWN")}))
        << "the version's own build, and no read of the builds";
    Json bodies = Json::array();
    for (const auto& request : service.requests()) bodies.push_back(request.json());
    // The locales are sent in byte order, so uppercase "GB" and "US" come before "au"; an empty
    // note is still sent, as "".
    EXPECT_EQ(bodies, Json::parse(R"([{"locale":"de-DE","text":"Karte testen."},{"locale":"en-GB","text":"Try the map."},
                                      {"locale":"en-US","text":"Try the new map."},{"locale":"en-au","text":"G'day."},
                                      {"locale":"fr-FR","text":""}])"))
        << "upper case before lower case; an empty text is sent as an empty string";
    EXPECT_EQ(ran.said, "\u2713 Set build 44's What to Test in de-DE.\n"
                        "\u2713 Set build 44's What to Test in en-GB.\n"
                        "\u2713 Set build 44's What to Test in en-US.\n"
                        "\u2713 Set build 44's What to Test in en-au.\n"
                        "\u2713 Set build 44's What to Test in fr-FR.\n" +
                            nextLine);
    ASSERT_EQ(steps.report.size(), 5u);
    // A step's text is the said line lower-cased at the start, without the tick or the final
    // period.
    EXPECT_EQ(steps.report[0], (Steps::Step{"set build 44's What to Test in de-DE", "applied", std::nullopt}));
}

TEST_F(PrepareRest, TheBuildIsTheAttachedOneFoundByVersionAndNameOrElseTheVersionsOwn) {
    struct Case {
        const char* name;
        std::optional<std::string> attached;
        bool fetched;   // the build step read the builds already
        Json ownBuild;  // the version's build; null for none
        std::string platform;
        std::optional<Prepare::TestBuild> chosen;
        std::size_t reads; // of the builds list, now
    };
    const Json own = Json{{"buildId", "OWN"}, {"number", "44"}};
    // An attached name is looked up among the builds of version 1.2 on the run's platform. B45 is
    // chosen on iOS because C45 is version 1.3, and M45 is chosen on macOS. Builds the build step
    // already read are reused with no request; otherwise the list is read once. With nothing
    // attached, the version's own build is used only when it has both an id and a number.
    const std::vector<Case> cases{
        {"attached, found in the builds the build step read", "45", true, own, "ios",
         Prepare::TestBuild{"B45", "45"}, 0},
        {"attached, the builds read now", "45", false, own, "ios", Prepare::TestBuild{"B45", "45"}, 1},
        {"attached, on the platform of the run", "45", true, own, "macos", Prepare::TestBuild{"M45", "45"}, 0},
        {"attached, but no build of the version has that name", "46", false, own, "ios", std::nullopt, 1},
        {"nothing attached: the version's own build, nothing read", std::nullopt, false, own, "ios",
         Prepare::TestBuild{"OWN", "44"}, 0},
        {"nothing attached, and the version has no build", std::nullopt, false, nullptr, "ios", std::nullopt, 0},
        {"nothing attached, and the version's build has no number", std::nullopt, false, Json{{"buildId", "OWN"}},
         "ios", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeService fresh;
        fresh.on("GET", buildsPath).json(200, buildList().dump());
        auto run = settled();
        run.client = Client{std::string("t"), fresh.url()};
        run.platform = c.platform;
        run.attachedBuild = c.attached;
        if (c.fetched) run.fetchedBuilds = Client::decode<TestFlightBuilds>(buildList().dump());
        run.record.build = c.ownBuild.is_null() ? std::nullopt
                                                : std::optional(Client::decode<StoreVersionBuild>(c.ownBuild.dump()));
        EXPECT_EQ(Prepare::testBuild(run), c.chosen);
        EXPECT_EQ(fresh.requests().size(), c.reads);
    }
}

TEST_F(PrepareRest, SeveralBuildsByTheAttachedNameLeaveWhatToTestOut) {
    Json list = buildList();
    // Added as version "1.2.0", the extra build counts as a second 1.2 build named 45, which C45
    // at 1.3 did not. With two matches the choice is ambiguous, so What to Test is left out.
    list["builds"].push_back(managed("B45-again", "1.2.0", "45"));
    auto run = settled(notes({{"en-US", "Map."}}));
    run.attachedBuild = "45";
    run.fetchedBuilds = Client::decode<TestFlightBuilds>(list.dump());
    Steps steps(output, false);
    auto ran = this->run(run, steps);
    EXPECT_EQ(asked(), Lines{}) << "left out without a request";
    EXPECT_EQ(ran.said, "\u2713 iOS 1.2 already has what the repo says.\n" + nextLine) << "and without a line";
    EXPECT_EQ(steps.report, std::vector<Steps::Step>{});
}

TEST_F(PrepareRest, TheAttachedBuildsNameIsWhatTheLinesShow) {
    service.on("GET", buildsPath).json(200, buildList().dump());
    service.on("PUT", whatToTest("B45")).json(200, "{}");
    auto run = settled(notes({{"de-DE", "Karte."}, {"en-US", "Map."}}));
    run.attachedBuild = "45";
    Steps steps(output, false);
    auto ran = this->run(run, steps);
    // The list is read before any PUT, and one read serves both languages, which both go to B45;
    // the lines show the attached name 45.
    EXPECT_EQ(asked(), (Lines{std::string("GET ") + buildsPath, "PUT " + whatToTest("B45"), "PUT " + whatToTest("B45")}))
        << "the list is read once for all languages";
    EXPECT_EQ(ran.said, "\u2713 Set build 45's What to Test in de-DE.\n"
                        "\u2713 Set build 45's What to Test in en-US.\n" +
                            nextLine);
}

TEST_F(PrepareRest, ABuildIdIsSentAsOnePathSegment) {
    service.onPrefix("PUT", buildsPath).json(200, "{}");
    auto run = settled(notes({{"en-US", "Map."}}));
    run.record.build = Client::decode<StoreVersionBuild>(R"({"buildId":"a/../b?c","number":"44"})");
    Steps steps(output, false);
    this->run(run, steps);
    // The build id goes into the path as a single percent-encoded segment, with "/" as %2F and "?"
    // as %3F.
    EXPECT_EQ(asked(), Lines{"PUT " + std::string(buildsPath) + "/a%2F..%2Fb%3Fc/what-to-test"});
}

TEST_F(PrepareRest, ARefusalOfTheSignInSkipsWhatIsLeftOfWhatToTestAndTheRunGoesOn) {
    struct Case {
        const char* name;
        bool refuseRead;
        Lines asked;
        std::string said;
        std::vector<Steps::Step> report;
    };
    const std::string put = "PUT " + whatToTest("B45");
    // With languages sent de-DE, en-US, fr-FR, the queued answers 200, 403, 200 refuse en-US, so
    // fr-FR is never sent. A refusal of the builds read itself skips every language. Either way a
    // single "What to Test" step is recorded as skipped, a dotted line explains why, and the Next
    // line still follows.
    const std::vector<Case> cases{
        {"the second of three languages refused", false, {std::string("GET ") + buildsPath, put, put},
         "\u2713 Set build 45's What to Test in de-DE.\n\u00B7 What to Test: " + std::string(refusedAppText) + "\n" +
             nextLine,
         {{"set build 45's What to Test in de-DE", "applied", std::nullopt}, {"What to Test", "skipped", std::nullopt}}},
        {"the read of the builds refused", true, {std::string("GET ") + buildsPath},
         "\u00B7 What to Test: " + std::string(refusedAppText) + "\n" + nextLine,
         {{"What to Test", "skipped", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeService fresh;
        if (c.refuseRead)
            fresh.on("GET", buildsPath).json(403, refusedApp);
        else
            fresh.on("GET", buildsPath).json(200, buildList().dump());
        // then() queues the answers, so successive PUTs to this path get 200, then 403, then 200.
        fresh.on("PUT", whatToTest("B45")).json(200, "{}").then().json(403, refusedApp).then().json(200, "{}");
        auto run = settled(notes({{"fr-FR", "Carte."}, {"de-DE", "Karte."}, {"en-US", "Map."}}));
        run.client = Client{std::string("t"), fresh.url()};
        run.attachedBuild = "45";
        Steps steps(output, false);
        Ran ran;
        ASSERT_NO_THROW(ran = this->run(run, steps));
        Lines seen;
        for (const auto& request : fresh.requests()) seen.push_back(request.method + " " + request.path);
        EXPECT_EQ(seen, c.asked) << "the languages after the refusal are not sent";
        EXPECT_EQ(ran.said, c.said) << "a skipped step is recorded, so the run has no \"already has\" line";
        EXPECT_EQ(steps.report, c.report);
    }
}

TEST_F(PrepareRest, OtherFailuresEndTheRunWithoutTheFinish) {
    struct Case {
        const char* name;
        bool listing; // the texts push is refused; else the second What to Test request fails
        int status;
        const char* answer;
        CLIError::Kind kind;
        Lines asked;
    };
    const std::string texts = "PUT /v1/apps/1234567/versions/v2/texts", put = "PUT " + whatToTest("OWN");
    // A 404 on the second What to Test PUT ends the run with notFound. A 403 on the texts PUT ends
    // it with notAllowed before any What to Test request, because the skip-on-refusal rule covers
    // only What to Test. Neither failed run prints a Next or "already has" line.
    const std::vector<Case> cases{
        {"a What to Test request the service can't find", false, 404, R"({"error":"not_found"})",
         CLIError::Kind::notFound, {put, put}},
        {"a refusal of the sign-in while sending the texts is no What to Test refusal", true, 403, refusedApp,
         CLIError::Kind::notAllowed, {texts}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeService fresh;
        fresh.on("PUT", "/v1/apps/1234567/versions/v2/texts").json(c.listing ? c.status : 200, c.listing ? c.answer : "{}");
        fresh.on("PUT", whatToTest("OWN")).json(200, "{}").then().json(c.status, c.answer);
        auto repo = notes({{"de-DE", "Karte."}, {"en-US", "Map."}, {"fr-FR", "Carte."}});
        if (c.listing) {
            // This text differs from the listing's "Old" description, so the texts PUT is sent.
            LocaleText text("en-US");
            text[ListingField::description] = "New";
            repo.texts.emplace("en-US", text);
        }
        auto run = settled(repo);
        run.client = Client{std::string("t"), fresh.url()};
        Steps steps(output, false);
        std::optional<CLIError> failure;
        testing::internal::CaptureStdout();
        try {
            Prepare::rest(run, steps);
        } catch (const CLIError& error) {
            failure = error;
        }
        std::fflush(stdout);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), c.kind);
        Lines seen;
        for (const auto& request : fresh.requests()) seen.push_back(request.method + " " + request.path);
        EXPECT_EQ(seen, c.asked);
        EXPECT_EQ(out.find("Next:"), std::string::npos) << out;
        EXPECT_EQ(out.find("already has"), std::string::npos) << out;
    }
}

TEST_F(PrepareRest, ADryRunAsksTheServiceForEachLanguageAndSuggestsNothing) {
    // A dry run adds dryRun=true to each request. An answer with "waits":true adds "after your
    // approval" to that language's line. The steps are recorded as "dryrun" and no Next line is
    // printed.
    service.on("PUT", whatToTest("OWN")).json(200, R"({"waits":true})").then().json(200, "{}");
    Steps steps(output, true);
    auto ran = run(settled(notes({{"en-US", "Map."}, {"de-DE", "Karte."}})), steps);
    EXPECT_EQ(asked(), (Lines{"PUT " + whatToTest("OWN") + "?dryRun=true", "PUT " + whatToTest("OWN") + "?dryRun=true"}));
    EXPECT_EQ(ran.said, "Dry run: would set build 44's What to Test in de-DE, after your approval.\n"
                        "Dry run: would set build 44's What to Test in en-US.\n");
    EXPECT_EQ(steps.report, (std::vector<Steps::Step>{{"set build 44's What to Test in de-DE", "dryrun", std::nullopt},
                                                      {"set build 44's What to Test in en-US", "dryrun", std::nullopt}}));
}

TEST_F(PrepareRest, JsonOutputKeepsStandardOutputForTheReport) {
    // With JSON output, the human lines go to standard error and standard output holds only the
    // steps document, with no Next line on either stream.
    output.asJson = true;
    {
        SCOPED_TRACE("steps recorded");
        service.on("PUT", whatToTest("OWN")).json(200, "{}");
        Steps steps(output, false);
        auto ran = run(settled(notes({{"en-US", "Map."}})), steps);
        EXPECT_EQ(ran.said, "\u2713 Set build 44's What to Test in en-US.\n") << "no Next line, on either side";
        EXPECT_EQ(ran.out, "{\n  \"steps\": [\n    {\n      \"state\": \"applied\",\n"
                           "      \"step\": \"set build 44's What to Test in en-US\"\n    }\n  ]\n}\n");
    }
    {
        SCOPED_TRACE("nothing recorded");
        Steps steps(output, false);
        auto ran = run(settled(), steps);
        EXPECT_EQ(ran.said, "\u2713 iOS 1.2 already has what the repo says.\n");
        // A run that records nothing still prints an empty steps array.
        EXPECT_EQ(ran.out, "{\n  \"steps\": []\n}\n");
    }
}

TEST_F(PrepareRest, AlreadyHasIsSaidOnlyWhenTheWholeRunRecordedNothing) {
    struct Case {
        const char* name;
        std::optional<RepoListing> repo;
        std::vector<Steps::Step> before; // recorded by the earlier steps of the run
        std::string said;
    };
    // A step recorded earlier in the run, such as attaching a build, is enough to drop the
    // "already has" line. The test checks that rest only adds to the report and leaves earlier
    // entries as they are.
    const std::vector<Case> cases{
        {"no listing and nothing before", std::nullopt, {}, "\u2713 iOS 1.2 already has what the repo says.\n" + nextLine},
        {"a listing with nothing to send", notes({}), {}, "\u2713 iOS 1.2 already has what the repo says.\n" + nextLine},
        {"the build step attached a build", std::nullopt,
         {{"attach build 45 to iOS 1.2", "applied", std::nullopt}}, nextLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Steps steps(output, false);
        steps.report = c.before;
        EXPECT_EQ(run(settled(c.repo), steps).said, c.said);
        EXPECT_EQ(steps.report, c.before);
    }
    EXPECT_EQ(asked(), Lines{}) << "a listing without What to Test sends nothing";
}

// The repo's texts, content rights and review details all differ from the listing, so each is
// sent. The requests then follow the fixed order of texts, content rights, review, asset upload,
// commit and What to Test, one recorded step each.
TEST_F(PrepareRest, TheListingGoesFirstThenTheAssetsThenWhatToTest) {
    const std::string version = "/v1/apps/1234567/versions/v2";
    service.on("PUT", version + "/texts").json(200, "{}");
    service.on("PUT", "/v1/apps/1234567/content-rights").json(200, "{}");
    service.on("PUT", version + "/review").json(200, "{}");
    service.on("POST", version + "/assets")
        .json(200, R"({"languages":[{"locale":"en-US","displays":[
                        {"kind":"screenshots","group":"IPHONE_69","assets":["A"],"added":1}]}],"uploads":[]})");
    service.on("POST", version + "/assets/commit").json(200, "{}");
    service.on("PUT", whatToTest("OWN")).json(200, "{}");

    auto repo = notes({{"en-US", "Map."}});
    LocaleText text("en-US");
    text[ListingField::description] = "New";
    repo.texts.emplace("en-US", text);
    // "used" differs from the listing's doesnotusethirdpartycontent, so the content rights answer
    // is sent.
    repo.contentRights = ContentRights::used;
    repo.review = ReviewInfo{};
    repo.review->contactFirstName = "Ada";
    auto run = settled(repo);
    AssetSet set;
    set.kind = AssetKind::screenshots;
    set.locale = "en-US";
    set.display.group = "IPHONE_69";
    set.display.name = "iPhone 6.9";
    const fs::path shot = dir.write("metadata/screenshots/en-US/iPhone 6.9/1.png", "png");
    AssetFile file;
    file.name = "1.png";
    file.size = 3;
    file.url = shot;
    file.md5 = "0123";
    set.files = {file};
    run.assetSets = {set};

    Steps steps(output, false);
    this->run(run, steps);
    EXPECT_EQ(asked(), (Lines{"PUT " + version + "/texts", "PUT /v1/apps/1234567/content-rights", "PUT " + version + "/review",
                              "POST " + version + "/assets", "POST " + version + "/assets/commit",
                              "PUT " + whatToTest("OWN")}));
    Lines recorded;
    for (const auto& step : steps.report) recorded.push_back(step.step);
    EXPECT_EQ(recorded, (Lines{"set the text in en-US", "answer Content Rights", "set what App Review is told",
                               "set en-US's screenshots", "set build 44's What to Test in en-US"}));
}

TEST_F(PrepareRest, WithoutAListingOnlyTheAssetsAreSent) {
    const std::string version = "/v1/apps/1234567/versions/v2";
    // Because the answer marks the display unchanged, no commit request follows.
    service.on("POST", version + "/assets")
        .json(200, R"({"languages":[{"locale":"en-US","displays":[
                        {"kind":"screenshots","group":"IPHONE_69","assets":["A"],"unchanged":true}]}],"uploads":[]})");
    auto run = settled();
    AssetSet set;
    set.kind = AssetKind::screenshots;
    set.locale = "en-US";
    set.display.group = "IPHONE_69";
    set.display.name = "iPhone 6.9";
    AssetFile file;
    file.name = "1.png";
    file.size = 3;
    file.url = dir.write("1.png", "png");
    file.md5 = "0123";
    set.files = {file};
    run.assetSets = {set};
    Steps steps(output, false);
    auto ran = this->run(run, steps);
    // Without a repo listing, neither texts nor What to Test are sent; only the assets are.
    EXPECT_EQ(asked(), Lines{"POST " + version + "/assets"});
    EXPECT_EQ(ran.said, "\u00B7 en-US's screenshots: unchanged.\n" + nextLine)
        << "an unchanged step is recorded, so the run has no \"already has\" line";
}

TEST_F(PrepareRest, AnEqualContentRightsAnswerSendsAndSaysNothing) {
    auto repo = notes({});
    // The repo's answer matches the one in listingJson, so no request is made and no step is
    // recorded.
    repo.contentRights = ContentRights::notUsed; // App Store Connect's answer too
    Steps steps(output, false);
    auto ran = run(settled(repo), steps);
    EXPECT_EQ(asked(), Lines{});
    EXPECT_EQ(ran.said, "\u2713 iOS 1.2 already has what the repo says.\n" + nextLine);
}

TEST(PrepareRestNext, RepeatsThePlatformAndTheAppAsShellWords) {
    struct Case {
        const char* name;
        std::string version, platform;
        std::optional<std::string> app;
        std::string line;
    };
    // The platform flag is added only for a platform other than ios, and the app flag only when an
    // app was typed. Any value that isn't a plain word is single-quoted, with each quote inside
    // written as '\'' so the shell rejoins it.
    const std::vector<Case> cases{
        {"iOS without --app", "1.2", "ios", std::nullopt, "Next: morvu release check 1.2, then morvu submit 1.2"},
        {"macOS with --app", "1.2", "macos", "Weather",
         "Next: morvu release check 1.2 --platform macos --app Weather, then morvu submit 1.2 --platform macos --app "
         "Weather"},
        {"an --app text that needs quoting", "2.0", "visionos", "Ada's Maps",
         "Next: morvu release check 2.0 --platform visionos --app 'Ada'\\''s Maps', then morvu submit 2.0 --platform "
         "visionos --app 'Ada'\\''s Maps'"},
        {"a version text that is no plain word", "1.2;rm -rf ~", "ios", std::nullopt,
         "Next: morvu release check '1.2;rm -rf ~', then morvu submit '1.2;rm -rf ~'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The service URL is never contacted, since nextLine only builds text.
        Prepare::Settled run = settledFor(Client{std::string("t"), "http://127.0.0.1:9"});
        run.version = c.version;
        run.platform = c.platform;
        run.appText = c.app;
        EXPECT_EQ(Prepare::nextLine(run), c.line);
    }
}

TEST_F(PrepareRest, TheNextLineNamesThePlatformAndTheAppAsTyped) {
    auto run = settled();
    run.platform = "macos";
    run.label = "macOS 1.2";
    run.appText = "Weather";
    Steps steps(output, false);
    // A macOS run names both the label and the flags, so the repeated commands stay on the same
    // platform and app as the run.
    EXPECT_EQ(this->run(run, steps).said,
              "\u2713 macOS 1.2 already has what the repo says.\n"
              "Next: morvu release check 1.2 --platform macos --app Weather, then morvu submit 1.2 --platform macos "
              "--app Weather\n");
}

} // namespace
} // namespace morvu::PrepareRestTests
