#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Versions/VersionsPaths.h"

namespace morvu::VersionsPathsTests {
namespace {

// A path that takes one value from the user or the service, and the text around the value.
struct Inserting {
    std::function<std::string(std::string_view)> path;
    std::string before, after;
};

} // namespace

TEST(VersionsPaths, PathNamesTheVersionAsOneSegment) {
    EXPECT_EQ(VersionsPaths::version(1234567, "v2"), "/v1/apps/1234567/versions/v2");
    EXPECT_EQ(VersionsPaths::version(1234567, "a/b?c"), "/v1/apps/1234567/versions/a%2Fb%3Fc")
        << "a service text can't retarget the request";
}

TEST(VersionsPaths, EveryInsertedValueStandsAsOneEncodedSegment) {
    const std::string versions = "/v1/apps/1234567/versions/";
    const std::vector<Inserting> paths{
        {[](std::string_view v) { return VersionsPaths::version(1234567, v); }, versions, ""},
        {[](std::string_view v) { return VersionsPaths::phased(1234567, v); }, versions, "/phased"},
        {[](std::string_view v) { return VersionsPaths::submit(1234567, v); }, versions, "/submit"},
        {[](std::string_view v) { return VersionsPaths::cancel(1234567, v); }, versions, "/cancel"},
        {[](std::string_view v) { return VersionsPaths::release(1234567, v); }, "/v1/apps/1234567/release/", ""},
    };
    const std::vector<std::pair<std::string, std::string>> values{
        {"v-ios-20", "v-ios-20"},
        {"a/b", "a%2Fb"},
        {"../../me?x=1#f", "..%2F..%2Fme%3Fx%3D1%23f"},
        {"\xc3\xa9t\xc3\xa9 2", "%C3%A9t%C3%A9%202"},
        {"%2e%2e", "%252e%252e"},
    };
    for (const auto& p : paths) {
        for (const auto& [value, segment] : values) EXPECT_EQ(p.path(value), p.before + segment + p.after) << value;
        for (std::string refused : {"", ".", ".."}) EXPECT_THROW(p.path(refused), CLIError) << p.before << refused;
    }
}

} // namespace morvu::VersionsPathsTests
