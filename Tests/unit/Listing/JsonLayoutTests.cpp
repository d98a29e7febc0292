/*
 * Tests the JSON layout: per-language app-info files joined with one version folder's files, which
 * keys each kind of file contributes, which file supplied each field, and how bad input is refused
 * with a CLIError of kind failed. readJson reads the layout for a version; refusal runs the same
 * read and reduces the outcome to one string, so table rows compare a single value. localeFiles is
 * tested on its own for which file names count and their order.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Listing/JsonLayout.h"
#include "MorvuCLI/Listing/RepoListing.h"
#include "support/Fixtures.h"

namespace morvu::JsonLayoutTests {

namespace fs = std::filesystem;
using test::TempDir;
using F = ListingField;
using Opt = std::optional<std::string>;

namespace {

RepoListing readJson(const TempDir& repo, Opt version) {
    // The platform plays no part in this layout.
    return Metadata::read(MetadataLayout::json, repo.path(), version, "ios");
}

// Returns the error text, the text prefixed with "wrong kind: " when the kind isn't failed, or a
// fixed marker when nothing is thrown, so any wrong outcome fails a string comparison visibly.
std::string refusal(const TempDir& repo, Opt version) {
    try {
        readJson(repo, version);
    } catch (const CLIError& e) {
        if (e.kind() != CLIError::Kind::failed) return "wrong kind: " + e.description();
        return e.description();
    }
    return "(read without refusal)";
}

} // namespace

// Only exact lowercase "default" is the defaults file, a .json extension in any case counts, and
// .txt files, names that aren't locales, and sub-folders are skipped.
TEST(JsonLayoutRead, AppInfoAndVersionFilesJoinPerLanguage) {
    TempDir repo;
    repo.write("metadata/app-info/en-US.json",
               R"({"name":" Koala Notes ","description":"ignored here","ios":{"name":"ignored too"}})");
    repo.write("metadata/app-info/default.json", R"({"subtitle":"Notes that stick"})");
    repo.write("metadata/app-info/fr.JSON", R"({"name":"Notes Koala"})");
    repo.write("metadata/app-info/fr.txt", R"({"name":"not json by name"})");
    repo.write("metadata/app-info/french.json", R"({"name":"no locale"})");
    repo.write("metadata/app-info/Default.json", R"({"name":"not the default"})");
    repo.write("metadata/app-info/de/x.json", R"({"name":"a sub-folder"})");
    repo.write("metadata/app-info/it.json", "{}");
    repo.write("metadata/versions/2.0/en-US.json",
               R"({"description":"A\n","promotionalText":null,"name":"ignored in a version file","whatsNew":"New"})");
    repo.write("metadata/versions/2.0/default.json", R"({"whatsNew":"Fixes"})");
    repo.write("metadata/version/2.0/en-US.json", R"({"description":"not read: versions/ wins"})");

    const RepoListing listing = readJson(repo, "2.0");
    EXPECT_EQ(listing.layout, MetadataLayout::json);
    // Two languages: it.json gives no field so adds no entry, and default.json goes to defaults
    // instead of texts.
    ASSERT_EQ(listing.texts.size(), 2u);
    const LocaleText& en = listing.texts.at("en-US");
    // Surrounding white space is trimmed, here spaces and, for the description, the trailing
    // newline.
    EXPECT_EQ(en.name, "Koala Notes");
    EXPECT_EQ(en.description, "A");
    // A null value counts as given and empty, unlike an absent key, which stays nullopt.
    EXPECT_EQ(en.promotionalText, "");
    EXPECT_EQ(en.whatsNew, "New");
    EXPECT_FALSE(en.keywords);
    // given() lists fields in a fixed order of its own, not the order the keys appear in the
    // files.
    EXPECT_EQ(en.given(), (std::vector<ListingField>{F::name, F::description, F::whatsNew, F::promotionalText}));
    EXPECT_EQ(listing.texts.at("fr").name, "Notes Koala");

    ASSERT_TRUE(listing.defaults);
    EXPECT_EQ(listing.defaults->locale, "default");
    EXPECT_EQ(listing.defaults->given(), (std::vector<ListingField>{F::subtitle, F::whatsNew}));

    // files records, per language and field, the path that supplied the value, keeping the file
    // name's case.
    EXPECT_EQ(listing.files.at("en-US").at(F::name), "metadata/app-info/en-US.json");
    EXPECT_EQ(listing.files.at("en-US").at(F::description), "metadata/versions/2.0/en-US.json");
    EXPECT_EQ(listing.files.at("fr").at(F::name), "metadata/app-info/fr.JSON");
    EXPECT_EQ(listing.files.at("default").at(F::whatsNew), "metadata/versions/2.0/default.json");
    // No entry for it, since its file supplied no field.
    EXPECT_EQ(listing.files.count("it"), 0u);

    // These parts of the listing are left unset by this layout.
    EXPECT_FALSE(listing.copyright);
    EXPECT_FALSE(listing.review);
    EXPECT_FALSE(listing.release);
    EXPECT_TRUE(listing.testNotes.empty());
}

// versions/ is preferred; version/ is used when versions/<v> is missing or is a plain file; with
// no version, or a version with no folder, no version file is read.
TEST(JsonLayoutRead, WhichVersionFolderIsRead) {
    struct Row {
        const char* what;
        std::vector<const char*> versionsFiles; // under metadata/versions/2.0
        std::vector<const char*> versionFiles;  // under metadata/version/2.0
        bool versionsIsAFile;
        Opt version;
        Opt expected; // en-US's description
    };
    const Row rows[] = {
        {"only version/", {}, {"en-US.json"}, false, "2.0", "version"},
        {"both: versions/ wins", {"en-US.json"}, {"en-US.json"}, false, "2.0", "versions"},
        {"versions/2.0 is a file", {}, {"en-US.json"}, true, "2.0", "version"},
        {"no version given", {"en-US.json"}, {"en-US.json"}, false, std::nullopt, std::nullopt},
        {"another version", {"en-US.json"}, {}, false, "3.0", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir repo;
        repo.write("metadata/app-info/en-US.json", R"({"name":"N"})");
        for (auto f : row.versionsFiles) repo.write(std::string("metadata/versions/2.0/") + f, R"({"description":"versions"})");
        for (auto f : row.versionFiles) repo.write(std::string("metadata/version/2.0/") + f, R"({"description":"version"})");
        if (row.versionsIsAFile) repo.write("metadata/versions/2.0", "a file");
        EXPECT_EQ(readJson(repo, row.version).texts.at("en-US").description, row.expected);
    }
}

// Anything but an object, including empty text and text with a comment, gets one message; a key
// the file reads with a non-text, non-null value names the key; a .json path that is a folder is
// refused too.
TEST(JsonLayoutRefusals, EachMessageNamesTheFile) {
    struct Row {
        std::string path;
        std::string content;
        std::string message;
    };
    const std::vector<Row> rows = {
        {"metadata/app-info/en-US.json", "[]", "metadata/app-info/en-US.json isn't a JSON object."},
        {"metadata/app-info/en-US.json", "", "metadata/app-info/en-US.json isn't a JSON object."},
        {"metadata/app-info/en-US.json", "// comment\n{}", "metadata/app-info/en-US.json isn't a JSON object."},
        {"metadata/app-info/en-US.json", "\"text\"", "metadata/app-info/en-US.json isn't a JSON object."},
        {"metadata/app-info/en-US.json", R"({"subtitle":true})", "metadata/app-info/en-US.json: subtitle isn't text or null."},
        {"metadata/versions/2.0/de.json", R"({"keywords":3})", "metadata/versions/2.0/de.json: keywords isn't text or null."},
        {"metadata/versions/2.0/de.json", R"({"supportUrl":{"url":"x"}})",
         "metadata/versions/2.0/de.json: supportUrl isn't text or null."},
        {"metadata/version/2.0/default.json", R"({"whatsNew":["a"]})",
         "metadata/version/2.0/default.json: whatsNew isn't text or null."},
        {"metadata/app-info/fr.json/inside.txt", "x", "metadata/app-info/fr.json isn't a regular file, so it isn't read."},
    };
    for (const auto& row : rows) {
        TempDir repo;
        repo.write(row.path, row.content);
        EXPECT_EQ(refusal(repo, "2.0"), row.message) << row.path;
    }
    // Keys the folder does not read may hold anything.
    TempDir repo;
    // keywords is read only from version files, so a number is let through here, as is a platform
    // key holding text.
    repo.write("metadata/app-info/en.json", R"({"keywords":3,"ios":"x","name":"N"})");
    EXPECT_EQ(readJson(repo, "2.0").texts.at("en").name, "N");
}

// app-info is checked before the version folder, and within a folder languages go in name order,
// so de is reported before fr and ar only once both are gone.
TEST(JsonLayoutRefusals, AppInfoBeforeVersionAndLocalesInOrder) {
    TempDir repo;
    repo.write("metadata/app-info/fr.json", "[]");
    repo.write("metadata/app-info/de.json", "[]");
    repo.write("metadata/versions/1.0/ar.json", "[]");
    EXPECT_EQ(refusal(repo, "1.0"), "metadata/app-info/de.json isn't a JSON object.");
    fs::remove(repo.path() / "metadata/app-info/de.json");
    EXPECT_EQ(refusal(repo, "1.0"), "metadata/app-info/fr.json isn't a JSON object.");
    fs::remove(repo.path() / "metadata/app-info/fr.json");
    EXPECT_EQ(refusal(repo, "1.0"), "metadata/versions/1.0/ar.json isn't a JSON object.");
}

TEST(JsonLayoutRefusals, AVersionThatWouldLeadElsewhereIsRefused) {
    TempDir outside;
    outside.write("y/en-US.json", R"({"description":"outside"})");
    outside.write("repo/metadata/app-info/en-US.json", R"({"name":"N"})");
    // Each of these would reach outside/y if joined; the read refuses with the version quoted as
    // given instead of reading it.
    for (const char* hostile : {"1.0/../../../../y", "../../../y", ".."}) {
        try {
            Metadata::read(MetadataLayout::json, outside.path() / "repo", std::string(hostile), std::nullopt);
            ADD_FAILURE() << hostile << " was read";
        } catch (const CLIError& e) {
            EXPECT_EQ(e.kind(), CLIError::Kind::failed);
            EXPECT_EQ(e.description(),
                      "The version \"" + std::string(hostile) + "\" can't name a folder in metadata/versions/.");
        }
    }
}

// Stems with an underscore or that are empty, a second extension, and "Default" don't count;
// results are sorted by locale, the last argument says whether default.json is included, and a
// missing folder gives an empty list rather than an error.
TEST(JsonLocaleFiles, NamesAndOrder) {
    TempDir repo;
    for (const char* name : {"zh-Hans.json", "de.JSON", "default.json", "Default.json", "en_US.json", "en.json.bak",
                             ".json", "ar.Json", "notes.txt", "fr.txt"})
        repo.write(std::string("metadata/listing/") + name, "{}");
    using LF = Metadata::LocaleFile;
    EXPECT_EQ(Metadata::localeFiles(repo.path(), "metadata/listing", "json", true),
              (std::vector<LF>{{"ar", "metadata/listing/ar.Json"},
                               {"de", "metadata/listing/de.JSON"},
                               {"default", "metadata/listing/default.json"},
                               {"zh-Hans", "metadata/listing/zh-Hans.json"}}));
    EXPECT_EQ(Metadata::localeFiles(repo.path(), "metadata/listing", "json", false).size(), 3u);
    EXPECT_TRUE(Metadata::localeFiles(repo.path(), "metadata/missing", "json", true).empty());
}

} // namespace morvu::JsonLayoutTests
