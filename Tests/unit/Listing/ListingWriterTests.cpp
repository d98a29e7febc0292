/*
 * Tests the metadata writer: Metadata::files turns a VersionListing into a map from
 * repository-relative path to file text for one layout (morvu's own JSON, the json layout or
 * fastlane), merging with whatever already sits under the given root. Metadata::dropped names the
 * files a layout would leave with nothing in them. saysNothing and saysOtherwise judge an existing
 * file's text against what would replace it. Each test fills a TempDir, calls the writer and
 * compares the returned map exactly. Several also check that the writer only reads the disk and
 * leaves writing to its caller.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/JsonFile.h"
#include "MorvuCLI/Listing/ListingWriter.h"
#include "support/Fixtures.h"

namespace morvu::ListingWriterTests {
namespace {

using Files = std::map<std::string, std::string>;

// The file text of a JSON document written compactly here for reading's sake.
std::string file(std::string_view json) { return JsonFile::text(JsonText::parse(json)); }

// An en-US text with most fields set and an empty subtitle. The own layout writes no subtitle key
// for it, and fastlane gives it no subtitle.txt but lists that file as dropped.
LocaleText english() {
    LocaleText text("en-US");
    text.name = "Koala Notes";
    text.subtitle = ""; // App Store Connect's empty text is no text
    text.description = "Notes for koalas.";
    text.keywords = "a,b";
    text.whatsNew = "Fixes.";
    text.supportUrl = "https://example.com/help";
    return text;
}

Metadata::VersionListing fullListing() {
    Metadata::VersionListing listing;
    listing.version = "1.2";
    listing.platform = "ios";
    listing.texts = {english(), LocaleText("fr-FR")};
    listing.texts[1].name = "Notes de koala";
    listing.copyright = "2026 Koala Ltd";
    ReviewInfo review;
    review.contactFirstName = "Ada";
    review.contactEmail = "ada@example.com";
    review.demoAccountName = "";
    review.demoAccountRequired = true;
    listing.review = review;
    // The fields run releaseType, earliestReleaseDate, phased, build. The date carries a +02:00
    // offset, which the writer converts to UTC, so 11:00 is written as 09:00Z.
    listing.release = ReleaseSettings{"scheduled", IsoDate::parse("2026-11-02T11:00:00+02:00"), true, std::nullopt};
    listing.contentRights = ContentRights::used;
    listing.appReviewInfo = true;
    return listing;
}

// Writes each fixture file under the root, creating folders as TempDir::write needs; the map gives
// them in path order.
void writeAll(const test::TempDir& root, const Files& files) {
    for (const auto& [path, content] : files) root.write(path, content);
}

TEST(ListingWriter, WritesTheOwnLayoutIntoAnEmptyRepository) {
    test::TempDir root;
    const Files files = Metadata::files(MetadataLayout::morvu, root.path(), fullListing());
    const Files expected{
        {"metadata/listing/en-US.json",
         "{\n  \"description\": \"Notes for koalas.\",\n  \"keywords\": \"a,b\",\n  \"name\": \"Koala Notes\",\n"
         "  \"supportUrl\": \"https://example.com/help\"\n}\n"},
        {"metadata/listing/fr-FR.json", "{\n  \"name\": \"Notes de koala\"\n}\n"},
        {"metadata/releases/1.2/en-US.json", "{\n  \"whatsNew\": \"Fixes.\"\n}\n"},
        {"metadata/app.json",
         "{\n  \"contentRightsDeclaration\": \"USES_THIRD_PARTY_CONTENT\",\n  \"copyright\": \"2026 Koala Ltd\"\n}\n"},
        {"metadata/releases/1.2/release.json",
         "{\n  \"earliestReleaseDate\": \"2026-11-02T09:00:00Z\",\n  \"phased\": true,\n  \"releaseType\": \"scheduled\"\n}\n"},
        {"metadata/review.json",
         "{\n  \"contactEmail\": \"ada@example.com\",\n  \"contactFirstName\": \"Ada\",\n  \"demoAccountName\": \"\",\n"
         "  \"demoAccountRequired\": true\n}\n"},
    };
    EXPECT_EQ(files, expected);

    // Pulled again over its own files, nothing says otherwise and every text comes out the same.
    writeAll(root, files);
    const Files again = Metadata::files(MetadataLayout::morvu, root.path(), fullListing());
    EXPECT_EQ(again, expected);
    // saysOtherwise false on each file means the fresh text neither changes nor removes any value
    // the file already holds.
    for (const auto& [path, content] : again) EXPECT_FALSE(Metadata::saysOtherwise(test::readFile(root.path() / path), content)) << path;
}

// One listing file, metadata/listing/en-US.json, before and after a pull that gives only the
// description (a version field) or only the name (shared by every platform).
TEST(ListingWriter, MergesEachPlatformsValuesIntoTheFilesOnDisk) {
    // One merge scenario. before is the file's text ahead of the pull and first is firstPlatform.
    // field and value say which single text the pull carries, and after is the expected file text.
    struct Case {
        const char* what;
        std::optional<std::string> before; // none: no file yet
        bool first;
        const char* platform;
        ListingField field;
        std::optional<std::string> value;
        std::optional<std::string> after; // none: the writer gives no such file
    };
    const auto description = ListingField::description;
    const auto name = ListingField::name;
    // The rules these rows pin down: the first platform writes the top level and strips that field
    // from its own member, dropping the member once it is empty. A later platform writes into its
    // member only when it differs from the top level, and deletes its entry once it matches again.
    // An absent value becomes null only where a key or a differing top-level value exists. A
    // shared field such as name always goes to the top level and clears platform copies.
    const Case cases[] = {
        {"first, present", R"({"description":"A"})", true, "ios", description, "B", R"({"description":"B"})"},
        {"first, absent over a value", R"({"description":"A"})", true, "ios", description, std::nullopt, R"({"description":null})"},
        {"first, absent over no key", R"({"note":"kept"})", true, "ios", description, std::nullopt, R"({"note":"kept"})"},
        {"first, absent over null", R"({"description":null})", true, "ios", description, std::nullopt, R"({"description":null})"},
        {"first, no file, absent", std::nullopt, true, "ios", description, std::nullopt, std::nullopt},
        {"first, no file, present", std::nullopt, true, "ios", description, "B", R"({"description":"B"})"},
        {"first, its own member repeats the top level", R"({"description":"A","ios":{"description":"Z"},"macos":{"description":"M"}})",
         true, "ios", description, "A", R"({"description":"A","macos":{"description":"M"}})"},
        {"first, its member keeps what it doesn't speak for", R"({"ios":{"description":"Z","hand":1}})", true, "ios", description,
         "A", R"({"description":"A","ios":{"hand":1}})"},
        {"later, same as the top level", R"({"description":"A"})", false, "macos", description, "A", R"({"description":"A"})"},
        {"later, differs", R"({"description":"A"})", false, "macos", description, "B",
         R"({"description":"A","macos":{"description":"B"}})"},
        {"later, absent where the top has a value", R"({"description":"A"})", false, "macos", description, std::nullopt,
         R"({"description":"A","macos":{"description":null}})"},
        {"later, present over a null top", R"({"description":null})", false, "macos", description, "B",
         R"({"description":null,"macos":{"description":"B"}})"},
        {"later, absent over a null top", R"({"description":null,"macos":{"description":"B"}})", false, "macos", description,
         std::nullopt, R"({"description":null})"},
        {"later, back to the top level's value", R"({"description":"A","macos":{"description":"B","other":2}})", false, "macos",
         description, "A", R"({"description":"A","macos":{"other":2}})"},
        {"later, no file, present", std::nullopt, false, "macos", description, "B", R"({"macos":{"description":"B"}})"},
        {"later, no file, absent", std::nullopt, false, "macos", description, std::nullopt, std::nullopt},
        {"later, shared, present", R"({"name":"N","macos":{"name":"X"}})", false, "macos", name, "M", R"({"name":"M"})"},
        {"later, shared, absent", R"({"name":"N"})", false, "macos", name, std::nullopt, R"({"name":null})"},
        {"later, shared, absent over no key", R"({"ios":{"description":"I"}})", false, "macos", name, std::nullopt,
         R"({"ios":{"description":"I"}})"},
        {"first, shared, present", R"({"name":"N"})", true, "ios", name, "M", R"({"name":"M"})"},
    };
    for (const auto& c : cases) {
        // A fresh root per case keeps one case's file from becoming the next case's "before".
        test::TempDir root;
        if (c.before) root.write("metadata/listing/en-US.json", *c.before);
        Metadata::VersionListing listing;
        listing.version = "1.2";
        listing.platform = c.platform;
        listing.firstPlatform = c.first;
        LocaleText text("en-US");
        // Only the one field is set, so every other field of the en-US text stays unset and must
        // leave the file's other keys alone.
        text[c.field] = c.value;
        listing.texts = {text};

        Files expected;
        // With no after, the expected map is empty: the writer must not give the file at all, not
        // even as an empty object.
        if (c.after) expected["metadata/listing/en-US.json"] = file(*c.after);
        // Passing expected texts through file() formats them as the writer does, so the comparison
        // is exact text against text.
        EXPECT_EQ(Metadata::files(MetadataLayout::morvu, root.path(), listing), expected) << c.what;
    }
}

TEST(ListingWriter, KeepsWhatTheOwnLayoutDoesNotSpeakFor) {
    test::TempDir root;
    root.write("metadata/app.json", R"({"contentRightsDeclaration":"USES_THIRD_PARTY_CONTENT","copyright":"old"})");
    root.write("metadata/releases/1.2/release.json", R"({"build":"45","releaseType":"manual","macos":{"build":"46"}})");
    root.write("metadata/releases/1.2/fr-FR.json", R"({"whatToTest":"Everything","whatsNew":"Old"})");
    Metadata::VersionListing listing;
    listing.version = "1.2";
    listing.platform = "ios";
    listing.texts = {LocaleText("fr-FR")};
    listing.copyright = ""; // an empty copyright line is none
    // Only phased is given, so release.json ends with phased true while the old build and
    // releaseType are nulled.
    listing.release = ReleaseSettings{std::nullopt, std::nullopt, true, std::nullopt};

    const Files expected{
        {"metadata/app.json", file(R"({"contentRightsDeclaration":"USES_THIRD_PARTY_CONTENT","copyright":null})")},
        {"metadata/releases/1.2/release.json",
         file(R"({"build":null,"macos":{"build":"46"},"phased":true,"releaseType":null})")},
        {"metadata/releases/1.2/fr-FR.json", file(R"({"whatToTest":"Everything","whatsNew":null})")},
    };
    EXPECT_EQ(Metadata::files(MetadataLayout::morvu, root.path(), listing), expected);
}

// Which review file gets written: the release's review.json if one exists, unless appReviewInfo is
// set, which always picks the shared metadata/review.json. Of the old file only
// demoAccountPassword is carried into the fresh text; every other key is replaced by the listing's
// review.
TEST(ListingWriter, ChoosesTheReviewFileAndCarriesOnlyItsPasswordOver) {
    ReviewInfo review;
    review.contactLastName = "Lovelace";
    // The expected texts with and without the carried-over password, both formatted by file() as
    // the writer formats them.
    const std::string withoutPassword = file(R"({"contactLastName":"Lovelace"})");
    const std::string withPassword = file(R"({"contactLastName":"Lovelace","demoAccountPassword":"secret"})");
    const std::string shared = "metadata/review.json";
    const std::string release = "metadata/releases/1.2/review.json";
    struct Case {
        const char* what;
        Files before;
        bool appReviewInfo;
        bool first;
        Files after;
    };
    // An empty password, a file the review reader would refuse (notes as a number) and a file that
    // is not JSON all count as holding no password. A later platform writes no review file at all.
    const Case cases[] = {
        {"no review file, not asked for", {}, false, true, {}},
        {"no review file, asked for", {}, true, true, {{shared, withoutPassword}}},
        {"the shared file's password stays, nothing else of it",
         {{shared, R"({"contactFirstName":"Old","demoAccountPassword":"secret","hand":1})"}}, false, true, {{shared, withPassword}}},
        {"only the release's file", {{release, R"({"demoAccountPassword":"secret"})"}}, false, true, {{release, withPassword}}},
        {"the release's file wins over the shared one",
         {{release, R"({"notes":"x"})"}, {shared, R"({"demoAccountPassword":"secret"})"}}, false, true, {{release, withoutPassword}}},
        {"asked for: the shared file, the release's left alone", {{release, R"({"demoAccountPassword":"secret"})"}}, true, true,
         {{shared, withoutPassword}}},
        {"an empty password is none", {{shared, R"({"demoAccountPassword":""})"}}, false, true, {{shared, withoutPassword}}},
        {"a file the reader refuses holds no password", {{shared, R"({"demoAccountPassword":"secret","notes":5})"}}, false, true,
         {{shared, withoutPassword}}},
        {"a file that isn't JSON holds no password", {{shared, "secret"}}, true, true, {{shared, withoutPassword}}},
        {"a later platform never touches it", {{shared, R"({"demoAccountPassword":"secret"})"}}, true, false, {}},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        // Each case's "before" files are written into a fresh root, so every case starts from its
        // own disk state.
        writeAll(root, c.before);
        Metadata::VersionListing listing;
        listing.version = "1.2";
        listing.platform = c.first ? "ios" : "macos";
        listing.firstPlatform = c.first;
        listing.review = review;
        listing.appReviewInfo = c.appReviewInfo;
        EXPECT_EQ(Metadata::files(MetadataLayout::morvu, root.path(), listing), c.after) << c.what;
    }

    // With review unset the listing has nothing to write, so even an existing file with a password
    // and appReviewInfo true give an empty map.
    test::TempDir root;
    root.write(shared, R"({"demoAccountPassword":"secret"})");
    Metadata::VersionListing listing;
    listing.version = "1.2";
    listing.appReviewInfo = true;
    EXPECT_TRUE(Metadata::files(MetadataLayout::morvu, root.path(), listing).empty())
        << "without App Store Connect's review information there is no review file";
}

// An existing own-layout file that parses as JSON but is not an object stops the whole write with
// a failed CLIError naming its relative path.
TEST(ListingWriter, RefusesAnOwnLayoutFileThatIsNotAJSONObject) {
    test::TempDir root;
    root.write("metadata/listing/en-US.json", "[1]");
    Metadata::VersionListing listing;
    listing.version = "1.2";
    listing.texts = {english()};
    try {
        Metadata::files(MetadataLayout::morvu, root.path(), listing);
        // Reached only when Metadata::files returns instead of throwing.
        FAIL() << "no refusal";
    } catch (const CLIError& error) {
        EXPECT_EQ(error.kind(), CLIError::Kind::failed);
        EXPECT_EQ(error.description(), "metadata/listing/en-US.json isn't a JSON object.");
    }
}

// fastlane gets one .txt per value, ending in a newline. The existing name.txt is replaced
// outright rather than merged, and empty or unset values give no file. The review_information
// files appear even for a later platform without appReviewInfo. Release settings and content
// rights have no fastlane file here.
TEST(ListingWriter, WritesFastlaneTextFilesFresh) {
    test::TempDir root;
    root.write("fastlane/metadata/en-US/name.txt", "Old name\n");
    auto listing = fullListing();
    listing.firstPlatform = false; // neither the platform nor the request for App Review information matter
    listing.appReviewInfo = false;
    // An empty notes text, like the empty demoAccountName, gives no review_information file.
    listing.review->notes = "";
    const Files expected{
        {"fastlane/metadata/en-US/name.txt", "Koala Notes\n"},
        {"fastlane/metadata/en-US/description.txt", "Notes for koalas.\n"},
        {"fastlane/metadata/en-US/keywords.txt", "a,b\n"},
        {"fastlane/metadata/en-US/release_notes.txt", "Fixes.\n"},
        {"fastlane/metadata/en-US/support_url.txt", "https://example.com/help\n"},
        {"fastlane/metadata/fr-FR/name.txt", "Notes de koala\n"},
        {"fastlane/metadata/copyright.txt", "2026 Koala Ltd\n"},
        {"fastlane/metadata/review_information/first_name.txt", "Ada\n"},
        {"fastlane/metadata/review_information/email_address.txt", "ada@example.com\n"},
    };
    EXPECT_EQ(Metadata::files(MetadataLayout::fastlane, root.path(), listing), expected);
}

// dropped names, in path order, each fastlane file whose value App Store Connect leaves empty or
// unset. For en-US that is the blank subtitle and the never-set URLs and promotional text; for
// fr-FR it is every text but the name. The review part lists the fields the review leaves blank or
// unset.
TEST(ListingWriter, NamesTheFilesOfWhatAppStoreConnectLeavesEmpty) {
    test::TempDir root;
    auto listing = fullListing();
    listing.review->notes = "";
    const std::string en = "fastlane/metadata/en-US/", fr = "fastlane/metadata/fr-FR/",
                      review = "fastlane/metadata/review_information/";
    using Paths = std::vector<std::string>;
    EXPECT_EQ(Metadata::dropped(MetadataLayout::fastlane, root.path(), listing),
              (Paths{en + "marketing_url.txt", en + "privacy_choices_url.txt", en + "privacy_url.txt",
                     en + "promotional_text.txt", en + "subtitle.txt", fr + "description.txt", fr + "keywords.txt",
                     fr + "marketing_url.txt", fr + "privacy_choices_url.txt", fr + "privacy_url.txt",
                     fr + "promotional_text.txt", fr + "release_notes.txt", fr + "subtitle.txt", fr + "support_url.txt",
                     review + "demo_user.txt", review + "last_name.txt", review + "notes.txt", review + "phone_number.txt"}));

    // No copyright names its file; no App Review information at all leaves its files alone.
    listing.copyright = "";
    // Without any review, dropped does not claim the review_information files, since nothing is
    // known about them.
    listing.review.reset();
    auto fastlane = Metadata::dropped(MetadataLayout::fastlane, root.path(), listing);
    EXPECT_NE(std::find(fastlane.begin(), fastlane.end(), "fastlane/metadata/copyright.txt"), fastlane.end());
    EXPECT_TRUE(std::none_of(fastlane.begin(), fastlane.end(), [&](const std::string& path) { return path.starts_with(review); }));

    // The JSON layout: French has app information only, so its version file holds nothing.
    EXPECT_EQ(Metadata::dropped(MetadataLayout::json, root.path(), fullListing()), Paths{"metadata/version/1.2/fr-FR.json"});
    // The own layout never drops a file; an empty value becomes a null key inside the kept file.
    EXPECT_EQ(Metadata::dropped(MetadataLayout::morvu, root.path(), fullListing()), Paths{}) << "it writes null instead";
    // root was never written in this test, so an empty folder proves dropped only computes paths.
    EXPECT_TRUE(test::entryNames(root.path()).empty()) << "the writer never touches the disk";
}

// saysNothing decides by extension. A .txt says nothing only when it is whitespace, so "{}" there
// is text. A .json says nothing only when it parses as an empty object, whatever its spacing. A
// null member, an array or broken JSON all say something.
TEST(ListingWriter, AFileToRemoveSaysNothingOnlyWhenBlankOrAnEmptyObject) {
    struct Case {
        const char* path;
        const char* existing;
        bool nothing;
    };
    const Case cases[] = {
        {"a.txt", "", true},        {"a.txt", " \n\t\r\n", true}, {"a.txt", "x\n", false},
        {"a.txt", "{}", false},     {"a.json", "{}\n", true},     {"a.json", "{ }", true},
        {"a.json", "{\"a\":null}", false}, {"a.json", "[]", false}, {"a.json", "{", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Metadata::saysNothing(c.path, c.existing), c.nothing) << c.path << " " << c.existing;
}

// The json layout puts name in metadata/app-info/<locale>.json and the version fields, whatsNew
// included, in <folder>/1.2/<locale>.json. German has no name, so it gets no app-info file, and
// its empty privacy URL is left out.
TEST(ListingWriter, WritesTheJSONLayoutIntoTheVersionsFolderOnlyWhenThatIsAFolder) {
    auto listing = fullListing();
    listing.texts.push_back(LocaleText("de-DE"));
    listing.texts.back().promotionalText = "Neu";
    listing.texts.back().privacyPolicyUrl = "";
    const std::string enVersion =
        file(R"({"description":"Notes for koalas.","keywords":"a,b","supportUrl":"https://example.com/help","whatsNew":"Fixes."})");
    auto expected = [&](const std::string& folder) {
        return Files{
            {"metadata/app-info/en-US.json", file(R"({"name":"Koala Notes"})")},
            {folder + "/1.2/en-US.json", enVersion},
            {"metadata/app-info/fr-FR.json", file(R"({"name":"Notes de koala"})")},
            {folder + "/1.2/de-DE.json", file(R"({"promotionalText":"Neu"})")},
        };
    };
    {
        test::TempDir root;
        EXPECT_EQ(Metadata::files(MetadataLayout::json, root.path(), listing), expected("metadata/version"));
    }
    {
        test::TempDir root;
        // A regular file named metadata/versions does not count as the versions folder, so the
        // writer keeps metadata/version.
        root.write("metadata/versions", "a file, not a folder");
        EXPECT_EQ(Metadata::files(MetadataLayout::json, root.path(), listing), expected("metadata/version"));
    }
    {
        test::TempDir root;
        std::filesystem::create_directories(root.path() / "metadata/versions");
        // Only an existing directory named metadata/versions switches the folder name.
        EXPECT_EQ(Metadata::files(MetadataLayout::json, root.path(), listing), expected("metadata/versions"));
    }
}

TEST(ListingWriter, RefusesNamesFromTheServiceThatCannotBeOnePlainSegment) {
    test::TempDir root;
    // Returns "" when the write goes through, else the refusal's text. Each listing carries a
    // description so that every layout has a file whose name the locale must form.
    auto refusal = [&](MetadataLayout layout, const std::string& locale, const std::string& version) -> std::string {
        Metadata::VersionListing listing;
        listing.version = version;
        listing.texts = {LocaleText(locale)};
        listing.texts[0].description = "D";
        try {
            Metadata::files(layout, root.path(), listing);
            return "";
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            return error.description();
        }
    };
    const std::string badLocale =
        "App Store Connect's language \"../x\" can't name a file in the repository, so nothing was written.";
    const std::string badVersion =
        "App Store Connect's version \"1.0/../../y\" can't name a folder in the repository, so nothing was written.";
    // A locale that would climb out of its folder is refused in every layout, and a plain one is
    // accepted in each.
    for (auto layout : MetadataLayout::allCases()) {
        EXPECT_EQ(refusal(layout, "../x", "1.2"), badLocale) << layout.rawValue();
        EXPECT_EQ(refusal(layout, "en-US", "1.2"), "") << layout.rawValue();
    }
    // A version naming a folder is checked only by the layouts that put versions in folders.
    EXPECT_EQ(refusal(MetadataLayout::morvu, "en-US", "1.0/../../y"), badVersion);
    EXPECT_EQ(refusal(MetadataLayout::json, "en-US", "1.0/../../y"), badVersion);
    EXPECT_EQ(refusal(MetadataLayout::fastlane, "en-US", "1.0/../../y"), "") << "fastlane's files name no version";

    // Refused locales include a slash, a path step, the reserved default, the empty string, an
    // underscore and a control character.
    for (const char* locale : {"en/US", "en-US/..", "default", "", "en_US", "..", "e\n"})
        EXPECT_NE(refusal(MetadataLayout::morvu, locale, "1.2"), "") << locale;
    // Versions must be one segment that does not start with a dot and holds no space, backslash or
    // newline. The accepted ones show that plus signs and hyphens are fine.
    for (const char* version : {"..", ".", "", ".1", "1.0 beta", "1\\2", "1.2\n"})
        EXPECT_NE(refusal(MetadataLayout::morvu, "en-US", version), "") << version;
    for (const char* version : {"1.2", "2.0.1+beta-3", "10"}) EXPECT_EQ(refusal(MetadataLayout::morvu, "en-US", version), "") << version;
    // None of the attempts, refused or accepted, created anything under root.
    EXPECT_TRUE(test::entryNames(root.path()).empty()) << "the writer never touches the disk";
}

// saysOtherwise is true only when a value held by the existing text is changed or removed. Added
// keys never count. Objects are compared key by key at any depth, but an array must match whole.
// Numbers compare by value, so 1 equals 1.0, while a number and a boolean differ. Spacing is
// ignored. Non-object JSON and plain text compare as wholes, and an unparsable existing file is
// compared as text.
TEST(ListingWriter, SaysOtherwiseOnlyWhenAValueTheFileHoldsChangesOrGoes) {
    struct Case {
        const char* existing;
        const char* fresh;
        bool otherwise;
    };
    const Case cases[] = {
        {R"({"a":"1"})", R"({"a":"1","b":"2"})", false},
        {R"({"a":"1"})", R"({"a":"2"})", true},
        {R"({"a":"1"})", R"({"b":"2"})", true},
        {R"({"x":{"a":"1"}})", R"({"x":{"a":"1","c":"3"}})", false},
        {R"({"x":{"a":"1"}})", R"({"x":{}})", true},
        {R"({"x":{"a":"1"}})", R"({"x":"a"})", true},
        {R"({"a":null})", R"({"a":null,"b":1})", false},
        {R"({"a":"1"})", R"({"a":null})", true},
        {R"({"n":1})", R"({"n":1.0})", false},
        {R"({"n":1})", R"({"n":true})", true},
        {R"({"l":[1,{"a":1}]})", R"({"l":[1,{"a":1,"b":2}]})", true},
        {"{\"a\" : \"1\"}", "{\n  \"a\": \"1\"\n}\n", false},
        {"[1]", "[2]", true},
        {"[1]", "[1]", false},
        {"Old name\n", "New name\n", true},
        {"Same\n", "Same\n", false},
        {"{broken", "{broken", false},
        {"{broken", R"({"a":1})", true},
        // Canonically equal text is the same text, in a file and in its values at any depth.
        {"B\xC3\xBCro\n", "Bu\xCC\x88ro\n", false},
        {"Bu\xCC\x88ro\n", "B\xC3\xBCro\n", false},
        {"B\xC3\xBCro\n", "Buro\n", true},
        {R"({"a":"Bu\u0308ro"})", R"({"a":"B\u00fcro","b":"2"})", false},
        {R"({"x":{"a":"Bu\u0308ro"}})", R"({"x":{"a":"B\u00fcro"}})", false},
        {R"({"l":["Bu\u0308ro"]})", R"({"l":["B\u00fcro"]})", false},
        {R"({"l":["Bu\u0308ro"]})", R"({"l":["Buro"]})", true},
    };
    // Each row reports its existing and fresh text, so a failing row can be told apart.
    for (const auto& c : cases) EXPECT_EQ(Metadata::saysOtherwise(c.existing, c.fresh), c.otherwise) << c.existing << " → " << c.fresh;
}

} // namespace
} // namespace morvu::ListingWriterTests
