/*
 * End-to-end tests of `metadata pull`, which fetches an app's listing with one GET and writes it
 * into the repository as files in the default, fastlane or JSON layout. Each test builds a listing
 * from `storeListing`, sometimes edits it or the folder, runs `pull` in a temporary folder, then
 * checks the output, the set of files left and their contents. The rules checked: a disagreeing
 * file blocks every write unless --force is given; agreement is judged by value, not by bytes; a
 * file that only gains values, or holds only blank text, is no conflict; and paths are checked so
 * that nothing is written or removed outside the repository. All checks happen before anything is
 * written, and a second pull finds the layout from existing files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace MetadataPullTests {

namespace fs = std::filesystem;
using morvu::Json;
using morvu::test::FakeService;
using morvu::test::readFile;
using morvu::test::TempDir;

using MetadataPull = morvu::test::ToolTest;

// The one path every pull reads; tests re-register it to change what later pulls see.
constexpr const char* listingPath = "/v1/apps/1234567/listing";

// App Store Connect's listing of an app with iOS 1.2 being prepared in two languages.
Json storeListing() {
    // One iOS version with two languages. de-DE has fewer fields than en-US (no keywords, whatsNew
    // or subtitle), so the two languages yield different files. Names and subtitles sit under
    // `infos`, version texts under `versions`, and the file counts in the tests follow from these
    // members.
    return Json::parse(R"({
      "primaryLocale": "en-US",
      "contentRights": "doesnotusethirdpartycontent",
      "versions": [{
        "versionId": "v-ios-12", "platform": "ios", "version": "1.2", "state": "prepareforsubmission",
        "releaseType": "manual", "copyright": "2026 Quillon Works", "build": {"buildId": "b45", "number": "45"},
        "editable": true,
        "review": {"contactFirstName": "Ada", "contactEmail": "ada@example.com", "notes": "Tap Start."},
        "texts": [
          {"locale": "en-US", "description": "A calm notebook.", "keywords": "notes,calm", "whatsNew": "Faster sync.",
           "supportUrl": "https://quillon.example/support"},
          {"locale": "de-DE", "description": "Ein ruhiges Notizbuch.", "supportUrl": "https://quillon.example/de"}
        ]
      }],
      "infos": [{"texts": [
        {"locale": "en-US", "name": "Quillon", "subtitle": "Quiet notes"},
        {"locale": "de-DE", "name": "Quillon"}
      ]}]
    })");
}

// The repository-relative paths of every file below the folder, sorted; git's own folder left out.
std::vector<std::string> filesBelow(const fs::path& folder) {
    // Folders are skipped, so empty folders never count. Paths are made relative and generic so
    // they compare with the literal lists, and sorting makes the result independent of iteration
    // order.
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename() == ".git") {
            // Turning off recursion before continuing keeps the iterator out of .git, so the many
            // files a git init creates are left out.
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory()) out.push_back(fs::relative(it->path(), folder).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void gitInit(const fs::path& folder) {
    // `program("git")` runs git in place of the tool, so the test needs git to be installed.
    auto result = morvu::test::Run{"init", "-q"}.program("git").cwd(folder).go();
    ASSERT_EQ(result.exit, 0) << result.err;
}

morvu::test::RunResult pull(const FakeService& service, const fs::path& folder, std::vector<std::string> extra = {}) {
    std::vector<std::string> words{"metadata", "pull", "--app", "1234567"};
    words.insert(words.end(), extra.begin(), extra.end());
    // The working folder is the repository folder; no --layout is passed unless it is in `extra`,
    // which lets a second pull show it detects the layout on its own.
    return morvu::test::Run(words).service(service).token("t").cwd(folder).go();
}

TEST_F(MetadataPull, WritesEachLayoutsFilesAndThenFindsThemMatching) {
    struct Case {
        std::vector<std::string> layout;
        std::vector<std::string> files;
        std::string written;
    };
    // The default layout's 5 files are app.json, one listing per language, and for release 1.2 a
    // release.json plus en-US only, since only en-US has whatsNew. The fastlane layout writes one
    // text file per filled field, giving 13, and the JSON layout one file per language for app
    // info and for the version, giving 4.
    const std::vector<Case> cases{
        {{},
         {"metadata/app.json", "metadata/listing/de-DE.json", "metadata/listing/en-US.json",
          "metadata/releases/1.2/en-US.json", "metadata/releases/1.2/release.json"},
         "\u2713 Wrote 5 files of iOS 1.2's listing in morvu's layout.\n"},
        {{"--layout", "fastlane"},
         {"fastlane/metadata/copyright.txt", "fastlane/metadata/de-DE/description.txt", "fastlane/metadata/de-DE/name.txt",
          "fastlane/metadata/de-DE/support_url.txt", "fastlane/metadata/en-US/description.txt",
          "fastlane/metadata/en-US/keywords.txt", "fastlane/metadata/en-US/name.txt",
          "fastlane/metadata/en-US/release_notes.txt", "fastlane/metadata/en-US/subtitle.txt",
          "fastlane/metadata/en-US/support_url.txt", "fastlane/metadata/review_information/email_address.txt",
          "fastlane/metadata/review_information/first_name.txt", "fastlane/metadata/review_information/notes.txt"},
         "\u2713 Wrote 13 files of iOS 1.2's listing in fastlane's layout.\n"},
        {{"--layout", "json"},
         {"metadata/app-info/de-DE.json", "metadata/app-info/en-US.json", "metadata/version/1.2/de-DE.json",
          "metadata/version/1.2/en-US.json"},
         "\u2713 Wrote 4 files of iOS 1.2's listing in the JSON layout.\n"},
    };
    FakeService service;
    // One service serves every case, while each case gets its own repository.
    service.on("GET", listingPath).json(200, storeListing().dump());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TempDir repo;
        auto first = pull(service, repo.path(), c.layout);
        EXPECT_EQ(first.exit, 0) << first.err;
        EXPECT_EQ(first.out, c.written);
        EXPECT_EQ(first.err, "");
        EXPECT_EQ(filesBelow(repo.path()), c.files);

        // The second pull finds the layout by itself.
        auto again = pull(service, repo.path());
        EXPECT_EQ(again.exit, 0) << again.err;
        // A pull over its own output, with no --layout given, reports a match instead of a count.
        EXPECT_EQ(again.out, "\u2713 Your listing already matches App Store Connect's (iOS 1.2).\n");
        auto json = pull(service, repo.path(), {"--json"});
        ASSERT_EQ(json.exit, 0) << json.err;
        auto answer = Json::parse(json.out);
        EXPECT_EQ(answer["written"], Json::array());
        // `unchanged` is a count equal to the number of files, and `written` is an empty array,
        // not absent.
        EXPECT_EQ(answer["unchanged"], c.files.size());
        EXPECT_EQ(filesBelow(repo.path()), c.files) << "nothing more is written, not even a temporary file";
    }
}

TEST_F(MetadataPull, WritesTheOwnLayoutsFilesInTheirFixedForm) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir repo;
    ASSERT_EQ(pull(service, repo.path()).exit, 0);
    // The fixed form is keys in sorted order, a two-space indent and a final newline. en-US's
    // listing merges name and subtitle from `infos` with the version texts.
    EXPECT_EQ(readFile(repo.path() / "metadata/listing/en-US.json"),
              "{\n  \"description\": \"A calm notebook.\",\n  \"keywords\": \"notes,calm\",\n  \"name\": \"Quillon\",\n"
              "  \"subtitle\": \"Quiet notes\",\n  \"supportUrl\": \"https://quillon.example/support\"\n}\n");
    EXPECT_EQ(readFile(repo.path() / "metadata/app.json"),
              "{\n  \"contentRightsDeclaration\": \"DOES_NOT_USE_THIRD_PARTY_CONTENT\",\n"
              "  \"copyright\": \"2026 Quillon Works\"\n}\n");
    // release.json holds the build number as text ("45"), the release type, and phased set to
    // false, which the listing does not contain.
    EXPECT_EQ(Json::parse(readFile(repo.path() / "metadata/releases/1.2/release.json")),
              Json::parse(R"({"build":"45","phased":false,"releaseType":"manual"})"));
    EXPECT_EQ(readFile(repo.path() / "metadata/releases/1.2/en-US.json"), "{\n  \"whatsNew\": \"Faster sync.\"\n}\n");
    // A single GET and nothing else: a pull never writes to the service.
    ASSERT_EQ(service.requests().size(), 1u) << "a pull only reads";
    EXPECT_EQ(service.requests()[0].method, "GET");
}

TEST_F(MetadataPull, RefusesFilesThatSaySomethingElseUnlessForced) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir repo;
    ASSERT_EQ(pull(service, repo.path()).exit, 0);
    const std::string handEdited = "{\"description\": \"Hand-written.\"}\n";
    repo.write("metadata/listing/en-US.json", handEdited);
    repo.write("metadata/listing/de-DE.json", "{\"name\": \"Quillon DE\"}\n");
    fs::remove(repo.path() / "metadata/releases/1.2/release.json");

    // Two hand-edited files are named in sorted order, exit is 1, stdout stays empty, and even
    // release.json, which would only be added, is held back.
    auto refused = pull(service, repo.path());
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "2 files say something other than App Store Connect does, so nothing was written:\n"
                           "  metadata/listing/de-DE.json\n"
                           "  metadata/listing/en-US.json\n"
                           "--force writes over them.\n");
    EXPECT_FALSE(fs::exists(repo.path() / "metadata/releases/1.2/release.json"))
        << "a file that would only be added is not written either";
    EXPECT_EQ(readFile(repo.path() / "metadata/listing/en-US.json"), handEdited);

    auto forced = pull(service, repo.path(), {"--force", "--json"});
    ASSERT_EQ(forced.exit, 0) << forced.err;
    // The exact text shows JSON keys in sorted order and `written` in write order: the added
    // release.json, then the two overwritten listings, with app.json and the release's en-US
    // unchanged.
    EXPECT_EQ(forced.out, "{\n  \"layout\": \"morvu\",\n  \"platform\": \"ios\",\n  \"unchanged\": 2,\n"
                          "  \"version\": \"1.2\",\n  \"written\": [\n    \"metadata/releases/1.2/release.json\",\n"
                          "    \"metadata/listing/de-DE.json\",\n    \"metadata/listing/en-US.json\"\n  ]\n}\n");
    EXPECT_EQ(Json::parse(readFile(repo.path() / "metadata/listing/en-US.json"))["description"], "A calm notebook.");
}

// Text the user's editor keeps in another Unicode form, or after a byte-order mark, is still the
// text App Store Connect has: a pull reads and compares it as a push does.
TEST_F(MetadataPull, TheSameTextInAnotherFormIsNoConflict) {
    const std::string composed = "f\xC3\xBCrs B\xC3\xBCro";     // ü as one character
    const std::string decomposed = "fu\xCC\x88rs Bu\xCC\x88ro"; // u and a combining diaeresis
    Json listing = storeListing();
    listing["versions"][0]["texts"][1]["description"] = "Ein Notizbuch " + composed + ".";
    FakeService service;
    service.on("GET", listingPath).json(200, listing.dump());
    // Swaps the first composed occurrence in the written file for the decomposed form; the same
    // text in the other form must still count as matching.
    auto decompose = [&](const TempDir& repo, const std::string& path) {
        std::string text = readFile(repo.path() / path);
        text.replace(text.find(composed), composed.size(), decomposed);
        repo.write(path, text);
    };
    struct Case {
        std::vector<std::string> layout;
        std::string path;
        std::function<void(const TempDir&, const std::string&)> edit;
    };
    const std::vector<Case> cases{
        {{}, "metadata/listing/de-DE.json", decompose},
        {{"--layout", "fastlane"}, "fastlane/metadata/de-DE/description.txt", decompose},
        {{"--layout", "fastlane"},
         "fastlane/metadata/de-DE/description.txt",
         [](const TempDir& repo, const std::string& path) {
             repo.write(path, "\xEF\xBB\xBF" + readFile(repo.path() / path));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TempDir repo;
        ASSERT_EQ(pull(service, repo.path(), c.layout).exit, 0);
        c.edit(repo, c.path);
        const std::string kept = readFile(repo.path() / c.path);

        auto again = pull(service, repo.path());
        EXPECT_EQ(again.exit, 0) << again.err;
        EXPECT_EQ(again.out, "\u2713 Your listing already matches App Store Connect's (iOS 1.2).\n");
        // A matching file is left byte for byte, not rewritten into the service's form.
        EXPECT_EQ(readFile(repo.path() / c.path), kept) << "the user's file is left as it is";
    }

    // A file that only gains a value is written without --force, whatever form its text is in.
    TempDir repo;
    ASSERT_EQ(pull(service, repo.path()).exit, 0);
    // This file lacks name and supportUrl, so it only gains values; the decomposed description
    // still matches, so the file is written without --force.
    repo.write("metadata/listing/de-DE.json", Json{{"description", "Ein Notizbuch " + decomposed + "."}}.dump());
    auto gains = pull(service, repo.path());
    EXPECT_EQ(gains.exit, 0) << gains.err;
    // rfind with position 0 works as a starts-with check.
    EXPECT_EQ(gains.out.rfind("\u2713 Wrote 1 file of iOS 1.2's listing", 0), 0u) << gains.out;
}

TEST_F(MetadataPull, AFieldAppStoreConnectNoLongerFillsKeepsNoFileUnlessForced) {
    // fastlane's layout: App Store Connect lost en-US's promotional text and the copyright.
    auto gained = storeListing();
    gained["versions"][0]["texts"][0]["promotionalText"] = "Now with folders.";
    auto lost = storeListing();
    lost["versions"][0].erase("copyright");
    FakeService service;
    service.on("GET", listingPath).json(200, gained.dump());
    TempDir repo;
    ASSERT_EQ(pull(service, repo.path(), {"--layout", "fastlane"}).exit, 0);
    // Registering the path again changes what the later pulls receive.
    service.on("GET", listingPath).json(200, lost.dump());

    auto refused = pull(service, repo.path());
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "2 files say something other than App Store Connect does, so nothing was written:\n"
                           "  fastlane/metadata/copyright.txt\n"
                           "  fastlane/metadata/en-US/promotional_text.txt\n"
                           "--force writes over them.\n");
    EXPECT_EQ(readFile(repo.path() / "fastlane/metadata/en-US/promotional_text.txt"), "Now with folders.\n");

    auto forced = pull(service, repo.path(), {"--force"});
    EXPECT_EQ(forced.exit, 0) << forced.err;
    // 14 files less the 2 removed leaves 12 unchanged; a later pull then finds a match.
    EXPECT_EQ(forced.out, "\u2713 Removed 2 files of iOS 1.2's listing in fastlane's layout (12 unchanged).\n");
    EXPECT_FALSE(fs::exists(repo.path() / "fastlane/metadata/en-US/promotional_text.txt"));
    EXPECT_FALSE(fs::exists(repo.path() / "fastlane/metadata/copyright.txt"));
    EXPECT_EQ(pull(service, repo.path()).out, "\u2713 Your listing already matches App Store Connect's (iOS 1.2).\n");

    // A file that says nothing goes without --force, as a new file comes.
    repo.write("fastlane/metadata/en-US/promotional_text.txt", " \n");
    auto json = pull(service, repo.path(), {"--json"});
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"layout":"fastlane","platform":"ios","version":"1.2","unchanged":12,
        "written":[],"removed":["fastlane/metadata/en-US/promotional_text.txt"]})"));
    EXPECT_FALSE(fs::exists(repo.path() / "fastlane/metadata/en-US/promotional_text.txt"));

    // The JSON layout: de-DE lost every version text, so its version file has nothing to hold.
    auto textless = storeListing();
    // de-DE keeps only its locale, so its version file would have nothing to hold.
    textless["versions"][0]["texts"][1] = Json{{"locale", "de-DE"}};
    // The service still holds `lost`; the full listing is registered again for the first
    // JSON-layout pull.
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir other;
    ASSERT_EQ(pull(service, other.path(), {"--layout", "json"}).exit, 0);
    service.on("GET", listingPath).json(200, textless.dump());
    auto kept = pull(service, other.path());
    EXPECT_EQ(kept.exit, 1);
    EXPECT_EQ(kept.err, "1 file says something other than App Store Connect does, so nothing was written:\n"
                        "  metadata/version/1.2/de-DE.json\n"
                        "--force writes over them.\n");
    auto removed = pull(service, other.path(), {"--force", "--json"});
    EXPECT_EQ(removed.exit, 0) << removed.err;
    // Forcing removes that one version file and leaves the other three.
    EXPECT_EQ(Json::parse(removed.out)["removed"], Json::array({"metadata/version/1.2/de-DE.json"}));
    EXPECT_EQ(filesBelow(other.path()), (std::vector<std::string>{"metadata/app-info/de-DE.json", "metadata/app-info/en-US.json",
                                                                  "metadata/version/1.2/en-US.json"}));
}

TEST_F(MetadataPull, AFileToRemoveStaysInsideTheRepositoryThroughLinks) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir outer;
    const auto repo = outer.path() / "repo";
    // A .git folder makes `repo`, not the outer folder, the repository root.
    fs::create_directories(repo / ".git");
    TempDir elsewhere;
    const auto outside = elsewhere.write("promo.txt", "Kept.\n");
    ASSERT_EQ(pull(service, repo, {"--layout", "fastlane"}).exit, 0);
    const auto promo = repo / "fastlane/metadata/en-US/promotional_text.txt";

    // A link leading out where the promotional text would be: neither it nor its file is touched,
    // and nothing else is written.
    fs::create_symlink(outside, promo);
    // Removing name.txt leaves a pending write, so the next check can show that nothing was
    // written.
    fs::remove(repo / "fastlane/metadata/en-US/name.txt");
    auto out = pull(service, repo, {"--force"});
    EXPECT_EQ(out.exit, 1);
    // The link leads outside the repository, so even --force stops with exit 1 before any file is
    // touched.
    EXPECT_EQ(out.err, "Couldn't use " + promo.string() + ": Operation not permitted.\n");
    EXPECT_TRUE(fs::is_symlink(promo));
    EXPECT_EQ(readFile(outside), "Kept.\n");
    EXPECT_FALSE(fs::exists(repo / "fastlane/metadata/en-US/name.txt")) << "judged before anything is written";

    // A link to a file inside says what that file says; the link goes, the file stays.
    fs::remove(promo);
    const auto inside = outer.write("repo/notes/promo.txt", "Inside.\n");
    // A link inside the repository is judged by its target's text, which disagrees with the absent
    // promotional text, so a pull without --force refuses; with --force the link is removed and
    // its target kept.
    fs::create_symlink(inside, promo);
    auto refused = pull(service, repo);
    EXPECT_EQ(refused.exit, 1);
    EXPECT_NE(refused.err.find("  fastlane/metadata/en-US/promotional_text.txt\n"), std::string::npos) << refused.err;
    auto forced = pull(service, repo, {"--force"});
    EXPECT_EQ(forced.exit, 0) << forced.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(promo)));
    EXPECT_EQ(readFile(inside), "Inside.\n");

    // A language folder that leads out: nothing is removed there.
    fs::remove_all(repo / "fastlane/metadata/de-DE");
    // The de-DE folder now leads outside; removing keywords.txt there is refused, and de-DE's
    // name.txt is not written there either.
    fs::create_directory_symlink(elsewhere.path(), repo / "fastlane/metadata/de-DE");
    elsewhere.write("keywords.txt", "kept\n");
    auto folder = pull(service, repo, {"--force"});
    EXPECT_EQ(folder.exit, 1);
    EXPECT_EQ(folder.err, "Couldn't use " + (repo / "fastlane/metadata/de-DE/keywords.txt").string() +
                              ": Operation not permitted.\n");
    EXPECT_EQ(readFile(elsewhere.path() / "keywords.txt"), "kept\n");
    EXPECT_FALSE(fs::exists(elsewhere.path() / "name.txt"));
}

TEST_F(MetadataPull, OneConflictIsCountedInTheSingular) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir repo;
    // A name file with an extra blank line alone makes the repository fastlane's layout and one
    // conflict, reported in the singular.
    repo.write("fastlane/metadata/en-US/name.txt", "Quillon\n\n");
    auto refused = pull(service, repo.path());
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.err, "1 file says something other than App Store Connect does, so nothing was written:\n"
                           "  fastlane/metadata/en-US/name.txt\n"
                           "--force writes over them.\n")
        << "a text file says something else whenever it differs";
    // Nothing is added next to the conflicting file.
    EXPECT_EQ(filesBelow(repo.path()), std::vector<std::string>{"fastlane/metadata/en-US/name.txt"});
}

TEST_F(MetadataPull, WritesWhatOnlyAddsOrIsLaidOutByHandWithoutForce) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir repo;
    ASSERT_EQ(pull(service, repo.path()).exit, 0);
    // The same values, other indentation and key order.
    repo.write("metadata/listing/de-DE.json",
               "{\"supportUrl\":\"https://quillon.example/de\",\"name\":\"Quillon\",\"description\":\"Ein ruhiges Notizbuch.\"}");
    auto gained = storeListing();
    gained["versions"][0]["texts"][0]["promotionalText"] = "Now with folders.";
    service.on("GET", listingPath).json(200, gained.dump());

    auto result = pull(service, repo.path());
    EXPECT_EQ(result.exit, 0) << result.err;
    // Two written (en-US gains the promotional text, de-DE is reformatted) and three unchanged.
    EXPECT_EQ(result.out, "\u2713 Wrote 2 files of iOS 1.2's listing in morvu's layout (3 unchanged).\n");
    EXPECT_EQ(Json::parse(readFile(repo.path() / "metadata/listing/en-US.json"))["promotionalText"], "Now with folders.");
    EXPECT_EQ(readFile(repo.path() / "metadata/listing/de-DE.json"),
              "{\n  \"description\": \"Ein ruhiges Notizbuch.\",\n  \"name\": \"Quillon\",\n"
              "  \"supportUrl\": \"https://quillon.example/de\"\n}\n");
}

TEST_F(MetadataPull, AFileThatCantBeReadIsAConflictNeverAbsent) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    struct Case {
        std::string path;
        std::function<void(const TempDir&)> make;
    };
    // A folder at a file's path, a text file that can't be read as its text, and a dangling link
    // are each treated as a conflict, never as a missing file that could simply be written.
    const std::vector<Case> cases{
        {"metadata/app-info/en-US.json",
         [](const TempDir& repo) { fs::create_directories(repo.path() / "metadata/app-info/en-US.json"); }},
        {"fastlane/metadata/en-US/description.txt",
         [](const TempDir& repo) { repo.write("fastlane/metadata/en-US/description.txt", "Caf\xe9 notes\n"); }},
        {"metadata/releases/1.2/release.json",
         [](const TempDir& repo) {
             fs::create_directories(repo.path() / "metadata/releases/1.2");
             fs::create_symlink("gone.json", repo.path() / "metadata/releases/1.2/release.json");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TempDir repo;
        c.make(repo);
        const auto before = filesBelow(repo.path());
        auto result = pull(service, repo.path());
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.err, "1 file says something other than App Store Connect does, so nothing was written:\n  " +
                                  c.path + "\n--force writes over them.\n");
        // Nothing in the folder changes, whatever the case.
        EXPECT_EQ(filesBelow(repo.path()), before);
    }
}

TEST_F(MetadataPull, AFileWhereAFolderGoesIsNamedAtOnceForcedOrNot) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    struct Case {
        std::string file;
        std::string error;
    };
    // A file where the layout needs a folder stops the pull with exit 1, forced or not, and the
    // user's file stays as it was.
    const std::vector<Case> cases{
        {"metadata", "metadata isn't a folder, so metadata/app.json can't be written there and nothing was written.\n"},
        // Deeper down, after files that could be written: they aren't either.
        {"metadata/releases", "metadata/releases isn't a folder, so metadata/releases/1.2/en-US.json can't be written "
                              "there and nothing was written.\n"},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& force : {std::vector<std::string>{}, std::vector<std::string>{"--force"}}) {
            SCOPED_TRACE(c.file + (force.empty() ? "" : " --force"));
            TempDir repo;
            repo.write(c.file, "The user's own notes.\n");
            auto result = pull(service, repo.path(), force);
            EXPECT_EQ(result.exit, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, c.error);
            EXPECT_EQ(filesBelow(repo.path()), std::vector<std::string>{c.file});
            EXPECT_EQ(readFile(repo.path() / c.file), "The user's own notes.\n");
        }
    }
}

TEST_F(MetadataPull, KeepsTheModeAndPasswordOfTheReviewFile) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir repo;
    // git init makes the folder the repository root that the pull finds from the subfolder.
    gitInit(repo.path());
    const auto review = repo.write("metadata/review.json", "{\"demoAccountPassword\": \"hunter2\"}\n");
    // The review file holds a key the listing lacks and has mode 0600; the pull must keep both.
    fs::permissions(review, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(repo.path() / "App/Sources");

    // From a folder inside the repository: the files land below its root.
    auto result = morvu::test::Run{"metadata", "pull", "--app", "1234567", "--app-review-info"}
                      .service(service)
                      .token("t")
                      .cwd(repo.path() / "App/Sources")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // --app-review-info adds the review file, giving 6 files where the default layout alone writes
    // 5.
    EXPECT_EQ(result.out, "\u2713 Wrote 6 files of iOS 1.2's listing in morvu's layout.\n");
    EXPECT_EQ(morvu::test::fileMode(review), 0600u);
    // The review file merges the listing's contact and notes with the kept password key.
    EXPECT_EQ(Json::parse(readFile(review)),
              Json::parse(R"({"contactEmail":"ada@example.com","contactFirstName":"Ada","demoAccountPassword":"hunter2",
                              "notes":"Tap Start."})"));
    EXPECT_FALSE(fs::exists(repo.path() / "App/Sources/metadata"));
}

TEST_F(MetadataPull, ALaterPlatformWritesOnlyWhereItDiffers) {
    // The Mac version is a copy of the iOS version with its own id, platform and an en-US
    // description of its own.
    auto both = storeListing();
    auto mac = both["versions"][0];
    mac["versionId"] = "v-mac-12";
    mac["platform"] = "macos";
    mac["texts"][0]["description"] = "A calm notebook for the Mac.";
    both["versions"].push_back(mac);
    FakeService service;
    service.on("GET", listingPath).json(200, both.dump());
    TempDir repo;
    ASSERT_EQ(pull(service, repo.path()).exit, 0);

    auto result = pull(service, repo.path(), {"--platform", "macos"});
    EXPECT_EQ(result.exit, 0) << result.err;
    // Only the en-US listing differs, so one file is written and four are unchanged.
    EXPECT_EQ(result.out, "\u2713 Wrote 1 file of macOS 1.2's listing in morvu's layout (4 unchanged).\n");
    auto english = Json::parse(readFile(repo.path() / "metadata/listing/en-US.json"));
    EXPECT_EQ(english["description"], "A calm notebook.");
    // A value equal to the first platform's stays at the top level; a differing one goes under a
    // member named for the later platform.
    EXPECT_EQ(english["macos"], (Json{{"description", "A calm notebook for the Mac."}}));

    // An app on the Mac alone: the Mac is its first platform, its values at the top level.
    auto macOnly = storeListing();
    // With the Mac as the only version, its values take the top level and no platform member is
    // written.
    macOnly["versions"] = Json::array({mac});
    service.on("GET", listingPath).json(200, macOnly.dump());
    TempDir alone;
    ASSERT_EQ(pull(service, alone.path(), {"--platform", "macos"}).exit, 0);
    auto top = Json::parse(readFile(alone.path() / "metadata/listing/en-US.json"));
    EXPECT_EQ(top["description"], "A calm notebook for the Mac.");
    EXPECT_FALSE(top.contains("macos"));
}

TEST_F(MetadataPull, AHostileListingWritesNothingAnywhere) {
    struct Case {
        std::function<void(Json&)> spoil;
        std::string error;
    };
    // A language or version containing ".." is refused before anything is written, for languages
    // from the version texts and from the app info alike.
    const std::vector<Case> cases{
        {[](Json& listing) { listing["versions"][0]["texts"][1]["locale"] = "../x"; },
         "App Store Connect's language \"../x\" can't name a file in the repository, so nothing was written.\n"},
        {[](Json& listing) { listing["infos"][0]["texts"][0]["locale"] = "../../etc/x"; },
         "App Store Connect's language \"../../etc/x\" can't name a file in the repository, so nothing was written.\n"},
        {[](Json& listing) { listing["versions"][0]["version"] = "1.0/../../y"; },
         "App Store Connect's version \"1.0/../../y\" can't name a folder in the repository, so nothing was written.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto listing = storeListing();
        c.spoil(listing);
        FakeService service;
        service.on("GET", listingPath).json(200, listing.dump());
        TempDir outer;
        const auto repo = outer.path() / "repo";
        fs::create_directories(repo);
        auto result = pull(service, repo);
        EXPECT_EQ(result.exit, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.error);
        // The check runs on the outer folder, so nothing appears beside the repository either.
        EXPECT_EQ(filesBelow(outer.path()), std::vector<std::string>{});
    }
}

TEST_F(MetadataPull, NeverWritesThroughAFolderLinkLeadingOutOfTheRepository) {
    FakeService service;
    service.on("GET", listingPath).json(200, storeListing().dump());
    TempDir outer;
    const auto repo = outer.path() / "repo";
    fs::create_directories(repo / ".git");
    fs::create_directories(outer.path() / "elsewhere");
    // The metadata folder is a link leading outside the repository, so the first file's write is
    // refused and the folder it leads to stays empty.
    fs::create_directory_symlink(outer.path() / "elsewhere", repo / "metadata");

    auto result = pull(service, repo);
    EXPECT_EQ(result.exit, 1);
    EXPECT_EQ(result.err, "Couldn't use " + (repo / "metadata/app.json").string() + ": Operation not permitted.\n");
    EXPECT_TRUE(fs::is_empty(outer.path() / "elsewhere"));
}

TEST_F(MetadataPull, RefusesAnotherLayoutWordBeforeAsking) {
    FakeService service;
    TempDir repo;
    // Layout words are matched exactly, so "JSON" exits 2 before any request is made.
    auto result = pull(service, repo.path(), {"--layout", "JSON"});
    EXPECT_EQ(result.exit, 2);
    EXPECT_TRUE(service.requests().empty());
}

} // namespace MetadataPullTests
