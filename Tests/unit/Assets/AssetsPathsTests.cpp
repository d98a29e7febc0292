/*
 * Checks that the asset and commit path builders place a version ID in the URL as exactly one
 * percent-encoded segment. Each builder is paired with the text expected before and after the ID,
 * and each raw ID with the segment it must become.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Assets/AssetsPaths.h"
#include "support/PathSegments.h"

namespace morvu::AssetsPathsTests {

using test::Inserting;

TEST(AssetsPaths, TheVersionIdStandsAsOneEncodedSegment) {
    const std::string versions = "/v1/apps/1234567/versions/";
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return AssetsPaths::assets(1234567, v); }, versions, "/assets"},
        {[](std::string_view v) { return AssetsPaths::commit(1234567, v); }, versions, "/assets/commit"},
    };
    // Each pair is a raw ID and its expected segment: "/", "?", "=" and "#" are escaped so they
    // cannot start a new segment, query or fragment, and multibyte characters are encoded byte by
    // byte in upper-case hex.
    const test::Segments values{
        {"v-ios-20", "v-ios-20"},
        {"a/b", "a%2Fb"},
        {"../../me?x=1#f", "..%2F..%2Fme%3Fx%3D1%23f"},
        {"\xc3\xa9t\xc3\xa9 2", "%C3%A9t%C3%A9%202"},
    };
    test::expectOneSegmentEach(paths, values);
}

} // namespace morvu::AssetsPathsTests
