/*
 * Checks how Client::error turns an HTTP status and a response body into a CLIError with a kind,
 * an exit code and a sentence, and how UpdateNotice compares dotted versions. Each table row goes
 * through expectAll, which also requires the exit code to equal the kind's numeric value. The rows
 * fix which body members each status reads, that a body that doesn't parse counts as an empty one,
 * and that control characters from the service are stripped. A 426 names a newer version only
 * after UpdateNotice has heard one above the build's own.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "MorvuCLI/Core/CLI.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Service/UpdateNotice.h"

namespace morvu::RefusalTests {
namespace {

using Kind = CLIError::Kind;

// One expected refusal: the status and raw body fed in, and the kind and description that must
// come out of them.
struct Case {
    int status;
    std::string body;
    Kind kind;
    std::string text;
};

// The sentence for every 401, whatever the body says: the second 401 row shows that a service
// message is ignored for this status.
const std::string revoked =
    "morvu no longer takes this sign-in: it was revoked, went unused for 90 days, or was never made. Run morvu login.";

// Status and body are streamed into each failure message so that a failing row can be found in a
// long table.
void expectAll(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        auto error = Client::error(c.status, c.body);
        EXPECT_EQ(error.kind(), c.kind) << c.status << " " << c.body;
        // The exit code is compared with the enum's underlying value, so Kind's numbering is also
        // the process exit code.
        EXPECT_EQ(error.exitCode(), static_cast<int>(c.kind));
        EXPECT_EQ(error.description(), c.text) << c.status << " " << c.body;
    }
}

// Within a status, a recognised code outranks the service's message: the scope_required and
// agent_quota rows ignore "message". app_not_granted, unknown codes and bare messages let the
// message through. Scope matching is case-sensitive, so "Store" falls back to the generic wording.
// With no usable message, 403, 409, 400 and 302 become failed, with the status and any code in
// brackets. 5xx and 0 become unavailable.
TEST(Refusal, RulesInTheirOrder) {
    expectAll({
        {401, "", Kind::signedOut, revoked},
        {401, R"({"message":"Token revoked by admin."})", Kind::signedOut, revoked},
        {403, R"({"error":"scope_required","scope":"testflight","message":"ignored"})", Kind::notAllowed,
         "This sign-in can't do that. Run morvu login again and tick TestFlight as you approve it."},
        {403, R"({"error":"scope_required","scope":"store"})", Kind::notAllowed,
         "This sign-in can't do that. Run morvu login again and tick In-App Purchases as you approve it."},
        {403, R"({"error":"scope_required","scope":"Store"})", Kind::notAllowed,
         "This sign-in can't do that. Run morvu login again and tick what it needs as you approve it."},
        {403, R"({"error":"scope_required"})", Kind::notAllowed,
         "This sign-in can't do that. Run morvu login again and tick what it needs as you approve it."},
        {403, R"({"error":"app_not_granted"})", Kind::notAllowed,
         "This sign-in doesn't cover that app. Run morvu login again and include it."},
        {403, R"({"error":"app_not_granted","message":"Only 123 is covered."})", Kind::notAllowed,
         "Only 123 is covered."},
        {403, R"({"message":"Ask your team's admin."})", Kind::notAllowed, "Ask your team's admin."},
        {403, "", Kind::failed, "morvu refused that (403)."},
        {403, R"({"error":"forbidden"})", Kind::failed, "morvu refused that (403, forbidden)."},
        {429, R"({"error":"agent_quota","limit":"window","message":"ignored"})", Kind::quota,
         "Over the account's calls for this 5-hour window."},
        {429, R"({"error":"agent_quota","limit":"week"})", Kind::quota, "Over the account's calls for this week."},
        {429, R"({"error":"agent_quota","limit":"day"})", Kind::quota, "Over this sign-in's calls a minute."},
        {429, R"({"error":"agent_quota"})", Kind::quota, "Over this sign-in's calls a minute."},
        {429, R"({"error":"slow_down"})", Kind::quota, "Too many requests. Try again in a minute."},
        {429, R"({"message":"Easy there."})", Kind::quota, "Easy there."},
        {404, "", Kind::notFound, "Not found."},
        {404, R"({"message":"No app 42."})", Kind::notFound, "No app 42."},
        {500, "", Kind::unavailable, "morvu couldn't answer (500). Try again in a moment."},
        {503, R"({"message":"Down for upkeep."})", Kind::unavailable, "Down for upkeep."},
        {502, "<html><body><h1>502 Bad Gateway</h1></body></html>", Kind::unavailable,
         "morvu couldn't answer (502). Try again in a moment."},
        {0, "", Kind::unavailable, "morvu couldn't answer (0). Try again in a moment."},
        {409, R"({"error":"version_exists"})", Kind::failed, "morvu refused that (409, version_exists)."},
        {409, R"({"error":"version_exists","message":"1.2 exists."})", Kind::failed, "1.2 exists."},
        {400, "", Kind::failed, "morvu refused that (400)."},
        {302, "", Kind::failed, "morvu refused that (302)."},
    });
}

// A body with a wrongly typed member, one that isn't a JSON object, invalid UTF-8, a truncated
// body or nesting 2000 levels deep is handled exactly like an empty body, so only the status picks
// the wording. Even a resetsAt with fractional seconds is rejected, which drops the agent_quota
// code too and leaves the generic slow-down sentence.
TEST(Refusal, ABodyThatIsNotARefusalCountsAsNoBodyAtAll) {
    expectAll({
        // A resetsAt that is not a date drops every field, the error code included.
        {429, R"({"error":"agent_quota","resetsAt":"tomorrow"})", Kind::quota, "Too many requests. Try again in a minute."},
        {429, R"({"error":"agent_quota","resetsAt":"2025-01-31T09:30:00.250Z"})", Kind::quota,
         "Too many requests. Try again in a minute."},
        {403, R"({"error":"scope_required","scope":7})", Kind::failed, "morvu refused that (403)."},
        {404, R"({"message":["not","text"]})", Kind::notFound, "Not found."},
        {409, R"(["error","x"])", Kind::failed, "morvu refused that (409)."},
        {409, R"("just text")", Kind::failed, "morvu refused that (409)."},
        {409, "{\"error\":\"\xff\"}", Kind::failed, "morvu refused that (409)."},
        {409, R"({"error":"conflict")", Kind::failed, "morvu refused that (409)."},
        {409, std::string(2000, '[') + std::string(2000, ']'), Kind::failed, "morvu refused that (409)."},
        // Members it doesn't name are ignored; nulls are absent.
        {409, R"({"error":"conflict","other":{"deep":[1,2]},"message":null})", Kind::failed,
         "morvu refused that (409, conflict)."},
    });
}

// Tab and newline survive in a message that stands alone, but ESC, BEL and the C1 character are
// removed and the printable rest is kept.
TEST(Refusal, TheServicesWordsLoseTheirControlCharacters) {
    // JSON escapes: ESC ] 0 ; … BEL retitles the terminal, ESC [ 2 J clears it, U+009B is CSI.
    expectAll({
        {403, R"({"message":"\u001b]0;owned\u0007Ask\u001b[2J your\tadmin.\nThen\u009b1m retry."})", Kind::notAllowed,
         "]0;ownedAsk[2J your\tadmin.\nThen1m retry."},
        // The code stands inside the sentence: its line break shows as a space.
        {409, R"({"error":"conflict\u001b[2J\r"})", Kind::failed, "morvu refused that (409, conflict[2J )."},
    });
}

// When resetsAt parses, the limit's sentence gains "until" and the moment as Format::moment
// renders it relative to now.
TEST(Refusal, QuotaNamesWhenItRenews) {
    auto now = Clock::now();
    // The reset is floored to whole seconds so the formatted timestamp carries no fraction, which
    // would make the whole body unreadable.
    auto resets = std::chrono::floor<std::chrono::seconds>(now + std::chrono::hours(30));
    std::string body = R"({"error":"agent_quota","limit":"week","resetsAt":")" + IsoDate::format(resets) + R"("})";
    auto error = Client::error(429, body);
    EXPECT_EQ(error.kind(), Kind::quota);
    EXPECT_EQ(error.description(),
              "Over the account's calls for this week until " + Format::moment(resets, Clock::now()) + ".");

    // A moment already past is still named.
    auto past = std::chrono::floor<std::chrono::seconds>(now - std::chrono::hours(1));
    // A reset an hour in the past still gets its "until" clause: nothing requires the moment to
    // lie ahead.
    body = R"({"error":"agent_quota","limit":"window","resetsAt":")" + IsoDate::format(past) + R"("})";
    EXPECT_EQ(Client::error(429, body).description(),
              "Over the account's calls for this 5-hour window until " + Format::moment(past, Clock::now()) + ".");
}

// UpdateNotice::hear sets state that Client::error reads for a 426. The build's own version, the
// same version with ".0" added, and the two low versions leave the sentence without a version.
// Exit code 11 is therefore Kind::outdated's value.
TEST(Refusal, TooOldNamesOnlyANewerVersion) {
    std::string own(CLI::version);
    // The lambda builds the error afresh on each call, so every check sees the version heard most
    // recently.
    auto text = [&] { return Client::error(426, R"({"message":"not used"})"); };

    for (const std::string& version : std::vector<std::string>{own, own + ".0", "0.9.9", "1.0"}) {
        UpdateNotice::hear(version);
        EXPECT_EQ(text().description(), "morvu CLI " + own + " is too old to use now. Update it: morvu update") << version;
        EXPECT_EQ(text().kind(), Kind::outdated);
        EXPECT_EQ(text().exitCode(), 11);
    }
    UpdateNotice::hear("99.0.0");
    EXPECT_EQ(text().description(), "morvu CLI " + own + " is too old to use now: 99.0.0 is out. Update it: morvu update");
}

// isNewer compares dot-separated parts by number, and a shorter version counts as padded with
// zeros, so "1.2" equals "1.2.0". A part that doesn't read as a number counts as 0. "1.2.x" reads
// as 1,2,0 and is not above 1,2,0, yet "1.2.1" beats it. "1..3" reads as 1,0,3, which is below
// 1,3.
TEST(HeardVersion, ComparesDottedVersionsByNumber) {
    struct Case {
        const char* a;
        const char* b;
        bool newer;
    };
    for (const auto& c : std::vector<Case>{
             {"1.10.0", "1.9.9", true},
             {"1.9.9", "1.10.0", false},
             {"1.2", "1.2.0", false},
             {"1.2.0", "1.2", false},
             {"2", "1.9", true},
             {"1.2.x", "1.2.0", false},
             {"1.2.1", "1.2.x", true},
             {"1.0-beta.1", "1.0", true}, // "0-beta" is not a number and reads as 0; "1" then wins
             {"1..3", "1.3", false},
             {"", "0", false},
             {"99999999999999999999999", "1", false}, // too large to read: counts as 0
         })
        EXPECT_EQ(UpdateNotice::isNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

} // namespace
} // namespace morvu::RefusalTests
