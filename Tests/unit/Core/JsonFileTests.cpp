/*
 * Checks the exact bytes JsonFile::text writes: keys sorted, two-space indentation, a trailing
 * newline, slashes and non-ASCII letters left as they are. Records such as ReleaseSettings and
 * ReviewInfo are written with only the members that are set, and their dates in UTC. Several
 * results are also passed through jq -S and must come back unchanged, so the form matches that
 * common tool's output.
 */
#include <gtest/gtest.h>

#include <map>

#include "MorvuCLI/Core/JsonFile.h"
#include "MorvuCLI/Core/Program.h"
#include "MorvuCLI/Versions/ReleaseSettings.h"
#include "MorvuCLI/Versions/ReviewInfo.h"
#include "support/Fixtures.h"

namespace morvu::JsonFileTests {
namespace {

// What jq makes of the text when it sorts and pretty-prints it: the same bytes, if our form is
// the plain, deterministic one that other tools write too.
std::optional<std::string> jqSorted(const std::string& text) {
    test::TempDir folder;
    auto file = folder.write("file.json", text);
    // -S sorts keys and "." pretty-prints; the output is compared byte for byte, so any difference
    // in spacing or key order fails.
    return Program::output("jq", {"-S", ".", file.string()});
}

TEST(JsonFile, WritesNestedValuesSortedWithSlashesAsTheyAre) {
    // Keys sort by byte: "A" (0x41) comes before "a", and "é" (starting 0xC3) comes after
    // "supportUrl".
    const Json value = JsonText::parse(
        R"({"supportUrl":"https://example.com/help","b":[1,{"z":null,"a":true}],"a":{},"c":[],"é":"ünï","A":2.5})");
    const std::string expected = "{\n"
                                 "  \"A\": 2.5,\n"
                                 "  \"a\": {},\n"
                                 "  \"b\": [\n"
                                 "    1,\n"
                                 "    {\n"
                                 "      \"a\": true,\n"
                                 "      \"z\": null\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"c\": [],\n"
                                 "  \"supportUrl\": \"https://example.com/help\",\n"
                                 "  \"é\": \"ünï\"\n"
                                 "}\n";
    EXPECT_EQ(JsonFile::text(value), expected);
    EXPECT_EQ(jqSorted(expected), expected) << "valid JSON, in the form jq -S gives";
}

TEST(JsonFile, WritesRecordsOnlyWithWhatIsSetAndDatesInUTC) {
    ReleaseSettings settings;
    // The +02:00 offset turns 11:00 local into 09:00 UTC in the written text.
    settings.earliestReleaseDate = IsoDate::parse("2026-11-02T11:00:00+02:00");
    settings.phased = true;
    EXPECT_EQ(JsonFile::text(settings),
              "{\n  \"earliestReleaseDate\": \"2026-11-02T09:00:00Z\",\n  \"phased\": true\n}\n");

    ReviewInfo review;
    review.contactEmail = "ada@example.com";
    review.demoAccountRequired = false;
    EXPECT_EQ(JsonFile::text(review), "{\n  \"contactEmail\": \"ada@example.com\",\n  \"demoAccountRequired\": false\n}\n");
    // With nothing set, the record is written as an empty object, still ending in a newline.
    EXPECT_EQ(JsonFile::text(ReviewInfo{}), "{}\n");

    // Map keys sort the same way, "de-DE" before "en-US", with slashes and spaces kept.
    const std::map<std::string, std::string> frames{{"en-US/iPhone 6.9/01.mov", "2.5"}, {"de-DE/a.mov", "1"}};
    const std::string text = JsonFile::text(frames);
    EXPECT_EQ(text, "{\n  \"de-DE/a.mov\": \"1\",\n  \"en-US/iPhone 6.9/01.mov\": \"2.5\"\n}\n");
    EXPECT_EQ(jqSorted(text), text);
    EXPECT_EQ(JsonFile::text(frames), text) << "the same data gives the same bytes";
}

TEST(JsonFile, RepairsTextThatIsNotUTF8AndEscapesOnlyWhatJSONMust) {
    // A lone \xE9 is not UTF-8 and becomes U+FFFD (EF BF BD); the quote, newline, tab and
    // backslash become two-character escapes.
    const Json value = {{"bad", std::string("caf\xE9")}, {"quote", "say \"hi\"\n\ttab\\"}};
    EXPECT_EQ(JsonFile::text(value),
              "{\n  \"bad\": \"caf\xEF\xBF\xBD\",\n  \"quote\": \"say \\\"hi\\\"\\n\\ttab\\\\\"\n}\n");
    EXPECT_EQ(JsonFile::text(Json::object()), "{}\n");
}

} // namespace
} // namespace morvu::JsonFileTests
