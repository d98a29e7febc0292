#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Assets/AssetsPaths.h"
#include "MorvuCLI/Core/CLIError.h"

namespace morvu::AssetsPathsTests {
namespace {

// A path that takes one value from the user or the service, and the text around the value.
struct Inserting {
    std::function<std::string(std::string_view)> path;
    std::string before, after;
};

} // namespace

TEST(AssetsPaths, TheVersionIdStandsAsOneEncodedSegment) {
    const std::string versions = "/v1/apps/1234567/versions/";
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return AssetsPaths::assets(1234567, v); }, versions, "/assets"},
        {[](std::string_view v) { return AssetsPaths::commit(1234567, v); }, versions, "/assets/commit"},
    };
    const std::vector<std::pair<std::string, std::string>> values{
        {"v-ios-20", "v-ios-20"},
        {"a/b", "a%2Fb"},
        {"../../me?x=1#f", "..%2F..%2Fme%3Fx%3D1%23f"},
        {"\xc3\xa9t\xc3\xa9 2", "%C3%A9t%C3%A9%202"},
    };
    for (const auto& p : paths) {
        for (const auto& [value, segment] : values) EXPECT_EQ(p.path(value), p.before + segment + p.after) << value;
        for (std::string refused : {"", ".", ".."}) EXPECT_THROW(p.path(refused), CLIError) << p.after << refused;
    }
}

} // namespace morvu::AssetsPathsTests
