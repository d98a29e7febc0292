/*
 * Checks the request paths built for an app's beta-testing endpoints. Each inserted id or name
 * must land in exactly one percent-encoded segment, so that slashes, dots, query marks and
 * fragment marks in a value can't change the route. A shared support helper runs every path
 * builder over one table of raw values and their expected encodings.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/TestFlight/TestFlightPaths.h"
#include "support/PathSegments.h"

namespace morvu::TestFlightPathsTests {

using test::Inserting;

TEST(TestFlightPaths, NamesTheUploadAsOneSafePathSegment) {
    // The app number goes into the path as plain digits.
    EXPECT_EQ(TestFlightPaths::uploads(1234567), "/v1/apps/1234567/testflight/uploads");
    EXPECT_EQ(TestFlightPaths::uploadCommit(1234567, "up-1"), "/v1/apps/1234567/testflight/uploads/up-1/commit");
    // Slash, question mark and hash are encoded, so the value can't add segments or start a query
    // or a fragment; the dots stay as they are once no slash surrounds them.
    EXPECT_EQ(TestFlightPaths::uploadCommit(1, "a/../b?c#d"),
              "/v1/apps/1/testflight/uploads/a%2F..%2Fb%3Fc%23d/commit");
    // A bare .. can't be made into one harmless segment by encoding, so building the path throws
    // instead.
    EXPECT_THROW(TestFlightPaths::uploadCommit(1, ".."), CLIError);
}

TEST(TestFlightPaths, BuildPathsKeepTheIdInOneSegment) {
    EXPECT_EQ(TestFlightPaths::build(1234567, "b-45"), "/v1/apps/1234567/testflight/builds/b-45");
    EXPECT_EQ(TestFlightPaths::build(1234567, "../x?y"), "/v1/apps/1234567/testflight/builds/..%2Fx%3Fy");
}

TEST(TestFlightPaths, EveryInsertedValueStandsAsOneEncodedSegment) {
    const std::string app = "/v1/apps/1234567/testflight/";
    // Each entry pairs a builder with the fixed text expected before and after the encoded value.
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return TestFlightPaths::localization(1234567, v); }, app + "localizations/", ""},
        {[](std::string_view v) { return TestFlightPaths::build(1234567, v); }, app + "builds/", ""},
        {[](std::string_view v) { return TestFlightPaths::expire(1234567, v); }, app + "builds/", "/expire"},
        {[](std::string_view v) { return TestFlightPaths::compliance(1234567, v); }, app + "builds/", "/compliance"},
        {[](std::string_view v) { return TestFlightPaths::buildReview(1234567, v); }, app + "builds/", "/review"},
        {[](std::string_view v) { return TestFlightPaths::buildGroups(1234567, v); }, app + "builds/", "/groups"},
        {[](std::string_view v) { return TestFlightPaths::whatToTest(1234567, v); }, app + "builds/", "/what-to-test"},
        {[](std::string_view v) { return TestFlightPaths::uploadCommit(1234567, v); }, app + "uploads/", "/commit"},
        {[](std::string_view v) { return TestFlightPaths::uploadRemoval(1234567, v); }, app + "uploads/", "/remove"},
        {[](std::string_view v) { return TestFlightPaths::autoDistribution(1234567, v); }, app + "groups/", "/auto"},
        {[](std::string_view v) { return TestFlightPaths::crashLog(1234567, v); }, app + "feedback/", "/crash-log"},
    };
    // Each raw value is paired with its segment: non-ASCII bytes become percent escapes of their
    // UTF-8, a space becomes %20, and a percent sign becomes %25, so text that already looks
    // encoded stays literal.
    const test::Segments values{
        {"en-US", "en-US"},
        {"a/b", "a%2Fb"},
        {"../x?y#z", "..%2Fx%3Fy%23z"},
        {"Caf\xc3\xa9 app", "Caf%C3%A9%20app"},
        {"%2e%2e", "%252e%252e"},
    };
    test::expectOneSegmentEach(paths, values);
}

} // namespace morvu::TestFlightPathsTests
