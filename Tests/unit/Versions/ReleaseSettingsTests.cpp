/*
 * Checks release settings, stored as one JSON file per version, and the request bodies that create
 * or change a version. Decoding reads each key on its own and refuses values of the wrong kind.
 * Writing emits only the keys that are set, sorted, with the date in UTC. The file functions place
 * the file under metadata/releases/<version>/release.json, keep an existing file's mode, name the
 * file in their errors, and refuse a version that isn't one plain folder name. The version bodies
 * send only the keys that are set.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Versions/ReleaseSettings.h"
#include "MorvuCLI/Versions/VersionBodies.h"
#include "support/Fixtures.h"

namespace morvu::ReleaseSettingsTests {
namespace {

namespace fs = std::filesystem;

// Decodes settings straight from JSON text, without the file layer and its messages.
ReleaseSettings read(std::string_view json) { return decodeValue<ReleaseSettings>(JsonText::parse(json)); }

TEST(ReleaseSettings, ReadsEachKeyOnItsOwn) {
    // An empty object gives default settings, with every field unset.
    EXPECT_EQ(read("{}"), ReleaseSettings{});
    // A null phased counts as unset, and the unknown key is ignored.
    EXPECT_TRUE(read(R"({"phased": null, "other": 1})").empty());
    auto all = read(R"({"releaseType":"scheduled","earliestReleaseDate":"2026-11-02T11:00:00+02:00","phased":false,"build":"latest"})");
    // A date with a +02:00 offset equals the same moment written in UTC, two hours earlier on the
    // clock.
    EXPECT_EQ(all, (ReleaseSettings{"scheduled", IsoDate::parse("2026-11-02T09:00:00Z"), false, "latest"}));
}

TEST(ReleaseSettings, RefusesValuesOfTheWrongKind) {
    // Besides the wrong JSON types, a date without a time and a date with fractional seconds are
    // refused.
    for (const char* json : {R"({"phased": "yes"})", R"({"build": 45})", R"({"releaseType": true})",
                             R"({"earliestReleaseDate": "2026-11-02"})", R"({"earliestReleaseDate": "2026-11-02T09:00:00.5Z"})"})
        EXPECT_THROW(read(json), DecodeError) << json;
}

TEST(ReleaseSettings, WritesOnlyWhatIsSetInUTC) {
    // Settings with nothing set write an empty object and a newline.
    EXPECT_EQ(ReleaseSettings::fileContent({}), "{}\n");
    // A phased of false counts as set, not absent, so it is written; the last check shows that
    // false and unset compare unequal.
    EXPECT_EQ(ReleaseSettings::fileContent({std::nullopt, std::nullopt, false, std::nullopt}), "{\n  \"phased\": false\n}\n");
    // Keys come out in alphabetical order with a two-space indent, and the offset date is written
    // in UTC.
    EXPECT_EQ(ReleaseSettings::fileContent({"scheduled", IsoDate::parse("2026-11-02T11:00:00+02:00"), true, "45"}),
              "{\n  \"build\": \"45\",\n  \"earliestReleaseDate\": \"2026-11-02T09:00:00Z\",\n  \"phased\": true,\n"
              "  \"releaseType\": \"scheduled\"\n}\n");
    EXPECT_NE((ReleaseSettings{}), (ReleaseSettings{std::nullopt, std::nullopt, false, std::nullopt}));
}

TEST(ReleaseSettingsFile, WritesAndReadsBackBelowTheRoot) {
    test::TempDir root;
    const ReleaseSettings settings{"afterapproval", std::nullopt, true, "45"};
    // write returns the path of the file it wrote, below the root given.
    const auto file = ReleaseSettings::write(root.path(), "1.2", settings);
    EXPECT_EQ(file, root.path() / "metadata" / "releases" / "1.2" / "release.json");
    EXPECT_EQ(test::readFile(file), ReleaseSettings::fileContent(settings));
    EXPECT_EQ(ReleaseSettings::read(root.path(), "1.2"), settings);
    EXPECT_EQ(ReleaseSettings::read(root.path(), "1.3"), std::nullopt) << "no file, no settings";

    ::chmod(file.c_str(), 0640);
    // Setting a distinct mode first lets the check below see that rewriting with empty settings
    // left it alone; the content becomes just {}.
    ReleaseSettings::write(root.path(), "1.2", {});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a file written over keeps its mode";
    EXPECT_EQ(test::readFile(file), "{}\n");
}

// Every unusable content throws a failed CLIError naming the file relative to the root. Broken
// JSON and a non-object share one message, while a decoding failure lists the keys and the date
// form that are read.
TEST(ReleaseSettingsFile, RefusesFilesItCannotUseNamingThem) {
    test::TempDir root;
    struct Case {
        const char* content;
        const char* message;
    } cases[] = {
        {"[1, 2]", "metadata/releases/1.2/release.json isn't a JSON object."},
        {"{not json", "metadata/releases/1.2/release.json isn't a JSON object."},
        {R"({"phased": "yes"})", "metadata/releases/1.2/release.json isn't what morvu reads: releaseType, "
                                 "earliestReleaseDate (as 2026-11-02T09:00:00Z), phased and build."},
        // A moment an answer may carry but the tool never sends.
        {R"({"earliestReleaseDate": "9999-12-31T23:30:00-01:00"})",
         "metadata/releases/1.2/release.json isn't what morvu reads: releaseType, "
         "earliestReleaseDate (as 2026-11-02T09:00:00Z), phased and build."},
    };
    // Each case rewrites the same file; ADD_FAILURE is reached only if read returns instead of
    // throwing.
    for (const auto& c : cases) {
        root.write("metadata/releases/1.2/release.json", c.content);
        try {
            ReleaseSettings::read(root.path(), "1.2");
            ADD_FAILURE() << c.content;
        } catch (const CLIError& error) {
            EXPECT_EQ(error.kind(), CLIError::Kind::failed);
            EXPECT_EQ(error.description(), c.message);
        }
    }
    // After the refused cases, the same file with a null phased and a string build reads fine.
    root.write("metadata/releases/1.2/release.json", R"({"phased": null, "build": "7"})");
    EXPECT_EQ(ReleaseSettings::read(root.path(), "1.2"), (ReleaseSettings{std::nullopt, std::nullopt, std::nullopt, "7"}));
}

TEST(ReleaseSettingsFile, TheVersionMustBeOneSafeFolderName) {
    test::TempDir root;
    const fs::path outside = root.path() / "repo";
    fs::create_directories(outside);
    // Each version climbs out of the folder, starts with a dot, is empty or holds a backslash, and
    // both read and write must throw for it.
    for (const char* version : {"..", "../../escape", "1.2/../..", ".hidden", "", "a\\b"}) {
        EXPECT_THROW(ReleaseSettings::write(outside, version, {}), CLIError) << version;
        EXPECT_THROW(ReleaseSettings::read(outside, version), CLIError) << version;
    }
    // Neither path beside the repo folder was created by these attempts.
    EXPECT_FALSE(fs::exists(root.path() / "escape"));
    EXPECT_FALSE(fs::exists(root.path() / "metadata"));
}

TEST(VersionBodies, ReleaseTypeWords) {
    struct Case {
        const char* typed;
        std::optional<std::string> word;
    } cases[] = {{"manual", "manual"},      {"MANUAL", "manual"},         {"After-Approval", "afterapproval"},
                 {"afterapproval", "afterapproval"}, {"after approval", std::nullopt}, {"Scheduled", "scheduled"},
                 {"soon", std::nullopt},    {"", std::nullopt}};
    // Case doesn't matter and a dash is dropped, but a space, an unknown word or empty text gives
    // no type.
    for (const auto& c : cases) EXPECT_EQ(ReleaseType::parse(c.typed), c.word) << c.typed;
}

TEST(VersionBodies, OnlyTheGivenKeysAreSent) {
    // Unset optionals are left out of the body, not sent as null, and keys follow a fixed order
    // that isn't alphabetical.
    EXPECT_EQ(JsonText::body(NewVersion{"ios", "1.2", std::nullopt, std::nullopt, std::nullopt}.encode()),
              R"({"platform":"ios","version":"1.2"})");
    EXPECT_EQ(JsonText::body(NewVersion{"tvos", "1.2.0", "scheduled", IsoDate::parse("2026-11-02T09:00:00Z"), "2026 Ada"}.encode()),
              R"({"platform":"tvos","version":"1.2.0","releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z",)"
              R"("copyright":"2026 Ada"})");
    VersionChange change;
    change.copyright = "2026 Ada";
    EXPECT_EQ(JsonText::body(change.encode()), R"({"copyright":"2026 Ada"})");
    EXPECT_EQ(JsonText::body(VersionChange{}.encode()), "{}");
    const VersionChange every{"1.3", "scheduled", IsoDate::parse("2026-11-02T09:00:00Z"), "2026 Ada", "B45"};
    EXPECT_EQ(JsonText::body(every.encode()),
              R"({"version":"1.3","releaseType":"scheduled","earliestReleaseDate":"2026-11-02T09:00:00Z",)"
              R"("copyright":"2026 Ada","build":"B45"})");
    EXPECT_NE(change, VersionChange{});
}

} // namespace
} // namespace morvu::ReleaseSettingsTests
