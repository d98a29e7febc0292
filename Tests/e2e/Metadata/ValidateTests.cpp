/*
 * End-to-end tests of metadata validate, each writing a listing into a temporary repo and
 * comparing the command's exit code, standard output and standard error exactly. Listings come in
 * two forms: the morvu layout, with one JSON object per language under metadata/listing, and the
 * fastlane layout, with one text file per field. Text, JSON and CSV output are each pinned.
 * Screenshot and header checks run only with --app and a token. FakeService answers the catalog
 * request, and its request log shows when the catalog was asked for and when it was not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace MetadataValidateTests {

namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::TempDir;

using MetadataValidate = morvu::test::ToolTest;

// Appends text to itself times times, and gives an empty string for zero or below; used to build
// strings of exact character and byte counts.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// "ü" is one character and two bytes; "e" with a combining acute accent is one character and three.
const std::string overLongKeywords = repeated("\u00fc", 51);   // 51 characters, 102 bytes
// 50 two-byte characters are exactly the 100-byte keyword limit, so de-DE's keywords draw no
// finding while en-US's 51 do.
const std::string fullKeywords = repeated("\u00fc", 50);       // 100 bytes: at the limit
// Each letter-and-accent pair is one character of three bytes. de-DE's subtitle is expected to
// pass, so the subtitle is measured by its 30 characters, not its 90 bytes.
const std::string fullSubtitle = repeated("e\u0301", 30);      // 30 characters, 90 bytes

// A listing with one over-long keywords field, placeholder text and a support URL that isn't one
// in en-US, and a de-DE at its limits that lacks fields en-US has.
void writeFaultyListing(const TempDir& repo, const std::string& layout) {
    // The fastlane form puts each field in its own file with a trailing newline; the expected
    // message says 102 bytes, so that newline must not be counted.
    if (layout == "fastlane") {
        repo.write("fastlane/metadata/en-US/name.txt", "Quillon\n");
        repo.write("fastlane/metadata/en-US/description.txt", "Lorem ipsum dolor.\n");
        repo.write("fastlane/metadata/en-US/keywords.txt", overLongKeywords + "\n");
        repo.write("fastlane/metadata/en-US/support_url.txt", "quillon.example/help\n");
        repo.write("fastlane/metadata/en-US/privacy_url.txt", "https://quillon.example/privacy\n");
        repo.write("fastlane/metadata/de-DE/name.txt", "Quillon\n");
        repo.write("fastlane/metadata/de-DE/subtitle.txt", fullSubtitle + "\n");
        repo.write("fastlane/metadata/de-DE/keywords.txt", fullKeywords + "\n");
        return;
    }
    // The morvu form holds the same fields under camel-case keys in one JSON object per language,
    // so both layouts must yield identical findings.
    repo.write("metadata/listing/en-US.json", Json{{"name", "Quillon"},
                                                   {"description", "Lorem ipsum dolor."},
                                                   {"keywords", overLongKeywords},
                                                   {"supportUrl", "quillon.example/help"},
                                                   {"privacyPolicyUrl", "https://quillon.example/privacy"}}
                                                  .dump());
    // de-DE has no description or URLs, and the expected output has no de-DE line, so a missing
    // field is not a finding.
    repo.write("metadata/listing/de-DE.json",
               Json{{"name", "Quillon"}, {"subtitle", fullSubtitle}, {"keywords", fullKeywords}}.dump());
}

// Messages shared by the text, JSON and CSV checks; CSV quotes them only where they hold a comma
// or a quote.
const std::string keywordsLine = "en-US: keywords are 102 bytes, 100 at most.";
const std::string urlLine = "en-US: support URL isn't a web address: quillon.example/help";
const std::string placeholderLine = "en-US: description has \"Lorem ipsum\", which reads as placeholder text.";

TEST_F(MetadataValidate, ReportsLimitsAddressesAndPlaceholdersInEachForm) {
    // Both layouts run through the same expectations; SCOPED_TRACE tags any failure with the
    // layout that produced it.
    for (const std::string layout : {"morvu", "fastlane"}) {
        SCOPED_TRACE(layout);
        TempDir repo;
        writeFaultyListing(repo, layout);

        auto text = Run{"metadata", "validate"}.cwd(repo.path()).go();
        EXPECT_EQ(text.exit, 1);
        // Errors print with ✗ and warnings with !, one per line; the two errors make the exit 1,
        // and standard error counts only them, not the warning.
        EXPECT_EQ(text.out, "\u2717 " + keywordsLine + "\n\u2717 " + urlLine + "\n! " + placeholderLine + "\n");
        EXPECT_EQ(text.err, "2 errors to fix.\n");

        auto json = Run{"metadata", "validate", "--json"}.cwd(repo.path()).go();
        EXPECT_EQ(json.exit, 1);
        // Both sides are parsed before comparing, so spacing and key order don't matter;
        // Json(line).dump() makes each message a JSON string, escaping the quotes in the
        // placeholder line.
        EXPECT_EQ(Json::parse(json.out),
                  Json::parse(R"({"findings":[
                    {"level":"error","rule":"limit","locale":"en-US","message":)" + Json(keywordsLine).dump() + R"(},
                    {"level":"error","rule":"url","locale":"en-US","message":)" + Json(urlLine).dump() + R"(},
                    {"level":"warning","rule":"placeholder","locale":"en-US","message":)" +
                              Json(placeholderLine).dump() + "}]}"))
            << "no next commands on a failing report";
        EXPECT_EQ(json.err, "2 errors to fix.\n");

        auto csv = Run{"metadata", "validate", "--output", "csv"}.cwd(repo.path()).go();
        EXPECT_EQ(csv.exit, 1);
        // The keywords line has a comma and is quoted, the placeholder line has a comma and
        // quotes, which are doubled inside, and the URL line has neither, so it stays bare.
        EXPECT_EQ(csv.out, "Level,Rule,Language,Message\n"
                           "error,limit,en-US,\"" + keywordsLine + "\"\n"
                           "error,url,en-US," + urlLine + "\n"
                           "warning,placeholder,en-US,\"en-US: description has \"\"Lorem ipsum\"\", which reads as "
                           "placeholder text.\"\n");
        EXPECT_EQ(csv.err, "2 errors to fix.\n");
    }
}

TEST_F(MetadataValidate, WarningsPassUnlessStrict) {
    TempDir repo;
    // A .git entry at the repo's top while the runs start two folders down in App/Sources; the
    // listing in metadata/ is still expected to be found from there.
    repo.write(".git/HEAD", "ref: refs/heads/main\n");
    repo.write("metadata/listing/en-US.json",
               R"({"name":"Quillon","description":"Lorem ipsum dolor.","keywords":"notes","supportUrl":"https://q.example"})");
    fs::create_directories(repo.path() / "App/Sources");
    const auto inside = repo.path() / "App/Sources";

    auto text = Run{"metadata", "validate"}.cwd(inside).go();
    EXPECT_EQ(text.exit, 0) << text.err;
    // A warning alone doesn't fail the run: exit 0, and the ready line carries the warning count.
    EXPECT_EQ(text.out, "! " + placeholderLine + "\n\u2713 The repo's listing is ready, with 1 warning.\n");

    auto csv = Run{"metadata", "validate", "--output", "csv"}.cwd(inside).go();
    EXPECT_EQ(csv.exit, 0);
    EXPECT_EQ(csv.out, "Level,Rule,Language,Message\nwarning,placeholder,en-US,\"en-US: description has \"\"Lorem "
                       "ipsum\"\", which reads as placeholder text.\"\n");
    // In CSV form the ready line goes to standard error, so standard output holds only the table.
    EXPECT_EQ(csv.err, "\u2713 The repo's listing is ready, with 1 warning.\n");

    // --strict turns the warning into a failure: exit 1, no ready line, and standard error gives
    // the reason.
    auto strict = Run{"metadata", "validate", "--strict"}.cwd(inside).go();
    EXPECT_EQ(strict.exit, 1);
    EXPECT_EQ(strict.out, "! " + placeholderLine + "\n");
    EXPECT_EQ(strict.err, "1 warning, with --strict.\n");
}

TEST_F(MetadataValidate, AListingWithNothingToFixIsReady) {
    TempDir repo;
    // de-DE lacks what App Review needs and what en-US has: App Store Connect may hold it.
    repo.write("metadata/listing/en-US.json",
               R"({"name":"Quillon","subtitle":"Quiet notes","description":"A calm notebook.","keywords":"journal,calm",
                   "supportUrl":"https://q.example"})");
    // A language with only a name is ready: fields other languages have are not required of it.
    repo.write("metadata/listing/de-DE.json", R"({"name":"Quillon"})");

    auto text = Run{"metadata", "validate"}.cwd(repo.path()).go();
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "\u2713 The repo's listing is ready.\n");
    auto json = Run{"metadata", "validate", "--json"}.cwd(repo.path()).go();
    EXPECT_EQ(json.exit, 0);
    // The exact string pins the layout: a two-space indent and a final newline, with nothing on
    // standard error when there is nothing to report.
    EXPECT_EQ(json.out, "{\n  \"findings\": []\n}\n");
    EXPECT_EQ(json.err, "");
}

TEST_F(MetadataValidate, APlatformsOwnTextIsCheckedAndSharedFindingsComeOnce) {
    TempDir repo;
    // 31 characters is one over the 30-character name limit; 171 is one over the 170 allowed for
    // promotional text.
    const std::string name = repeated("n", 31);
    const std::string promotion = repeated("p", 171);
    // Platform sections nest under macos and ios. The shared top-level name must give a single
    // error, not one per platform, while macos's own promotional text gets a finding prefixed with
    // macos. ios's keywords raise nothing.
    repo.write("metadata/listing/en-US.json",
               Json{{"name", name}, {"macos", {{"promotionalText", promotion}}}, {"ios", {{"keywords", "notes"}}}}.dump());

    auto result = Run{"metadata", "validate"}.cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "\u2717 en-US: name is 31 characters, 30 at most.\n"
                          "\u2717 macos: en-US: promotional text is 171 characters, 170 at most.\n");
    EXPECT_EQ(result.err, "2 errors to fix.\n");
}

TEST_F(MetadataValidate, AByteOrderMarkIsNoCharacterOfTheText) {
    // A name of exactly 30 characters, saved by an editor that starts its files with a mark.
    const std::string name = repeated("Q", 30);
    TempDir repo;
    // The file opens with the three bytes of a byte order mark. If the mark were counted as a
    // character, the 30-character name would be 31 and over the limit, so a ready report shows the
    // mark is not counted, and neither is the newline.
    repo.write("fastlane/metadata/en-US/name.txt", "\xEF\xBB\xBF" + name + "\n");
    auto result = Run{"metadata", "validate"}.cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.out << result.err;
    EXPECT_EQ(result.out, "\u2713 The repo's listing is ready.\n");
}

TEST_F(MetadataValidate, NoListingIsNotFound) {
    TempDir repo;
    auto result = Run{"metadata", "validate"}.cwd(repo.path()).go();
    // Exit 7 when there is nothing to check, with standard output left empty.
    EXPECT_EQ(result.exit, 7);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "No listing in the repo. morvu metadata pull writes one in morvu's layout (metadata/).\n");

    // A named layout is read even where the files are in another one.
    repo.write("metadata/listing/en-US.json", R"({"name":"Q"})");
    // With --layout fastlane only fastlane's folders are read, so the one-letter name in metadata/
    // goes unseen; the run is ready rather than not found.
    auto named = Run{"metadata", "validate", "--layout", "fastlane"}.cwd(repo.path()).go();
    EXPECT_EQ(named.exit, 0) << named.err;
    EXPECT_EQ(named.out, "\u2713 The repo's listing is ready.\n");
    // Without --layout the morvu layout is picked from the files present, and a one-character name
    // falls under the minimum of 2.
    auto detected = Run{"metadata", "validate"}.cwd(repo.path()).go();
    EXPECT_EQ(detected.out, "\u2717 en-US: name is under 2 characters.\n");
}

TEST_F(MetadataValidate, AListingFileThatCantBeReadStopsIt) {
    TempDir repo;
    // Valid JSON but an array, not an object: the run stops with exit 1, and rfind at 0 checks
    // that the error starts with the file's path.
    repo.write("metadata/listing/en-US.json", "[1, 2]");
    auto result = Run{"metadata", "validate"}.cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("metadata/listing/en-US.json", 0), 0u) << result.err;
}

// A PNG's header with an alpha channel: all the header reader looks at.
std::string pngWithAlpha(std::uint32_t width, std::uint32_t height) { return morvu::test::pngHeader(width, height, 6); }

// One display group taking at most one image, of exactly 1320 × 2868, since each minimum equals
// its maximum.
const char* screenshotCatalog = R"({"screenshots":[
    {"group":"IPHONE_69","name":"iPhone 6.9\"","device":"iphone","platform":"ios","max":1,
     "images":[{"minWidth":1320,"maxWidth":1320,"minHeight":2868,"maxHeight":2868}]}]})";

// A clean listing and a screenshots folder with two files for a display that takes one, one of
// them with an alpha channel Apple takes none of, and a loose file no display takes.
void writeAssetRepo(const TempDir& repo) {
    repo.write("metadata/listing/en-US.json", Json{{"name", "Quillon"}}.dump());
    // 01 is portrait at the exact size. 02 is that size turned sideways, and its message reports
    // 1320 × 2868, so it is held against the portrait size.
    repo.write("metadata/screenshots/en-US/iPhone 6.9/01.png", pngWithAlpha(1320, 2868));
    repo.write("metadata/screenshots/en-US/iPhone 6.9/02.png", pngWithAlpha(2868, 1320));
    // loose.png sits directly under the language folder, in no display folder, at a size no group
    // takes.
    repo.write("metadata/screenshots/en-US/loose.png", pngWithAlpha(640, 480));
}

const std::string alphaLine = "metadata/screenshots/en-US/iPhone 6.9/01.png has an alpha channel, which Apple takes "
                              "none of at 1320 \u00d7 2868: save it without one.";
const std::string turnedAlphaLine = "metadata/screenshots/en-US/iPhone 6.9/02.png has an alpha channel, which Apple "
                                    "takes none of at 1320 \u00d7 2868: save it without one.";
const std::string looseLine = "metadata/screenshots/en-US/loose.png is 640 \u00d7 480, which no display takes (morvu "
                              "assets screenshots sizes).";
const std::string tooManyLine =
    "metadata/screenshots/en-US/iPhone 6.9 has 2 screenshots for iPhone 6.9\"; Apple takes 1 at most.";

TEST_F(MetadataValidate, AssetFoldersAreHeldAgainstApplesCatalog) {
    TempDir repo;
    writeAssetRepo(repo);
    FakeService service;
    service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, screenshotCatalog);

    // --app with a token makes the run fetch the catalog. Expected order: both alpha errors, the
    // loose file, then the folder's count of 2 against a maximum of 1.
    auto text = Run{"metadata", "validate", "--app", "1234567"}.cwd(repo.path()).service(service).token("t").go();
    EXPECT_EQ(text.exit, 1);
    EXPECT_EQ(text.out, "\u2717 " + alphaLine + "\n\u2717 " + turnedAlphaLine + "\n\u2717 " + looseLine + "\n\u2717 " +
                            tooManyLine + "\n");
    EXPECT_EQ(text.err, "4 errors to fix.\n");

    auto json = Run{"metadata", "validate", "--app", "1234567", "--json"}.cwd(repo.path()).service(service).token("t").go();
    EXPECT_EQ(json.exit, 1);
    auto findings = Json::parse(json.out).at("findings");
    ASSERT_EQ(findings.size(), 4u);
    // Asset findings carry no locale key, unlike listing findings.
    EXPECT_EQ(findings[0], (Json{{"level", "error"}, {"rule", "screenshots"}, {"message", alphaLine}}));
    // One catalog request per run: two runs, two requests.
    EXPECT_EQ(service.requests("GET", "/v1/apps/1234567/assets/sizes").size(), 2u);
}

TEST_F(MetadataValidate, WithoutTheCatalogTheAssetsGetANote) {
    TempDir repo;
    writeAssetRepo(repo);
    FakeService service;
    const std::string notChecked = "\u00b7 The screenshots weren't checked against Apple's specs: ";

    // Without a token the assets get a note marked · instead of findings, the run still passes,
    // and no request reaches the service.
    auto signedOut = Run{"metadata", "validate", "--app", "1234567"}.cwd(repo.path()).service(service).go();
    EXPECT_EQ(signedOut.exit, 0) << signedOut.err;
    EXPECT_EQ(signedOut.out, notChecked + "Not signed in. Run morvu login.\n\u2713 The repo's listing is ready.\n");
    EXPECT_TRUE(service.requests().empty());

    // A group missing its other fields can't be decoded; that too gives a note and exit 0, not a
    // failure.
    service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, R"({"screenshots":[{"group":"G"}]})");
    auto undecodable = Run{"metadata", "validate", "--app", "1234567"}.cwd(repo.path()).service(service).token("t").go();
    EXPECT_EQ(undecodable.exit, 0) << undecodable.err;
    EXPECT_EQ(undecodable.out.rfind(notChecked + "morvu's answer wasn't what this version of the CLI expects.", 0),
              0u)
        << undecodable.out;
}

TEST_F(MetadataValidate, AssetsAloneAreEnoughToValidate) {
    TempDir repo;
    // Only a header asset and no listing, yet the run checks it instead of reporting that there is
    // no listing.
    repo.write("metadata/header/en-US/top.png", pngWithAlpha(10, 10));
    FakeService service;
    // An empty header catalog leaves no size to fit, and the message points to the header kind's
    // sizes command.
    service.on("GET", "/v1/apps/1234567/assets/sizes").json(200, R"({"header":[]})");
    auto result = Run{"metadata", "validate", "--app", "1234567"}.cwd(repo.path()).service(service).token("t").go();
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.out, "\u2717 metadata/header/en-US/top.png is 10 \u00d7 10, which no display takes (morvu assets "
                          "header sizes).\n");

    // A file that is no image at all ends the command with its own message.
    repo.write("metadata/header/en-US/top.png", "not a picture");
    // A file that can't be read as an image ends the run at exit 1, and the message names it by
    // its base name only.
    auto broken = Run{"metadata", "validate", "--app", "1234567"}.cwd(repo.path()).service(service).token("t").go();
    EXPECT_EQ(broken.exit, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "top.png isn't a PNG or a JPEG.\n");
}

} // namespace MetadataValidateTests
