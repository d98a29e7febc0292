/*
 * Checks that the texts and review paths put the version id in as one percent-encoded segment
 * after the versions prefix, so slashes, query and fragment marks, dots, spaces and non-ASCII
 * bytes cannot alter the path.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Listing/ListingPaths.h"
#include "support/PathSegments.h"

namespace morvu::ListingPathsTests {

using test::Inserting;

TEST(ListingPaths, TheVersionIdStandsAsOneEncodedSegment) {
    const std::string versions = "/v1/apps/1234567/versions/";
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return ListingPaths::texts(1234567, v); }, versions, "/texts"},
        {[](std::string_view v) { return ListingPaths::review(1234567, v); }, versions, "/review"},
    };
    const test::Segments values{
        {"v12", "v12"},
        {"a/b", "a%2Fb"},
        {"../../me?x=1#f", "..%2F..%2Fme%3Fx%3D1%23f"},
        {"\xc3\xa9t\xc3\xa9 2", "%C3%A9t%C3%A9%202"},
    };
    test::expectOneSegmentEach(paths, values);
}

} // namespace morvu::ListingPathsTests
