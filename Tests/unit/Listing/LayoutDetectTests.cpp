/*
 * Covers how metadata layouts are named, detected and read, RepoListing's emptiness and merging of
 * defaults, and Metadata's helpers for platform words, path joining, the demo password, its
 * tracked-file warning and per-platform overrides. One repository holding files for all three
 * layouts is read with each, so each read must pick out only its own folders.
 * Environment-dependent behaviour is pinned with ScopedEnv, and paths that would lead out of the
 * repository are checked both at the join and at the override scan.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Listing/RepoListing.h"
#include "support/Fixtures.h"

namespace morvu::LayoutDetectTests {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

TEST(MetadataLayoutWords, RawValuesNamesAndFolders) {
    struct Row {
        MetadataLayout layout;
        const char* raw;
        const char* name;
        const char* folder;
    };
    const Row rows[] = {
        {MetadataLayout::morvu, "morvu", "morvu's layout", "metadata"},
        {MetadataLayout::fastlane, "fastlane", "fastlane's layout", "fastlane/metadata"},
        {MetadataLayout::json, "json", "the JSON layout", "metadata"},
    };
    // allCases must list exactly three layouts in the order of rows, which the index loop relies
    // on.
    ASSERT_EQ(MetadataLayout::allCases().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(MetadataLayout::allCases()[i], row.layout);
        EXPECT_EQ(row.layout.rawValue(), row.raw);
        EXPECT_EQ(row.layout.name(), row.name);
        EXPECT_EQ(row.layout.folder(), row.folder);
        EXPECT_EQ(MetadataLayout::fromRaw(row.raw), row.layout);
    }
    // fromRaw matches exact lowercase words with no trimming, so a trailing space fails.
    for (const char* other : {"JSON", "Morvu", "own", "", "fastlane "}) EXPECT_FALSE(MetadataLayout::fromRaw(other)) << other;
}

// morvu's folders win over json's and fastlane's, json's over fastlane's, and a metadata folder
// with only other contents gives no layout.
TEST(MetadataLayoutDetect, TheFirstFolderThatExistsDecides) {
    struct Row {
        std::vector<const char*> folders;
        std::vector<const char*> plainFiles;
        std::optional<MetadataLayout> expected;
    };
    const Row rows[] = {
        {{}, {}, std::nullopt},
        {{"metadata/listing", "fastlane/metadata"}, {}, MetadataLayout::morvu},
        {{"metadata/releases"}, {}, MetadataLayout::morvu},
        {{"metadata/app-info", "fastlane/metadata"}, {}, MetadataLayout::json},
        {{"metadata/version"}, {}, MetadataLayout::json},
        {{"metadata/versions", "metadata/releases"}, {}, MetadataLayout::morvu},
        {{"fastlane/metadata"}, {"metadata/version"}, MetadataLayout::fastlane},
        {{}, {"metadata/listing", "fastlane/metadata"}, std::nullopt},
        // Other folders under metadata/ (assets, the pricing file) are no listing.
        {{"metadata/screenshots"}, {"metadata/pricing.json"}, std::nullopt},
    };
    for (const auto& row : rows) {
        TempDir repo;
        std::string label;
        for (auto folder : row.folders) {
            fs::create_directories(repo.path() / folder);
            label += std::string(folder) + " ";
        }
        // Files are placed where folders would be, to show only directories are counted.
        for (auto file : row.plainFiles) {
            repo.write(file, "{}");
            label += std::string("file:") + file + " ";
        }
        EXPECT_EQ(MetadataLayout::detect(repo.path()), row.expected) << label;
    }
}

TEST(MetadataRead, EachLayoutReadsItsOwnFiles) {
    TempDir repo;
    repo.write("metadata/listing/en-US.json", R"({"name":"own","ios":{"description":"own iOS"}})");
    repo.write("metadata/releases/1.0/en-US.json", R"({"whatsNew":"own release"})");
    repo.write("metadata/app-info/en-US.json", R"({"name":"json"})");
    repo.write("metadata/versions/1.0/en-US.json", R"({"whatsNew":"json version"})");
    repo.write("fastlane/metadata/en-US/name.txt", "fastlane");

    const std::optional<std::string> version = "1.0", platform = "ios";
    struct Row {
        MetadataLayout layout;
        const char* name;
        std::optional<std::string> description;
        const char* whatsNew;
    };
    // morvu takes the iOS description from the platform object, json ignores the platform and has
    // no description in app-info, and fastlane has no release notes file here, so whatsNew is
    // nullopt.
    const Row rows[] = {
        {MetadataLayout::morvu, "own", "own iOS", "own release"},
        {MetadataLayout::json, "json", std::nullopt, "json version"},
        {MetadataLayout::fastlane, "fastlane", std::nullopt, nullptr},
    };
    for (const auto& row : rows) {
        const RepoListing listing = Metadata::read(row.layout, repo.path(), version, platform);
        SCOPED_TRACE(std::string(row.layout.rawValue()));
        EXPECT_EQ(listing.layout, row.layout);
        const LocaleText& en = listing.texts.at("en-US");
        EXPECT_EQ(en.name, row.name);
        EXPECT_EQ(en.description, row.description);
        EXPECT_EQ(en.whatsNew, row.whatsNew ? std::optional<std::string>(row.whatsNew) : std::nullopt);
        // Two reads of the same files compare equal.
        EXPECT_EQ(listing, Metadata::read(row.layout, repo.path(), version, platform));
    }
    // The ios object's description applies only when the platform is ios, so a macos read gives a
    // different listing.
    EXPECT_FALSE(Metadata::read(MetadataLayout::morvu, repo.path(), version, platform) ==
                 Metadata::read(MetadataLayout::morvu, repo.path(), version, "macos"));
}

// Platform words are lowercase in a fixed order, and isPlatform matches them exactly.
TEST(MetadataPlatforms, WordsInOrder) {
    EXPECT_EQ(std::vector<std::string>(Metadata::platforms.begin(), Metadata::platforms.end()),
              (std::vector<std::string>{"ios", "macos", "tvos", "visionos"}));
    EXPECT_TRUE(Metadata::isPlatform("tvos"));
    EXPECT_FALSE(Metadata::isPlatform("iOS"));
    EXPECT_FALSE(Metadata::isPlatform("watchos"));
}

TEST(MetadataLocated, JoinsOnlySafeParts) {
    const fs::path root = "/repo";
    EXPECT_EQ(Metadata::located(root, "metadata/listing/en-US.json"), root / "metadata" / "listing" / "en-US.json");
    // Refused: "..", empty segments, a leading dot, a backslash, the empty path, a trailing slash
    // and an absolute path.
    for (const char* hostile : {"metadata/../x", "../x", "metadata//x", "metadata/.hidden", "metadata/a\\b", "",
                                "metadata/", "/etc/passwd"})
        EXPECT_FALSE(Metadata::located(root, hostile)) << hostile;
}

// The demo password, its file and the field-to-file map don't make a listing non-empty; any other
// part set, even to an empty string or a default-built value, does.
TEST(RepoListingEmptiness, OnlyPasswordsAndPathsLeaveItEmpty) {
    RepoListing listing(MetadataLayout::fastlane);
    EXPECT_TRUE(listing.isEmpty());
    listing.demoPassword = "secret";
    listing.demoPasswordFile = "fastlane/metadata/review_information/demo_password.txt";
    listing.files["en-US"][ListingField::name] = "fastlane/metadata/en-US/name.txt";
    EXPECT_TRUE(listing.isEmpty());

    auto with = [](auto change) {
        RepoListing one(MetadataLayout::morvu);
        change(one);
        return one.isEmpty();
    };
    EXPECT_FALSE(with([](RepoListing& l) { l.copyright = ""; }));
    EXPECT_FALSE(with([](RepoListing& l) { l.texts.emplace("fr", LocaleText("fr")); }));
    EXPECT_FALSE(with([](RepoListing& l) { l.defaults = LocaleText("default"); }));
    EXPECT_FALSE(with([](RepoListing& l) { l.contentRights = ContentRights::used; }));
    EXPECT_FALSE(with([](RepoListing& l) { l.review = ReviewInfo{}; }));
    EXPECT_FALSE(with([](RepoListing& l) { l.release = ReleaseSettings{}; }));
    EXPECT_FALSE(with([](RepoListing& l) { l.testNotes["en-US"] = ""; }));
    EXPECT_FALSE(with([](RepoListing& l) { l.whatsNewPage = "metadata/releases/1.0/whatsnew"; }));
}

// A language's own given fields win, even an empty description; defaults fill only absent fields;
// a requested locale with no text gets one built from defaults under its own locale; a field
// neither supplies stays nullopt.
TEST(RepoListingResolved, DefaultsFillWhatALanguageDoesNotGive) {
    RepoListing listing(MetadataLayout::morvu);
    LocaleText en("en-US");
    en.description = "";
    en.name = "Koala";
    listing.texts.emplace("en-US", en);
    LocaleText defaults("default");
    defaults.description = "D";
    defaults.keywords = "k";
    listing.defaults = defaults;

    auto resolved = listing.resolved({"fr-FR", "en-US"});
    ASSERT_EQ(resolved.size(), 2u);
    const auto& english = resolved.at("en-US");
    EXPECT_EQ(english.locale, "en-US");
    EXPECT_EQ(english.description, "");
    EXPECT_EQ(english.name, "Koala");
    EXPECT_EQ(english.keywords, "k");
    const auto& french = resolved.at("fr-FR");
    EXPECT_EQ(french.locale, "fr-FR");
    EXPECT_EQ(french.description, "D");
    EXPECT_EQ(french.keywords, "k");
    EXPECT_FALSE(french.name);

    listing.defaults.reset();
    auto plain = listing.resolved({"fr-FR"});
    // Without defaults, fr-FR is dropped, and the result is just the listing's own texts.
    EXPECT_EQ(plain, listing.texts);
}

// A set, non-empty variable wins and is kept as is, spaces included; unset or empty falls back to
// the listing's value, and the no-argument form gives only the variable.
TEST(MetadataDemoPassword, TheVariableWinsUnlessEmpty) {
    RepoListing listing(MetadataLayout::morvu);
    listing.demoPassword = "from-file";

    // nullopt unsets the variable for the scope of the test.
    ScopedEnv variable("MORVU_REVIEW_DEMO_PASSWORD", std::nullopt);
    EXPECT_EQ(Metadata::demoPassword(listing), "from-file");
    EXPECT_FALSE(Metadata::demoPassword());

    variable.set("");
    EXPECT_EQ(Metadata::demoPassword(listing), "from-file");
    EXPECT_FALSE(Metadata::demoPassword());

    variable.set("  spaced out  ");
    EXPECT_EQ(Metadata::demoPassword(listing), "  spaced out  ");
    EXPECT_EQ(Metadata::demoPassword(), "  spaced out  ");

    variable.set(std::nullopt);
    EXPECT_FALSE(Metadata::demoPassword(RepoListing(MetadataLayout::json)));
}

TEST(MetadataTrackedPasswordWarning, NamesTheFileAndTheVariable) {
    EXPECT_EQ(Metadata::trackedPasswordWarning("metadata/review.json"),
              "metadata/review.json holds the demo account's password and git tracks it, so it's in the repo's "
              "history: MORVU_REVIEW_DEMO_PASSWORD where morvu runs keeps it out.");
}

// Only platform keys whose value is an object count: text, null, a malformed file, an array file,
// a sub-folder and even fr.JSON's tvos object are not, and unreadable files cause no failure;
// results come in platform order without repeats.
TEST(MetadataOverridden, PlatformObjectsInTheListingFoldersInPlatformOrder) {
    TempDir repo;
    repo.write("metadata/listing/en-US.json", R"({"description":"A","macos":{}})");
    repo.write("metadata/app.json", R"({"ios":{"copyright":"2026 Koala"}})");
    repo.write("metadata/listing/de-DE.json", R"({"tvos":"not an object","visionos":null})");
    repo.write("metadata/listing/fr.JSON", R"({"tvos":{}})");
    repo.write("metadata/listing/broken.json", R"({"tvos":{})");
    repo.write("metadata/listing/list.json", R"([{"tvos":{}}])");
    repo.write("metadata/listing/nested/x.json", R"({"tvos":{}})");
    repo.write("metadata/releases/2.0/release.json", R"({"visionos":{"phased":true}})");
    EXPECT_EQ((Metadata::overridden(repo.path())), (std::vector<std::string>{"ios", "macos"}));
    // A version adds its release folder's file, here the visionos object; 3.0 has no folder, so
    // the result is unchanged.
    EXPECT_EQ((Metadata::overridden(repo.path(), "2.0")),
              (std::vector<std::string>{"ios", "macos", "visionos"}));
    EXPECT_EQ((Metadata::overridden(repo.path(), "3.0")), (std::vector<std::string>{"ios", "macos"}));
}

// With no metadata, or a version that would lead outside or is empty, the result is empty and
// nothing is thrown, so x/app.json is never counted.
TEST(MetadataOverridden, NothingOutsideTheRepositoryAndNoFailure) {
    TempDir outside;
    outside.write("repo/README", "");
    outside.write("x/app.json", R"({"tvos":{}})");
    const fs::path repo = outside.path() / "repo";
    EXPECT_TRUE(Metadata::overridden(repo).empty());
    for (const char* hostile : {"../../../x", "..", "1.0/../../../../x", ""})
        EXPECT_TRUE(Metadata::overridden(repo, std::string(hostile)).empty()) << hostile;
}

} // namespace morvu::LayoutDetectTests
