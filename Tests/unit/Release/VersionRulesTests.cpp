/*
 * Tests three release rules: version, which judges the store version's state, scheduled date and
 * attached build; content rights; and review information. Fixtures start from an editable iOS 1.2
 * version with build 45 and a matching TestFlight build, all measured against one fixed moment.
 * Each case changes a few fields and compares the whole findings vector, so level, rule, order and
 * exact wording all count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/States.h"
#include "MorvuCLI/Release/VersionRules.h"

namespace morvu::VersionRulesTests {
namespace {

using namespace std::chrono_literals;
using Level = Finding::Level;

// Fixed, so dates formatted relative to it, such as expiries and scheduled releases, give the same
// text on every run.
const Moment now{std::chrono::seconds(1'800'000'000)};

// These rules report on the version rather than a language, so the locale is left empty.
Finding f(Level level, std::string rule, std::string message) {
    return Finding{level, std::move(rule), std::nullopt, std::move(message)};
}

// A version that raises no finding on its own: editable, with build B1 numbered 45 attached. The
// cases below start from it and change only what they test.
StoreVersion editable() {
    StoreVersion v;
    v.versionId = "v1";
    v.platform = "ios";
    v.version = "1.2";
    v.state = "preparefordistribution";
    v.editable = WhenTrue{true};
    v.build = StoreVersionBuild{"B1", std::string("45")};
    return v;
}

// Same ID and number as the attached build, uploaded a day before now; only its state and expiry
// vary.
ManagedBuild testFlight(std::string state, Moment expires) {
    ManagedBuild b;
    b.buildId = "B1";
    b.platform = "ios";
    b.number = "45";
    b.state = std::move(state);
    b.uploadedAt = now - 24h;
    b.expiresAt = expires;
    return b;
}

TEST(VersionRule, NoVersionIsTheOnlyFinding) {
    // The build passed here has failed and expires now, yet only the missing-version error comes
    // back, so no other check runs without a version.
    auto findings = ReleaseCheck::version(std::nullopt, "1.2", "macos", testFlight("failed", now), now);
    EXPECT_EQ(findings, (std::vector<Finding>{f(Level::error, "version",
                                                "App Store Connect has no macOS 1.2 yet: morvu release prepare 1.2 makes it.")}));
}

TEST(VersionRule, StatesAndScheduledDate) {
    struct Case {
        const char* name;
        StoreVersion version;
        std::vector<Finding> expected;
    };
    auto live = editable();
    // Live and scheduled two hours ago gives two findings: first the error that it is on sale,
    // then the warning that the date has passed.
    live.editable = WhenTrue{false};
    live.live = WhenTrue{true};
    live.state = "readyforsale";
    live.releaseType = "scheduled";
    live.earliestReleaseDate = now - 2h;
    auto inReview = editable();
    inReview.editable = WhenTrue{false};
    inReview.inReview = WhenTrue{true};
    inReview.state = "waitingforreview";
    auto rejected = editable();
    // Neither editable, live nor in review: the state is shown through Format::storeState and
    // called past changing.
    rejected.editable = WhenTrue{false};
    rejected.state = "removedfromsale";
    auto future = editable();
    future.releaseType = "scheduled";
    future.earliestReleaseDate = now + 1h;
    // A past date counts only for a scheduled release; a manual one is left alone.
    auto manualPast = editable();
    manualPast.releaseType = "manual";
    manualPast.earliestReleaseDate = now - 1h;
    // A date equal to now has not passed, so only a date strictly before now warns.
    auto atNow = editable();
    atNow.releaseType = "scheduled";
    atNow.earliestReleaseDate = now;

    const std::vector<Case> cases{
        {"live, scheduled in the past", live,
         {f(Level::error, "version", "iOS 1.2 is on the App Store already."),
          f(Level::warning, "version",
            "iOS 1.2's scheduled release, " + Format::moment(now - 2h, now) + ", has passed: it goes out once approved.")}},
        {"in review", inReview, {f(Level::note, "version", "App Review has iOS 1.2 already (waiting for review).")}},
        {"past changing", rejected,
         {f(Level::error, "version", "iOS 1.2 is " + Format::storeState("removedfromsale") + ", past changing.")}},
        {"scheduled ahead", future, {}},
        {"manual with a past date", manualPast, {}},
        {"scheduled exactly now", atNow, {}},
    };
    // No TestFlight build is passed, so only the version's own state and date are judged.
    for (const auto& c : cases) EXPECT_EQ(ReleaseCheck::version(c.version, "1.2", "ios", std::nullopt, now), c.expected) << c.name;
}

TEST(VersionRule, BuildAttachedAndItsTestFlightState) {
    auto noBuild = editable();
    // Without an attached build, the build error stands alone whatever TestFlight reports.
    noBuild.build.reset();
    EXPECT_EQ(ReleaseCheck::version(noBuild, "1.2", "ios", testFlight("failed", now), now),
              (std::vector<Finding>{f(Level::error, "build",
                                      "iOS 1.2 has no build: morvu release prepare 1.2 --build <number> attaches one.")}));
    // A build the service didn't list is not judged.
    EXPECT_TRUE(ReleaseCheck::version(editable(), "1.2", "ios", std::nullopt, now).empty());

    struct Case {
        std::string state;
        Moment expires;
        std::optional<std::string> message; // an error unless it starts with "!"
    };
    // A testing build that expires exactly now reads as expired. One more than seven days away
    // gives nothing, while 6 days 23 hours left gives the expiry warning.
    const std::vector<Case> cases{
        {"processing", now + 90 * 24h, "Apple is still processing iOS 1.2 (45)."},
        {"failed", now + 90 * 24h, "Apple couldn't process iOS 1.2 (45)."},
        {"missingcompliance", now + 90 * 24h,
         "iOS 1.2 (45)'s export compliance isn't answered: morvu builds compliance 45."},
        {"expired", now + 90 * 24h, "iOS 1.2 (45) has expired: attach a newer build."},
        {"testing", now, "iOS 1.2 (45) has expired: attach a newer build."},
        {"testing", now + 7 * 24h + 1s, std::nullopt},
        {"testing", now + 6 * 24h + 23h,
         "!iOS 1.2 (45) expires in TestFlight " + Format::ago(now + 6 * 24h + 23h, now) +
             ", maybe before App Review gets to it."},
    };
    for (const auto& c : cases) {
        auto findings = ReleaseCheck::version(editable(), "1.2", "ios", testFlight(c.state, c.expires), now);
        if (!c.message) {
            EXPECT_TRUE(findings.empty()) << c.state;
            continue;
        }
        // Every message is non-empty, so front() is defined; the "!" is stripped before the
        // comparison.
        bool warning = c.message->front() == '!';
        EXPECT_EQ(findings, (std::vector<Finding>{f(warning ? Level::warning : Level::error, "build",
                                                    warning ? c.message->substr(1) : *c.message)}))
            << c.state;
    }
}

TEST(VersionRule, ComplianceNamesTheTestFlightNumberWhenTheVersionHasNone) {
    auto v = editable();
    // The version's build has no number, so the message takes 46 from the TestFlight build.
    v.build = StoreVersionBuild{"B1", std::nullopt};
    auto b = testFlight("missingcompliance", now + 90 * 24h);
    b.number = "46";
    auto findings = ReleaseCheck::version(v, "1.2", "ios", b, now);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].message, "iOS 1.2 (46)'s export compliance isn't answered: morvu builds compliance 46.");
    // A version name a shell would split is quoted in the command to paste.
    auto none = ReleaseCheck::version(std::nullopt, "1.2; rm", "ios", std::nullopt, now);
    EXPECT_EQ(none[0].message, "App Store Connect has no iOS 1.2; rm yet: morvu release prepare '1.2; rm' makes it.");
}

TEST(ContentRightsRule, RepositoryAgainstAppStoreConnect) {
    const std::string unanswered =
        "Content Rights isn't answered, and App Review requires it: whether the app uses content of others is "
        "yours to say, with morvu metadata content-rights set --third-party-content yes or no.";
    const std::string fromRepo = "Content Rights is answered from metadata/app.json as the listing's pushed.";
    struct Case {
        std::optional<std::string> apple;
        std::optional<ContentRights> repo;
        std::vector<Finding> expected;
    };
    // No answer anywhere is an error, and Apple's answer alone is accepted. A repository answer
    // that Apple lacks or that differs from Apple's gives the note that pushing the listing sends
    // it. Apple's value is compared exactly, so the upper-case string counts as different.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, {f(Level::error, "contentrights", unanswered)}},
        {"usesthirdpartycontent", std::nullopt, {}},
        {"doesnotusethirdpartycontent", ContentRights::used, {f(Level::note, "contentrights", fromRepo)}},
        {std::nullopt, ContentRights::notUsed, {f(Level::note, "contentrights", fromRepo)}},
        {"usesthirdpartycontent", ContentRights::used, {}},
        {"doesnotusethirdpartycontent", ContentRights::notUsed, {}},
        {"USESTHIRDPARTYCONTENT", ContentRights::used, {f(Level::note, "contentrights", fromRepo)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReleaseCheck::contentRights(c.apple, c.repo), c.expected) << c.apple.value_or("none");
}

TEST(ReviewRule, ContactDemoAccountAndNotes) {
    ReviewInfo full;
    full.contactFirstName = "Ada";
    full.contactLastName = "Lovelace";
    full.contactPhone = "+1 555";
    full.contactEmail = "ada@example.com";
    full.demoAccountName = "demo";
    full.demoAccountRequired = true;
    const std::string passwordNote =
        "App Review needs a demo account: Apple never gives its password back, so set MORVU_REVIEW_DEMO_PASSWORD, "
        "or demoAccountPassword in metadata/review.json, to send it.";

    // A required demo account with no password to send gives a note; with a password (true)
    // nothing is said.
    EXPECT_EQ(ReleaseCheck::review(full, false), (std::vector<Finding>{f(Level::note, "review", passwordNote)}));
    EXPECT_TRUE(ReleaseCheck::review(full, true).empty());

    auto gaps = full;
    // An empty string counts as missing just as an absent value does. Both contact gaps go into
    // one error, and the empty demo name gives a second.
    gaps.contactPhone = "";
    gaps.contactEmail.reset();
    gaps.demoAccountName = "";
    EXPECT_EQ(ReleaseCheck::review(gaps, true),
              (std::vector<Finding>{f(Level::error, "review", "App Review's contact has no phone and email."),
                                    f(Level::error, "review", "App Review needs a demo account, and has no name for it.")}));

    ReviewInfo empty; // demoAccountRequired absent: no demo finding without a name
    EXPECT_EQ(ReleaseCheck::review(empty, false),
              (std::vector<Finding>{f(Level::error, "review",
                                      "App Review's contact has no first name, last name, phone and email.")}));

    auto notes = full;
    // Notes are counted in characters, not bytes: 3999 plus one character is 4000 and passes,
    // while 3999 plus two is 4001 and fails under the limit rule.
    std::string four(3999, 'a');
    notes.notes = four + "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // one character of 8 bytes: 4000 in all
    EXPECT_TRUE(ReleaseCheck::review(notes, true).empty());
    notes.notes = four + "ab";
    EXPECT_EQ(ReleaseCheck::review(notes, true),
              (std::vector<Finding>{f(Level::error, "limit", "App Review's notes are 4001 characters, 4000 at most.")}));
}

} // namespace
} // namespace morvu::VersionRulesTests
