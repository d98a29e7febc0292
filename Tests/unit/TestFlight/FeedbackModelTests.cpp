/*
 * Tests the feedback models. Decoding FeedbackPage, CrashLogAnswer and TestFlightUsage must ignore
 * unknown keys and refuse the whole document on any missing or mistyped required key.
 * FeedbackScreenshot::download is run against a fake service with a manual clock. Those tests
 * check which statuses are retried and with what pauses, which fail at once, that no Authorization
 * or X-Morvu headers are sent, and that only https links are fetched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/TestFlight/FeedbackModels.h"
#include "support/Decoding.h"
#include "support/FakeService.h"

namespace morvu::FeedbackModelTests {
namespace {

using namespace std::chrono_literals;
using morvu::test::expectRefused;
using morvu::test::FakeService;
using morvu::test::read;
using Pauses = std::vector<std::chrono::milliseconds>;

// The second createdAt carries a +02:00 offset and must equal the same instant written in UTC. A
// null comment and an absent email both decode to no value.
TEST(FeedbackModels, ReadsAPageAsTheServiceSendsIt) {
    auto page = read<FeedbackPage>(R"({
        "feedback": [
            {"feedbackId": "f1", "kind": "screenshot", "createdAt": "2026-03-01T09:00:00Z",
             "comment": "Line one\nline two", "email": "ada@example.com",
             "build": {"platform": "ios", "version": "1.2", "number": "45"},
             "screenshots": [{"url": "https://apple.example/a.jpg"}, {"url": "https://apple.example/b"}]},
            {"feedbackId": "f2", "kind": "crash", "createdAt": "2026-03-02T10:00:00+02:00",
             "comment": null, "build": {"platform": "macos"}, "screenshots": []}],
        "screenshots": 12, "crashes": 3, "next": "c2", "unknown": true})");
    ASSERT_EQ(page.feedback.size(), 2u);
    EXPECT_EQ(page.next, "c2");
    EXPECT_EQ(page.screenshots, 12);
    EXPECT_EQ(page.crashes, 3);
    const auto& first = page.feedback[0];
    EXPECT_EQ(first.comment, "Line one\nline two");
    EXPECT_EQ(first.build->number, "45");
    ASSERT_EQ(first.screenshots.size(), 2u);
    EXPECT_EQ(first.screenshots[1].url, "https://apple.example/b");
    EXPECT_FALSE(first.isCrash());
    const auto& second = page.feedback[1];
    EXPECT_TRUE(second.isCrash());
    EXPECT_FALSE(second.comment.has_value());
    EXPECT_FALSE(second.email.has_value());
    EXPECT_EQ(second.build->platform, "macos");
    EXPECT_FALSE(second.build->version.has_value());
    EXPECT_FALSE(second.build->number.has_value());
    EXPECT_EQ(second.createdAt, *IsoDate::parse("2026-03-02T08:00:00Z"));
}

TEST(FeedbackModels, AnyMissingOrMistypedRequiredKeyFailsTheWholePage) {
    // item holds feedbackId, a capitalised kind and createdAt; each page in the loop breaks
    // exactly one rule.
    const std::string item = R"("feedbackId": "f1", "kind": "Crash", "createdAt": "2026-03-01T09:00:00Z")";
    // the baseline decodes, and a kind other than exactly "crash" is no crash
    EXPECT_FALSE(read<FeedbackPage>(R"({"feedback": [{)" + item + R"(, "screenshots": []}]})").feedback[0].isCrash());
    // Refused in turn: screenshots missing or null, no feedbackId, a numeric url, urls that are
    // not absolute or contain a control character, a build without platform, a createdAt with
    // fractional seconds, and a page without feedback.
    for (const std::string& page : std::vector<std::string>{
             R"({"feedback": [{)" + item + R"(}]})",                                 // no screenshots
             R"({"feedback": [{)" + item + R"(, "screenshots": null}]})",
             R"({"feedback": [{"kind": "crash", "createdAt": "2026-03-01T09:00:00Z", "screenshots": []}]})",
             R"({"feedback": [{)" + item + R"(, "screenshots": [{"url": 5}]}]})",
             R"({"feedback": [{)" + item + R"(, "screenshots": [{"url": "not an address"}]}]})",
             R"({"feedback": [{)" + item + R"(, "screenshots": [{"url": "no-scheme/x.png"}]}]})",
             R"({"feedback": [{)" + item + R"(, "screenshots": [{"url": "https://a.example/\u001b[2J"}]}]})",
             R"({"feedback": [{)" + item + R"(, "screenshots": [], "build": {"version": "1.2"}}]})",
             R"({"feedback": [{"feedbackId": "f1", "kind": "crash", "createdAt": "2026-03-01T09:00:00.5Z",
                 "screenshots": []}]})",
             R"({"screenshots": 1})",
         })
        expectRefused<FeedbackPage>(page);
}

TEST(FeedbackModels, CrashLogsAndUsage) {
    // text may be absent, null or empty; only a non-string value is refused.
    EXPECT_FALSE(read<CrashLogAnswer>("{}").text.has_value());
    EXPECT_FALSE(read<CrashLogAnswer>(R"({"text": null})").text.has_value());
    EXPECT_EQ(read<CrashLogAnswer>(R"({"text": ""})").text, "");
    expectRefused<CrashLogAnswer>(R"({"text": 3})");

    // Both days and builds are required, even when empty.
    auto empty = read<TestFlightUsage>(R"({"days": [], "builds": []})");
    EXPECT_TRUE(empty.days.empty());
    auto usage = read<TestFlightUsage>(R"({
        "days": [{"day": "2026-03-01", "builds": [{"build": -1, "sessions": 3, "crashes": 0},
                                                  {"build": 1, "sessions": 4, "crashes": 1},
                                                  {"build": 2, "sessions": 5, "crashes": 2}]}],
        "builds": [{"platform": "ios", "number": "45"}, {"platform": "macos", "version": "1.2", "number": "46"}]})");
    // Each count's build is a position in usage.builds. With two builds, build() returns null for
    // -1 and for 2, and position 1 gives number 46.
    const auto& counts = usage.days[0].builds;
    EXPECT_EQ(usage.build(counts[0].build), nullptr) << "a negative position names no build";
    EXPECT_EQ(usage.build(counts[1].build)->number, "46");
    EXPECT_EQ(usage.build(counts[2].build), nullptr) << "a position past the end names no build";
    // Refused: builds missing, a day without builds, a fractional session count, and a build
    // without number.
    expectRefused<TestFlightUsage>(R"({"days": []})");
    expectRefused<TestFlightUsage>(R"({"days": [{"day": "2026-03-01"}], "builds": []})");
    expectRefused<TestFlightUsage>(R"({"days": [{"day": "2026-03-01", "builds": [{"build": 0, "sessions": 1.5,
                                       "crashes": 0}]}], "builds": []})");
    expectRefused<TestFlightUsage>(R"({"days": [], "builds": [{"platform": "ios"}]})");
}

// A screenshot on the fake's download address.
FeedbackScreenshot screenshotAt(const FakeService& apple, const std::string& path) {
    return FeedbackScreenshot{apple.url() + path};
}

// Returns the CLIError that download threw. If download returned normally, the test is marked
// failed and a placeholder error is returned so the caller's checks can still run.
CLIError downloadError(const FeedbackScreenshot& screenshot) {
    try {
        screenshot.download();
    } catch (const CLIError& error) {
        return error;
    }
    ADD_FAILURE() << "the download succeeded";
    return CLIError(CLIError::Kind::failed, "");
}

// The first answer is 429, so download pauses 3 s on the manual clock and asks again. The second
// request must keep the query string unchanged and carry no Authorization or X-Morvu headers.
TEST(ScreenshotDownload, GivesTheBytesWithoutAnyOfTheServicesHeaders) {
    Clock::ManualTime clock;
    FakeService apple;
    // The length argument keeps the embedded zero byte, which would otherwise cut the string
    // short; the test then proves the body comes back byte for byte.
    const std::string image("\x89PNG\r\n\x1a\n\0\xff", 10);
    apple.on("GET", "/shot.png").status(429).then().body("image/png", image);
    EXPECT_EQ(screenshotAt(apple, "/shot.png?sig=abc").download(), image);
    EXPECT_EQ(clock.pauses(), (Pauses{3s})) << "429 is tried again after 3 s";
    const auto requests = apple.requests("GET", "/shot.png");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rawQuery, "sig=abc");
    EXPECT_FALSE(requests[1].header("Authorization").has_value());
    for (const auto& header : requests[1].headers)
        EXPECT_FALSE(header.first.starts_with("X-Morvu") || header.first.starts_with("x-morvu")) << header.first;
}

TEST(ScreenshotDownload, AnExpiredLinkFailsAtOnce) {
    // 403, 404 and 410 all count as an expired link: one request, no pause, and a failed error
    // naming the status.
    for (int status : {403, 404, 410}) {
        // A fresh clock and service for each status keep the request and pause counts separate.
        Clock::ManualTime clock;
        FakeService apple;
        apple.on("GET", "/old.png").status(status);
        const auto error = downloadError(screenshotAt(apple, "/old.png"));
        EXPECT_EQ(error.kind(), CLIError::Kind::failed) << status;
        EXPECT_EQ(error.description(), "Apple's link to a feedback screenshot has expired (" + std::to_string(status) +
                                           "). Run it again for fresh links.");
        EXPECT_EQ(apple.requests().size(), 1u) << status;
        EXPECT_TRUE(clock.pauses().empty()) << status;
    }
}

// Server errors get three attempts with pauses of 3 s then 6 s. The final error is unavailable and
// names the last status, 503.
TEST(ScreenshotDownload, ServerTroubleAndNoAnswerOutlastTheAttempts) {
    {
        Clock::ManualTime clock;
        FakeService apple;
        apple.on("GET", "/busy.png").status(500).then().status(502).then().status(503);
        const auto error = downloadError(screenshotAt(apple, "/busy.png"));
        EXPECT_EQ(error.kind(), CLIError::Kind::unavailable);
        EXPECT_EQ(error.description(), "Apple didn't give a feedback screenshot (503).");
        EXPECT_EQ(clock.pauses(), (Pauses{3s, 6s}));
        EXPECT_EQ(apple.requests().size(), 3u);
    }
    {
        Clock::ManualTime clock;
        FakeService apple;
        // A dropped connection follows the same 3 s, 6 s schedule but gives its own message
        // prefix.
        apple.on("GET", "/gone.png").drop();
        const auto error = downloadError(screenshotAt(apple, "/gone.png"));
        EXPECT_EQ(error.kind(), CLIError::Kind::unavailable);
        EXPECT_TRUE(error.description().starts_with("Couldn't download a feedback screenshot from Apple: "))
            << error.description();
        EXPECT_EQ(clock.pauses(), (Pauses{3s, 6s}));
    }
}

// Non-https schemes, plain http included, fail before any request is sent or any pause is taken.
TEST(ScreenshotDownload, OnlyHttpsLinksAreFetched) {
    Clock::ManualTime clock;
    FakeService apple;
    apple.onPrefix("GET", "/").body("image/png", "x");
    for (const std::string url : {"file:///etc/passwd", "ftp://apple.example/a.png", "http://apple.example/a.png",
                                  "gopher://127.0.0.1/x"}) {
        const auto error = downloadError(FeedbackScreenshot{url});
        EXPECT_EQ(error.kind(), CLIError::Kind::failed) << url;
        EXPECT_EQ(error.description(), "A feedback screenshot's link isn't an https address, so it wasn't fetched.");
    }
    EXPECT_TRUE(apple.requests().empty());
    EXPECT_TRUE(clock.pauses().empty());
}

} // namespace
} // namespace morvu::FeedbackModelTests
