/*
 * Tests Metadata::read for morvu's own layout. It reads metadata/listing/<locale>.json and
 * default.json, app.json and review.json, and, when a version is given, the files under
 * metadata/releases/<version>/, into one RepoListing. A platform's member inside a file overrides
 * top-level values only when that platform is asked for. Bad files raise a failed CLIError naming
 * the first offending file in reading order. Metadata::reviewJSON returns a review file's contents
 * and password in the form the writer uses to carry the password over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/OwnLayout.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "support/Fixtures.h"

namespace morvu::OwnLayoutTests {

namespace fs = std::filesystem;
using test::TempDir;
using F = ListingField;
using Files = std::vector<std::pair<std::string, std::string>>;

namespace {

using Opt = std::optional<std::string>;

// Reads the own layout from the temp repository for an optional version and platform.
RepoListing readOwn(const TempDir& repo, Opt version = std::nullopt, Opt platform = std::nullopt) {
    return Metadata::read(MetadataLayout::morvu, repo.path(), version, platform);
}

// Writes each fixture file in the order given; the reader does not depend on it.
void write(const TempDir& repo, const Files& files) {
    for (const auto& [path, content] : files) repo.write(path, content);
}

// The refusal's message, or a note that there was none; every refusal here is of kind failed.
std::string refusal(const TempDir& repo, Opt version, Opt platform) {
    try {
        readOwn(repo, version, platform);
    } catch (const CLIError& e) {
        if (e.kind() != CLIError::Kind::failed) return "wrong kind: " + e.description();
        return e.description();
    }
    // A read that succeeds yields this marker, which no expected message equals.
    return "(read without refusal)";
}

// A repository as a project keeps it: two languages, a default, app file, review files and two
// releases, with macOS's own values beside iOS's.
const Files project = {
    {"metadata/listing/en-US.json",
     R"({"name":"  Koala Notes\n","description":"A","keywords":"notes,koala","whatsNew":"not read here",
         "macos":{"description":"B","promotionalText":null}})"},
    {"metadata/listing/de-DE.json", R"({"name":"Koala Notizen","supportUrl":"https://example.com/de"})"},
    {"metadata/listing/default.json", R"({"supportUrl":"https://example.com","promotionalText":"Try it"})"},
    {"metadata/listing/README.md", "not a listing file"},
    {"metadata/listing/english.json", R"({"name":"not a locale"})"},
    {"metadata/app.json",
     R"({"copyright":"2026 Koala Ltd","contentRightsDeclaration":"uses_third_party_content",
         "macos":{"copyright":"2026 Koala Mac Ltd","contentRightsDeclaration":"nonsense"}})"},
    {"metadata/review.json",
     R"({"contactFirstName":"Ada","demoAccountPassword":"first","demoAccountRequired":true,"ios":{"notes":"x"}})"},
    {"metadata/releases/2.0/en-US.json",
     R"({"whatsNew":" Faster sync.\n","whatToTest":"Sync","description":"ignored",
         "macos":{"whatToTest":"Sync on the Mac"}})"},
    {"metadata/releases/2.0/default.json", R"({"whatsNew":"Bug fixes.","whatToTest":"ignored in default"})"},
    {"metadata/releases/2.0/release.json",
     R"({"releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z","phased":true,"build":"42",
         "macos":{"phased":null,"build":"43"}})"},
    {"metadata/releases/2.0/review.json", R"({"contactLastName":"Lovelace"})"},
    {"metadata/releases/2.0/whatsnew/index.html", "<p>New</p>"},
    {"metadata/releases/3.0/release.json", R"({"build":"not read"})"},
};

} // namespace

// The project fixture above holds traps. README.md and english.json are not locale files, and the
// listing file's whatsNew is not read. The release file's description and default.json's
// whatToTest are ignored, and release 3.0 is never read for 2.0. So only en-US and de-DE appear,
// with default held apart as defaults.
TEST(OwnLayoutRead, ReadsEveryFileOfAProjectForIOS) {
    TempDir repo;
    write(repo, project);
    const RepoListing listing = readOwn(repo, "2.0", "ios");

    EXPECT_EQ(listing.layout, MetadataLayout::morvu);
    ASSERT_EQ(listing.texts.size(), 2u);
    // at throws when the locale is missing, so a wrong language set fails loudly.
    const LocaleText& en = listing.texts.at("en-US");
    EXPECT_EQ(en.locale, "en-US");
    // Listing texts are trimmed: the leading spaces and trailing newline around the name are gone.
    EXPECT_EQ(en.name, "Koala Notes");
    EXPECT_EQ(en.description, "A");
    EXPECT_EQ(en.keywords, "notes,koala");
    // whatsNew comes from the release's file, trimmed; the listing file's own whatsNew is never
    // used.
    EXPECT_EQ(en.whatsNew, "Faster sync.");
    EXPECT_FALSE(en.promotionalText);
    EXPECT_EQ(listing.texts.at("de-DE").supportUrl, "https://example.com/de");

    ASSERT_TRUE(listing.defaults);
    EXPECT_EQ(listing.defaults->locale, "default");
    EXPECT_EQ(listing.defaults->supportUrl, "https://example.com");
    EXPECT_EQ(listing.defaults->whatsNew, "Bug fixes.");

    // files records, per locale and field, the file a value was read from; a field never read has
    // no entry.
    EXPECT_EQ(listing.files.at("en-US").at(F::name), "metadata/listing/en-US.json");
    EXPECT_EQ(listing.files.at("en-US").at(F::whatsNew), "metadata/releases/2.0/en-US.json");
    EXPECT_EQ(listing.files.at("default").at(F::whatsNew), "metadata/releases/2.0/default.json");
    EXPECT_EQ(listing.files.at("en-US").count(F::promotionalText), 0u);

    EXPECT_EQ(listing.copyright, "2026 Koala Ltd");
    // The lowercase declaration in app.json still reads as used, so the value is matched without
    // regard to case.
    EXPECT_EQ(listing.contentRights, ContentRights::used);

    ASSERT_TRUE(listing.review);
    EXPECT_EQ(listing.review->contactFirstName, "Ada");
    // The review merges both files: first name and password from the shared file, last name from
    // the release's review.json.
    EXPECT_EQ(listing.review->contactLastName, "Lovelace");
    EXPECT_EQ(listing.review->demoAccountRequired, true);
    EXPECT_FALSE(listing.review->notes); // review files have no platform members
    EXPECT_EQ(listing.demoPassword, "first");
    EXPECT_EQ(listing.demoPasswordFile, "metadata/review.json");

    ASSERT_TRUE(listing.release);
    EXPECT_EQ(listing.release->releaseType, "scheduled");
    EXPECT_EQ(listing.release->earliestReleaseDate, IsoDate::parse("2026-11-02T09:00:00Z"));
    EXPECT_EQ(listing.release->phased, true);
    EXPECT_EQ(listing.release->build, "42");

    // Test notes come from each release locale file's whatToTest, and default.json gives none.
    EXPECT_EQ(listing.testNotes, (std::map<std::string, std::string>{{"en-US", "Sync"}}));
    // The page is the release's whatsnew folder itself, not the HTML file inside it.
    EXPECT_EQ(listing.whatsNewPage, "metadata/releases/2.0/whatsnew");
}

TEST(OwnLayoutRead, APlatformsOwnValuesWinOnlyForThatPlatform) {
    TempDir repo;
    write(repo, project);
    const RepoListing mac = readOwn(repo, "2.0", "macos");
    const LocaleText& en = mac.texts.at("en-US");
    EXPECT_EQ(en.description, "B");
    EXPECT_EQ(en.promotionalText, ""); // null in the platform's member: set, and empty
    EXPECT_EQ(mac.resolved().at("en-US").promotionalText, "");
    EXPECT_EQ(mac.copyright, "2026 Koala Mac Ltd");
    EXPECT_EQ(mac.contentRights, ContentRights::used); // read from the top level only
    EXPECT_EQ(mac.testNotes.at("en-US"), "Sync on the Mac");
    ASSERT_TRUE(mac.release);
    EXPECT_FALSE(mac.release->phased);
    EXPECT_EQ(mac.release->build, "43");

    // With no platform, every platform member is skipped and only top-level values count.
    const RepoListing none = readOwn(repo, "2.0");
    EXPECT_EQ(none.texts.at("en-US").description, "A");
    EXPECT_EQ(none.copyright, "2026 Koala Ltd");
    EXPECT_EQ(none.release->phased, true);
}

// Without a version, nothing under metadata/releases/ is read, so whatsNew, release settings, test
// notes, the page and the release's review fields all stay empty.
TEST(OwnLayoutRead, WithoutAVersionOnlyTheAppsFiles) {
    TempDir repo;
    write(repo, project);
    const RepoListing listing = readOwn(repo);
    EXPECT_FALSE(listing.texts.at("en-US").whatsNew);
    EXPECT_FALSE(listing.defaults->whatsNew);
    EXPECT_FALSE(listing.release);
    EXPECT_TRUE(listing.testNotes.empty());
    EXPECT_FALSE(listing.whatsNewPage);
    EXPECT_EQ(listing.review->contactLastName, std::nullopt);
    EXPECT_EQ(listing.copyright, "2026 Koala Ltd");
}

TEST(OwnLayoutRead, SmallFilesAndTheirMeaning) {
    struct Row {
        const char* what;
        Files files;
        Opt version;
        Opt platform;
        std::function<void(const RepoListing&)> check;
    };
    // The content-rights rows show that whitespace-only and null declarations give none.
    // Surrounding whitespace and letter case are forgiven, and a platform's member never sets the
    // declaration. The review rows show that an empty review file still yields a review, that its
    // texts keep their spaces and that null leaves a field unset.
    const std::vector<Row> rows = {
        {"copyright only in macos", {{"metadata/app.json", R"({"macos":{"copyright":"Mac"}})"}}, {}, "ios",
         [](const RepoListing& l) { EXPECT_FALSE(l.copyright); }},
        {"copyright null", {{"metadata/app.json", R"({"copyright":null})"}}, {}, {},
         [](const RepoListing& l) {
             EXPECT_EQ(l.copyright, "");
             EXPECT_FALSE(l.isEmpty());
         }},
        {"content rights empty", {{"metadata/app.json", R"({"contentRightsDeclaration":"  "})"}}, {}, {},
         [](const RepoListing& l) { EXPECT_FALSE(l.contentRights); }},
        {"content rights null", {{"metadata/app.json", R"({"contentRightsDeclaration":null})"}}, {}, {},
         [](const RepoListing& l) { EXPECT_FALSE(l.contentRights); }},
        {"content rights not used",
         {{"metadata/app.json", R"({"contentRightsDeclaration":"Does_Not_Use_Third_Party_Content\n"})"}}, {}, {},
         [](const RepoListing& l) { EXPECT_EQ(l.contentRights, ContentRights::notUsed); }},
        {"content rights in ios only",
         {{"metadata/app.json", R"({"ios":{"contentRightsDeclaration":"USES_THIRD_PARTY_CONTENT"}})"}}, {}, "ios",
         [](const RepoListing& l) { EXPECT_FALSE(l.contentRights); }},
        {"empty review file", {{"metadata/review.json", "{}"}}, {}, {},
         [](const RepoListing& l) {
             ASSERT_TRUE(l.review);
             EXPECT_EQ(*l.review, ReviewInfo{});
             EXPECT_FALSE(l.isEmpty());
         }},
        {"review texts are not trimmed, null is missing",
         {{"metadata/review.json", R"({"notes":"  keep  ","contactPhone":null,"demoAccountRequired":null})"}}, {}, {},
         [](const RepoListing& l) {
             EXPECT_EQ(l.review->notes, "  keep  ");
             EXPECT_FALSE(l.review->contactPhone);
             EXPECT_FALSE(l.review->demoAccountRequired);
         }},
        {"the release's password wins",
         {{"metadata/review.json", R"({"demoAccountPassword":"first"})"},
          {"metadata/releases/1.0/review.json", R"({"demoAccountPassword":" second "})"}},
         "1.0", {},
         [](const RepoListing& l) {
             EXPECT_EQ(l.demoPassword, " second ");
             EXPECT_EQ(l.demoPasswordFile, "metadata/releases/1.0/review.json");
         }},
        {"an empty password keeps the earlier one",
         {{"metadata/review.json", R"({"demoAccountPassword":"first"})"},
          {"metadata/releases/1.0/review.json", R"({"demoAccountPassword":""})"}},
         "1.0", {},
         [](const RepoListing& l) {
             EXPECT_EQ(l.demoPassword, "first");
             EXPECT_EQ(l.demoPasswordFile, "metadata/review.json");
         }},
        {"whatsnew as a file is no page", {{"metadata/releases/1.0/whatsnew", "x"}}, "1.0", {},
         [](const RepoListing& l) { EXPECT_FALSE(l.whatsNewPage); }},
        {"release values are not trimmed", {{"metadata/releases/1.0/release.json", R"({"build":" 7 ","x":[1]})"}},
         "1.0", {},
         [](const RepoListing& l) {
             ASSERT_TRUE(l.release);
             EXPECT_EQ(l.release->build, " 7 ");
         }},
        {"an empty whatToTest is a note", {{"metadata/releases/1.0/fr.json", R"({"whatToTest":null})"}}, "1.0", {},
         [](const RepoListing& l) { EXPECT_EQ(l.testNotes.at("fr"), ""); }},
        {"a locale file without fields adds no language",
         {{"metadata/listing/it.json", R"({"whatsNew":"only in releases","other":1})"}}, {}, {},
         [](const RepoListing& l) {
             EXPECT_TRUE(l.texts.empty());
             EXPECT_TRUE(l.files.empty());
         }},
        {"another platform's bad member is ignored",
         {{"metadata/listing/en.json", R"({"name":"N","ios":"text","tvos":{"subtitle":"S"}})"}}, {}, "macos",
         [](const RepoListing& l) { EXPECT_EQ(l.texts.at("en").name, "N"); }},
    };
    for (const auto& row : rows) {
        // SCOPED_TRACE tags every expectation inside check with the row's name.
        SCOPED_TRACE(row.what);
        TempDir repo;
        write(repo, row.files);
        row.check(readOwn(repo, row.version, row.platform));
    }
}

// Each refusal names the file. An empty file or a trailing comma counts as no JSON object. A
// platform's member must be an object, and shared fields such as name cannot appear inside one. A
// directory in a file's place is refused as not a regular file.
TEST(OwnLayoutRefusals, EachMessageNamesTheFile) {
    const std::string reviewKeys =
        " isn't what morvu reads: contactFirstName, contactLastName, contactPhone, contactEmail, demoAccountName, "
        "demoAccountPassword, demoAccountRequired and notes.";
    const std::string releaseKeys =
        " isn't what morvu reads: releaseType, earliestReleaseDate (as 2026-11-02T09:00:00Z), phased and build.";
    struct Row {
        Files files;
        Opt version;
        Opt platform;
        std::string message;
    };
    // Review files get one general message listing the keys read, except that a password that is
    // not text gets its own message, which wins when both faults occur. Release files need a full
    // timestamp, and years outside 1 to 9999 in UTC are refused.
    const std::vector<Row> rows = {
        {{{"metadata/listing/en-US.json", "[1]"}}, {}, {}, "metadata/listing/en-US.json isn't a JSON object."},
        {{{"metadata/listing/en-US.json", ""}}, {}, {}, "metadata/listing/en-US.json isn't a JSON object."},
        {{{"metadata/listing/en-US.json", R"({"name":"x",})"}}, {}, {},
         "metadata/listing/en-US.json isn't a JSON object."},
        {{{"metadata/listing/en-US.json", R"({"keywords":["a"]})"}}, {}, {},
         "metadata/listing/en-US.json: keywords isn't text or null."},
        {{{"metadata/listing/default.json", R"({"ios":{"description":5}})"}}, {}, "ios",
         "metadata/listing/default.json: description isn't text or null."},
        {{{"metadata/listing/en-US.json", R"({"ios":"x"})"}}, {}, "ios",
         "metadata/listing/en-US.json: ios isn't an object of what's that platform's own."},
        {{{"metadata/listing/en-US.json", R"({"ios":{"subtitle":"S","name":"N","description":"D"}})"}}, {}, "ios",
         "metadata/listing/en-US.json: name is the app's on every platform in App Store Connect, so it can't be "
         "ios's own: say it once, outside ios."},
        {{{"metadata/listing/en-US.json", R"({"visionos":{"privacyChoicesUrl":"https://x"}})"}}, {}, "visionos",
         "metadata/listing/en-US.json: privacyChoicesUrl is the app's on every platform in App Store Connect, so it "
         "can't be visionos's own: say it once, outside visionos."},
        {{{"metadata/app.json", "null"}}, {}, {}, "metadata/app.json isn't a JSON object."},
        {{{"metadata/app.json/inside", "x"}}, {}, {}, "metadata/app.json isn't a regular file, so it isn't read."},
        {{{"metadata/app.json", R"({"copyright":2026})"}}, {}, {}, "metadata/app.json: copyright isn't text or null."},
        {{{"metadata/app.json", R"({"macos":{"name":"N"}})"}}, {}, "macos",
         "metadata/app.json: name is the app's on every platform in App Store Connect, so it can't be macos's own: "
         "say it once, outside macos."},
        {{{"metadata/app.json", R"({"contentRightsDeclaration":"yes"})"}}, {}, {},
         "metadata/app.json: contentRightsDeclaration is DOES_NOT_USE_THIRD_PARTY_CONTENT or "
         "USES_THIRD_PARTY_CONTENT."},
        {{{"metadata/app.json", R"({"contentRightsDeclaration":true})"}}, {}, {},
         "metadata/app.json: contentRightsDeclaration isn't text or null."},
        {{{"metadata/review.json", R"({"demoAccountPassword":42,"contactFirstName":7})"}}, {}, {},
         "metadata/review.json: demoAccountPassword isn't text."},
        {{{"metadata/review.json", R"({"contactFirstName":7})"}}, {}, {}, "metadata/review.json" + reviewKeys},
        {{{"metadata/review.json", R"({"demoAccountRequired":"yes"})"}}, {}, {}, "metadata/review.json" + reviewKeys},
        {{{"metadata/review.json", "not json"}}, {}, {}, "metadata/review.json" + reviewKeys},
        {{{"metadata/review.json", R"(["x"])"}}, {}, {}, "metadata/review.json" + reviewKeys},
        {{{"metadata/releases/1.0/de.json", R"({"whatsNew":{}})"}}, "1.0", {},
         "metadata/releases/1.0/de.json: whatsNew isn't text or null."},
        {{{"metadata/releases/1.0/de.json", R"({"whatToTest":1})"}}, "1.0", {},
         "metadata/releases/1.0/de.json: whatToTest isn't text or null."},
        {{{"metadata/releases/1.0/de.json", R"({"tvos":{"whatToTest":false}})"}}, "1.0", "tvos",
         "metadata/releases/1.0/de.json: whatToTest isn't text or null."},
        {{{"metadata/releases/1.0/release.json", R"({"earliestReleaseDate":"2026-11-02"})"}}, "1.0", {},
         "metadata/releases/1.0/release.json" + releaseKeys},
        // Read in an answer, but never sent: the tool sends only years 1 to 9999 in UTC.
        {{{"metadata/releases/1.0/release.json", R"({"earliestReleaseDate":"0000-06-01T00:00:00Z"})"}}, "1.0", {},
         "metadata/releases/1.0/release.json" + releaseKeys},
        {{{"metadata/releases/1.0/release.json", R"({"ios":{"earliestReleaseDate":"9999-12-31T23:30:00-01:00"}})"}},
         "1.0", "ios", "metadata/releases/1.0/release.json" + releaseKeys},
        {{{"metadata/releases/1.0/release.json", R"({"build":42})"}}, "1.0", {},
         "metadata/releases/1.0/release.json" + releaseKeys},
        {{{"metadata/releases/1.0/release.json", R"({"ios":{"phased":"yes"}})"}}, "1.0", "ios",
         "metadata/releases/1.0/release.json" + releaseKeys},
        {{{"metadata/releases/1.0/release.json", R"({"ios":[]})"}}, "1.0", "ios",
         "metadata/releases/1.0/release.json: ios isn't an object of what's that platform's own."},
        {{{"metadata/releases/1.0/release.json", "{"}}, "1.0", {}, "metadata/releases/1.0/release.json isn't a JSON object."},
        {{{"metadata/releases/1.0/review.json", R"({"notes":false})"}}, "1.0", {},
         "metadata/releases/1.0/review.json" + reviewKeys},
    };
    // Each row gets a fresh repository, so only that row's broken file exists.
    for (const auto& row : rows) {
        TempDir repo;
        write(repo, row.files);
        EXPECT_EQ(refusal(repo, row.version, row.platform), row.message) << row.files.front().first;
    }
}

// Every file in the list is broken. Each pass reads, records the path the refusal names and
// removes that file, so the next read names the next file in reading order.
TEST(OwnLayoutRefusals, TheFirstFileInReadingOrderIsNamed) {
    // Reading order: listing files by locale, app.json, review.json, the release's What's New
    // files, its What to Test files, release.json, the release's review.json.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"metadata/releases/1.0/review.json", R"({"notes":1})"},
        {"metadata/releases/1.0/release.json", "[]"},
        {"metadata/releases/1.0/en.json", R"({"whatToTest":1})"},
        {"metadata/releases/1.0/fr.json", R"({"whatsNew":1})"},
        {"metadata/review.json", R"({"notes":1})"},
        {"metadata/app.json", "[]"},
        {"metadata/listing/fr.json", "[]"},
        {"metadata/listing/de.json", "[]"},
    };
    TempDir repo;
    std::vector<std::string> named;
    for (const auto& [path, content] : broken) repo.write(path, content);
    // One pass per broken file; a pass that names an already-removed path would make the final
    // list wrong.
    for (std::size_t i = 0; i < broken.size(); ++i) {
        std::string message = refusal(repo, "1.0", std::nullopt);
        // The path ends at the first colon or space, since messages read either "path: ..." or
        // "path isn't ...".
        named.push_back(message.substr(0, message.find_first_of(": ")));
        fs::remove(repo.path() / named.back());
    }
    // de.json before fr.json shows locales are read in sorted order. fr.json's whatsNew before
    // en.json's whatToTest shows every What's New file is read before any What to Test file.
    EXPECT_EQ(named, (std::vector<std::string>{"metadata/listing/de.json", "metadata/listing/fr.json",
                                              "metadata/app.json", "metadata/review.json",
                                              "metadata/releases/1.0/fr.json", "metadata/releases/1.0/en.json",
                                              "metadata/releases/1.0/release.json",
                                              "metadata/releases/1.0/review.json"}));
    // Once every broken file is gone, the read goes through.
    EXPECT_NO_THROW(readOwn(repo, "1.0"));
}

// A directory where review.json belongs is refused rather than skipped.
TEST(OwnLayoutRefusals, AReviewFileThatIsNoRegularFileIsRefusedNamingIt) {
    TempDir repo;
    fs::create_directories(repo.path() / "metadata/review.json");
    EXPECT_EQ(refusal(repo, std::nullopt, std::nullopt), "metadata/review.json isn't a regular file, so it isn't read.");
}

// The version becomes a folder name under metadata/releases/. Path steps, a leading dot and the
// empty string are refused before anything is read, so the file outside the repository is never
// reached.
TEST(OwnLayoutRefusals, AVersionThatWouldLeadElsewhereIsRefused) {
    TempDir outside;
    outside.write("x/en-US.json", R"({"whatsNew":"outside"})");
    outside.write("repo/metadata/listing/en-US.json", R"({"name":"N"})");
    for (const char* hostile : {"../../../x", "1.0/../../../../x", "..", ".hidden", ""}) {
        try {
            Metadata::read(MetadataLayout::morvu, outside.path() / "repo", std::string(hostile), std::nullopt);
            ADD_FAILURE() << hostile << " was read";
        } catch (const CLIError& e) {
            EXPECT_EQ(e.kind(), CLIError::Kind::failed);
            EXPECT_EQ(e.description(),
                      "The version \"" + std::string(hostile) + "\" can't name a folder in metadata/releases/.");
        }
    }
}

// reviewJSON reads one review file by relative path. A null password gives none, while the other
// fields keep their meaning.
TEST(OwnLayoutReviewFile, GivesTheReviewAndThePasswordForTheWriter) {
    TempDir repo;
    repo.write("metadata/review.json", R"({"contactEmail":"a@example.com","demoAccountPassword":"pw"})");
    auto file = Metadata::reviewJSON(repo.path(), "metadata/review.json");
    EXPECT_EQ(file.review.contactEmail, "a@example.com");
    EXPECT_EQ(file.password, "pw");
    repo.write("metadata/review.json", R"({"demoAccountPassword":null})");
    EXPECT_FALSE(Metadata::reviewJSON(repo.path(), "metadata/review.json").password);
}

} // namespace morvu::OwnLayoutTests
