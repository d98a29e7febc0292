/*
 * Checks that each VersionsPaths builder percent-encodes the inserted version text into a single
 * path segment, so slashes, query and fragment marks, spaces, non-ASCII bytes and percent signs
 * can't alter the request path.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Versions/VersionsPaths.h"
#include "support/PathSegments.h"

namespace morvu::VersionsPathsTests {

using test::Inserting;

TEST(VersionsPaths, PathNamesTheVersionAsOneSegment) {
    EXPECT_EQ(VersionsPaths::version(1234567, "v2"), "/v1/apps/1234567/versions/v2");
    EXPECT_EQ(VersionsPaths::version(1234567, "a/b?c"), "/v1/apps/1234567/versions/a%2Fb%3Fc")
        << "a service text can't retarget the request";
}

TEST(VersionsPaths, EveryInsertedValueStandsAsOneEncodedSegment) {
    const std::string versions = "/v1/apps/1234567/versions/";
    // Each entry pairs a builder with the text expected before and after the value; release alone
    // sits under a different prefix with nothing after it.
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return VersionsPaths::version(1234567, v); }, versions, ""},
        {[](std::string_view v) { return VersionsPaths::phased(1234567, v); }, versions, "/phased"},
        {[](std::string_view v) { return VersionsPaths::submit(1234567, v); }, versions, "/submit"},
        {[](std::string_view v) { return VersionsPaths::cancel(1234567, v); }, versions, "/cancel"},
        {[](std::string_view v) { return VersionsPaths::release(1234567, v); }, "/v1/apps/1234567/release/", ""},
    };
    // Raw value then its expected encoding; "%2e%2e" becomes "%252e%252e" because the percent sign
    // itself is encoded rather than left as an escape.
    const test::Segments values{
        {"v-ios-20", "v-ios-20"},
        {"a/b", "a%2Fb"},
        {"../../me?x=1#f", "..%2F..%2Fme%3Fx%3D1%23f"},
        {"\xc3\xa9t\xc3\xa9 2", "%C3%A9t%C3%A9%202"},
        {"%2e%2e", "%252e%252e"},
    };
    test::expectOneSegmentEach(paths, values);
}

} // namespace morvu::VersionsPathsTests
