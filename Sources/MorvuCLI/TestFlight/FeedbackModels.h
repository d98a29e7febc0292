#pragma once
// What the service answers about what testers sent from TestFlight (screenshots with their notes,
// crashes and a crash's log) and how much they tested (sessions and crashes by UTC day). These
// records are only read; where a command prints one as JSON it prints the service's own body, so
// keys left out here still reach JSON output.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// The build a piece of feedback was sent from.
struct FeedbackBuild {
    std::string platform; // the service's word: ios, macos, tvos, visionos
    std::optional<std::string> version;
    std::optional<std::string> number;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &FeedbackBuild::platform},
            Field{"version", &FeedbackBuild::version},
            Field{"number", &FeedbackBuild::number},
        };
    }
};

// One screenshot a tester attached: Apple's link to the image, which expires some time after the
// answer, so a save downloads it while it still works.
struct FeedbackScreenshot {
    std::string url; // text that reads as an address; anything else fails the whole answer

    // The text as an address: a scheme, then no blank or control character anywhere.
    static std::string readAddress(const Json& value, const char* key);

    static constexpr auto wireFields() {
        return std::tuple{FieldWith{"url", &FeedbackScreenshot::url, &FeedbackScreenshot::readAddress}};
    }

    // The image's bytes, fetched straight from Apple's link: a plain GET without any of the
    // service's headers (no token), up to three attempts with 3 s and 6 s between them. Only an
    // https link is fetched (plain http only to this machine). Throws CLIError: failed for a
    // link Apple refuses with a 4xx other than 429 (it has expired) or one that isn't https;
    // unavailable when 429, 5xx or no answer outlast the attempts.
    std::string download() const;
};

// One piece of feedback: a screenshot with its note, or a crash.
struct TesterFeedback {
    std::string feedbackId;
    std::string kind; // "screenshot" or "crash" as sent; only the exact "crash" is a crash
    Moment createdAt;
    std::optional<std::string> comment; // the tester's note, possibly several lines
    std::optional<std::string> email;
    std::optional<FeedbackBuild> build;
    std::vector<FeedbackScreenshot> screenshots;

    bool isCrash() const { return kind == "crash"; }

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"feedbackId", &TesterFeedback::feedbackId},
            Field{"kind", &TesterFeedback::kind},
            Field{"createdAt", &TesterFeedback::createdAt},
            Field{"comment", &TesterFeedback::comment},
            Field{"email", &TesterFeedback::email},
            Field{"build", &TesterFeedback::build},
            Field{"screenshots", &TesterFeedback::screenshots},
        };
    }
};

// One page of GET /v1/apps/<id>/testflight/feedback; `next` is the cursor of the following page.
struct FeedbackPage {
    std::vector<TesterFeedback> feedback;
    std::optional<std::int64_t> screenshots; // the service's counts, shown only in JSON
    std::optional<std::int64_t> crashes;
    std::optional<std::string> next;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"feedback", &FeedbackPage::feedback},
            Field{"screenshots", &FeedbackPage::screenshots},
            Field{"crashes", &FeedbackPage::crashes},
            Field{"next", &FeedbackPage::next},
        };
    }
};

// The log of one crash; no text when Apple has none for it.
struct CrashLogAnswer {
    std::optional<std::string> text;

    static constexpr auto wireFields() { return std::tuple{Field{"text", &CrashLogAnswer::text}}; }
};

// One build's counts on one day; `build` is a position in TestFlightUsage::builds, which may lie
// outside that list (then it names no build).
struct UsageCount {
    std::int64_t build = 0;
    std::int64_t sessions = 0;
    std::int64_t crashes = 0;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"build", &UsageCount::build},
            Field{"sessions", &UsageCount::sessions},
            Field{"crashes", &UsageCount::crashes},
        };
    }
};

// One UTC day the service has read.
struct UsageDay {
    std::string day; // YYYY-MM-DD
    std::vector<UsageCount> builds;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"day", &UsageDay::day},
            Field{"builds", &UsageDay::builds},
        };
    }
};

// A build the days' counts point to.
struct UsageBuild {
    std::string platform;
    std::optional<std::string> version;
    std::string number;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"platform", &UsageBuild::platform},
            Field{"version", &UsageBuild::version},
            Field{"number", &UsageBuild::number},
        };
    }
};

// The answer of GET /v1/apps/<id>/testflight/usage: testers' sessions and crashes by UTC day.
struct TestFlightUsage {
    std::vector<UsageDay> days; // empty until the service has read any
    std::vector<UsageBuild> builds;

    // The build at a count's position, or none when the position lies outside `builds`.
    const UsageBuild* build(std::int64_t position) const;

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"days", &TestFlightUsage::days},
            Field{"builds", &TestFlightUsage::builds},
        };
    }
};

} // namespace morvu
