/*
 * Checks Assets::download against FakeService, an in-process HTTP fake whose routes script each
 * answer and record each request. A download writes the body into the target file and returns its
 * size and MD5. Failing answers are retried, and a Clock::ManualTime that lives for the whole call
 * records the pauses taken between tries. The tests also cover a dropped connection, redirects,
 * refused URLs, a target that can't be written, and a stop requested through a std::stop_token.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "MorvuCLI/Assets/AssetDownloads.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Http.h"
#include "support/FakeService.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"

namespace morvu::AssetDownloadsTests {
namespace {

using namespace std::chrono_literals;
using test::FakeService;
using Pauses = std::vector<std::chrono::milliseconds>;

// Runs the callable and returns the CLIError it throws; any other exception passes through. When
// nothing is thrown, the test is marked failed and a usage error described as "none" is returned,
// so the caller's checks still have a value to compare.
CLIError failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const CLIError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a CLIError";
    return CLIError(CLIError::Kind::usage, "none");
}

TEST(AssetDownloads, StreamsTheAssetIntoTheFileAndHashesItOnTheWay) {
    test::TempDir dir;
    FakeService service;
    std::string bytes = test::noise(5'000'000, 11);
    // The first route answers 302 with a relative Location on the same server, so the bytes only
    // arrive if the redirect is followed.
    service.on("GET", "/cdn/moved.mov").status(302).header("Location", "/cdn/preview.mov");
    service.on("GET", "/cdn/preview.mov").body("video/quicktime", bytes);
    auto file = dir.path() / "preview.mov";

    auto downloaded = Assets::download(service.url() + "/cdn/moved.mov", file);
    EXPECT_EQ(test::readFile(file), bytes);
    EXPECT_EQ(downloaded.size, bytes.size());
    EXPECT_EQ(downloaded.md5, test::md5sum(file));
    // No header of the tool's own: no Accept, no token.
    for (const auto& request : service.requests()) {
        EXPECT_FALSE(request.header("Accept"));
        EXPECT_FALSE(request.header("Authorization"));
    }
}

TEST(AssetDownloads, RefusalsAndRetriesAsForEveryRequestToApple) {
    struct Case {
        std::vector<int> statuses; // the answers in order; the last repeats
        Pauses pauses;
        std::string failure; // empty: the asset comes down
    };
    // A 404 fails at once with no pause. A 429 that keeps coming is tried three times, pausing 3 s
    // and then 6 s, and is reported with its own status. For 503, 503, 502 the last status seen is
    // the one named. A 200 after one or two failures ends the retries, and only the pauses taken
    // so far are recorded.
    for (const auto& c : std::vector<Case>{{{404}, {}, "Apple's CDN didn't give an asset (404)."},
                                           {{429}, {3s, 6s}, "Apple's CDN didn't give an asset (429)."},
                                           {{503, 503, 502}, {3s, 6s}, "Apple's CDN didn't give an asset (502)."},
                                           {{503, 200}, {3s}, ""},
                                           {{500, 429, 200}, {3s, 6s}, ""}}) {
        test::TempDir dir;
        FakeService service;
        auto& route = service.on("GET", "/cdn/01.png");
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            // then() closes the current answer and opens the next, so the route gives the statuses
            // in order.
            if (i > 0) route.then();
            if (c.statuses[i] == 200)
                route.body("image/png", "png bytes");
            else
                route.body("text/plain", "busy").status(c.statuses[i]);
        }
        // Alive across the download, so the pauses it asks for are collected here for the check at
        // the end of the case.
        Clock::ManualTime clock;
        auto file = dir.path() / "01.png";
        std::string label = ::testing::PrintToString(c.statuses);
        if (c.failure.empty()) {
            Assets::download(service.url() + "/cdn/01.png", file);
            EXPECT_EQ(test::readFile(file), "png bytes") << label;
        } else {
            auto error = failureOf([&] { Assets::download(service.url() + "/cdn/01.png", file); });
            EXPECT_EQ(error.description(), c.failure) << label;
            EXPECT_EQ(error.kind(), CLIError::Kind::unavailable) << label;
            // A refused download leaves nothing at the target path.
            EXPECT_FALSE(std::filesystem::exists(file)) << label;
        }
        EXPECT_EQ(clock.pauses(), c.pauses) << label;
    }
}

TEST(AssetDownloads, NoAnswerNamesTheTransportsWords) {
    test::TempDir dir;
    FakeService service;
    // drop() ends the connection with no answer. The error then carries the transport's own
    // message after the fixed prefix, and the fake counts three tries.
    service.on("GET", "/cdn/01.png").drop();
    Clock::ManualTime clock;
    auto error = failureOf([&] { Assets::download(service.url() + "/cdn/01.png", dir.path() / "01.png"); });
    EXPECT_EQ(error.kind(), CLIError::Kind::unavailable);
    EXPECT_TRUE(error.description().starts_with("Couldn't download an asset from Apple: ")) << error.description();
    EXPECT_EQ(service.requests().size(), 3u);
}

TEST(AssetDownloads, GoesOnlyWhereItMayAndNeverFollowsARedirectInTheClear) {
    test::TempDir dir;
    FakeService service;
    // The redirect leads to plain http, which is not followed. The 302 itself is treated as a
    // failing answer, retried three times and reported by its status.
    service.on("GET", "/cdn/away.png").status(302).header("Location", "http://cdn.example.com/01.png");
    Clock::ManualTime clock;
    auto error = failureOf([&] { Assets::download(service.url() + "/cdn/away.png", dir.path() / "a.png"); });
    EXPECT_EQ(error.description(), "Apple's CDN didn't give an asset (302).");
    EXPECT_EQ(service.requests("GET", "/cdn/away.png").size(), 3u);

    // Plain http, a scheme other than https, and an address with a space are refused with kind
    // failed, unlike the unavailable kind of a bad answer.
    for (std::string url : {"http://cdn.example.com/01.png", "ftp://127.0.0.1/01.png", "https://cdn.example.com/a b"}) {
        auto refused = failureOf([&] { Assets::download(url, dir.path() / "b.png"); });
        EXPECT_EQ(refused.kind(), CLIError::Kind::failed) << url;
        EXPECT_TRUE(refused.description().starts_with("Couldn't download an asset from Apple: ")) << url;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.png"));
}

TEST(AssetDownloads, AFileThatCantBeWrittenFailsAtOnce) {
    test::TempDir dir;
    FakeService service;
    service.on("GET", "/cdn/01.png").body("image/png", "png bytes");
    Clock::ManualTime clock;
    // A missing parent folder surfaces as std::filesystem::filesystem_error, not as a CLIError,
    // and no retry pause is taken.
    EXPECT_THROW(Assets::download(service.url() + "/cdn/01.png", dir.path() / "missing" / "01.png"),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(clock.pauses(), Pauses{});
}

TEST(AssetDownloads, AStopDuringAPauseEndsWithTheCancellation) {
    test::TempDir dir;
    FakeService service;
    std::stop_source stopping;
    // The first 503 also requests a stop, so the wait before the second try ends in Cancelled and
    // only one request is made.
    service.on("GET", "/cdn/01.png").status(503).handler([&](const auto&, auto&) { stopping.request_stop(); });
    Clock::ManualTime clock;
    EXPECT_THROW(Assets::download(service.url() + "/cdn/01.png", dir.path() / "01.png", stopping.get_token()),
                 Cancelled);
    EXPECT_EQ(service.requests().size(), 1u);
}

} // namespace
} // namespace morvu::AssetDownloadsTests
