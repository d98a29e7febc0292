/*
 * Checks the EventsPaths builders. Each caller-given value, an event ID or a locale, is
 * percent-encoded to stay one path segment, so a slash, dot run, query or fragment mark, or
 * existing percent sign cannot reshape the path. The encoded event path then serves as the base
 * for the events, media, submit and cancel paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "MorvuCLI/Events/EventsPaths.h"
#include "support/PathSegments.h"

namespace morvu::EventsPathsTests {

TEST(EventsPaths, EveryValueStandsAsOneSegment) {
    const std::string event = "/v1/apps/1234567/events/";
    const std::string base = "/v1/apps/1234567/events/6447";
    const std::vector<test::Inserting> paths{
        {[](std::string_view v) { return EventsPaths::event(1234567, v); }, event, ""},
        {[&](std::string_view v) { return EventsPaths::localization(base, v); }, base + "/localizations/", ""},
    };
    const test::Segments values{
        {"6447", "6447"},
        {"Winter Climb", "Winter%20Climb"},
        {"a/b", "a%2Fb"},
        {"../..", "..%2F.."},
        {"a?x=1#f", "a%3Fx%3D1%23f"},
        {"%2e%2e", "%252e%252e"},
        {"en-US", "en-US"},
    };
    test::expectOneSegmentEach(paths, values);
}

TEST(EventsPaths, BelowTheEvent) {
    EXPECT_EQ(EventsPaths::events(1234567), "/v1/apps/1234567/events");
    // The event path is encoded once; media, submit and cancel append their suffix without
    // encoding it again, so %20 stays %20 rather than becoming %2520.
    const std::string path = EventsPaths::event(1234567, "Winter Climb");
    EXPECT_EQ(EventsPaths::media(path), "/v1/apps/1234567/events/Winter%20Climb/media");
    EXPECT_EQ(EventsPaths::submit(path), "/v1/apps/1234567/events/Winter%20Climb/submit");
    EXPECT_EQ(EventsPaths::cancel(path), "/v1/apps/1234567/events/Winter%20Climb/cancel");
}

} // namespace morvu::EventsPathsTests
