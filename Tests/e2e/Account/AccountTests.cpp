/*
 * End-to-end tests of the CLI's whoami, logout and login commands, each run as a separate process
 * against a FakeService that records every request and a test keyring reached through secret-tool.
 * The Account fixture shares one keyring across the suite and clears the stored token before each
 * test, so a test starts signed out unless it calls keep. Login runs pass PauseLog's variable, so
 * poll pauses return at once and can be compared as a list. The QR tests rebuild the terminal's
 * coloured block as a greyscale picture, write it as PGM and check that zbarimg reads it back as
 * the link.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Keyring.h"
#include "support/PauseLog.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace AccountTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;
using morvu::test::PauseLog;
using morvu::test::RunResult;
using Pauses = std::vector<std::chrono::milliseconds>;
using morvu::test::TempDir;

// Shared answers of the fake service: started is the device-code reply, approvedBody a successful
// token poll, and me the account page that whoami prints.
const std::string link = "https://morvu.example/approve/WXYZ-1234";
const std::string started = R"({"deviceCode":"dc-1","userCode":"WXYZ-1234","verificationUriComplete":")" + link +
                            R"(","expiresIn":600,"interval":2})";
// Three appIds here are what login reports as "(3 apps)".
const std::string grant = R"({"name":"Ada's Mac","client":"morvu-cli 1.1.2","scopes":["apps"],"appIds":[1,2,3]})";
const std::string approvedBody = R"({"email":"ada@example.com","grant":)" + grant + R"(,"token":"new-token"})";
const std::string me =
    R"({"email":"ada@example.com","grant":{"name":"Ada's Mac","client":"morvu-cli 1.1.2","scopes":["apps","reviews/replies"],"approvals":"every","appIds":[7]},"quota":null})";

// Splits on '\n' and drops one trailing '\r' per line; a final newline adds no empty entry, so
// "a\n\nb\n" gives {"a", "", "b"} and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

// Whether any file below the folder holds the text.
bool anyFileHolds(const std::filesystem::path& folder, const std::string& text) {
    // Walks every nested folder, so a token written anywhere under the home directory is found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && morvu::test::readFile(entry.path()).find(text) != std::string::npos) return true;
    return false;
}

// The sign-in answers of a fake service: the codes, then each poll answer in turn.
void signInAnswers(FakeService& service, const std::vector<std::pair<int, std::string>>& polls) {
    // Each call registers the three sign-in routes; logout always answers 200 so a revoke after
    // login succeeds.
    service.on("POST", "/v1/auth/device").json(200, started);
    auto& route = service.on("POST", "/v1/auth/token");
    for (size_t i = 0; i < polls.size(); ++i) {
        // then() before each later answer queues them, so the first poll gets polls[0], the second
        // polls[1], and so on.
        if (i > 0) route.then();
        route.json(polls[i].first, polls[i].second);
    }
    service.on("POST", "/v1/auth/logout").json(200, "{}");
}

class Account : public morvu::test::ToolTest {
protected:
    // One keyring for the whole suite, since starting it per test would be slow; SetUp clears its
    // token instead.
    static void SetUpTestSuite() { keyring = new morvu::test::Keyring; }
    static void TearDownTestSuite() {
        delete keyring;
        keyring = nullptr;
    }
    // Removes any token a previous test stored, so every test begins with an empty keyring.
    void SetUp() override { secretTool({"clear", "service", "com.morvu.cli", "account", "token"}); }

    // Runs the secret-tool program against the shared keyring, feeding input on stdin, which is
    // how store receives the secret.
    static RunResult secretTool(std::initializer_list<std::string> words, std::string input = "") {
        return morvu::test::Run(words).program("secret-tool").keyring(*keyring).input(std::move(input)).go();
    }
    static void keep(const std::string& token) {
        // ASSERT_EQ in this void helper stops only the helper; the calling test goes on after a
        // failed store.
        ASSERT_EQ(secretTool({"store", "--label=morvu CLI", "service", "com.morvu.cli", "account", "token"}, token).exit, 0);
    }
    static std::optional<std::string> kept() {
        auto found = secretTool({"lookup", "service", "com.morvu.cli", "account", "token"});
        // A lookup that finds nothing exits non-zero, which becomes nullopt rather than an empty
        // string.
        if (found.exit != 0) return std::nullopt;
        return found.out;
    }
    static std::vector<std::string> bearers(const FakeService& service, const std::string& path) {
        std::vector<std::string> out;
        // One entry per recorded POST to path, in order; "(none)" marks a request sent without an
        // Authorization header.
        for (const auto& request : service.requests("POST", path)) out.push_back(request.header("Authorization").value_or("(none)"));
        return out;
    }

    static morvu::test::Keyring* keyring;
    FakeService service;
    // Runs given `.env(PauseLog::variable(), pauses.file())` are on manual time: their pauses
    // return at once and are noted here.
    PauseLog pauses;
};

// Static member storage; set in SetUpTestSuite and cleared in TearDownTestSuite.
morvu::test::Keyring* Account::keyring = nullptr;

// --- whoami ---

TEST_F(Account, WhoamiPrintsTheAccountPage) {
    // appIds [7] is shown as "1 app", and "approvals":"every" as the line about every change
    // waiting.
    service.on("GET", "/v1/me").json(200, me);
    // The token comes from MORVU_TOKEN here, which is why the page ends with a "from MORVU_TOKEN"
    // row.
    auto result = Run{"whoami"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "ada@example.com\n"
                          "\n"
                          "This sign-in\n"
                          "  Name       Ada's Mac · morvu-cli 1.1.2\n"
                          "  Apps       1 app\n"
                          "  Allowed    apps, reviews/replies\n"
                          "  Approvals  every change waits for you in the morvu app\n"
                          "  Token      from MORVU_TOKEN\n");
    EXPECT_EQ(service.requests().at(0).header("Authorization"), "Bearer t");
}

TEST_F(Account, WhoamiJsonIsTheAnswerAsSentWithoutNext) {
    // The body has no email and an unknown "extra" field; the expected output shows keys sorted at
    // every level, two-space indents, and "/" left unescaped.
    service.on("GET", "/v1/me").json(200, R"({"grant":{"scopes":[],"name":"n","client":"c"},"extra":{"b":1,"a":"x/y"}})");
    auto result = Run{"whoami", "--json"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "{\n"
                          "  \"extra\": {\n"
                          "    \"a\": \"x/y\",\n"
                          "    \"b\": 1\n"
                          "  },\n"
                          "  \"grant\": {\n"
                          "    \"client\": \"c\",\n"
                          "    \"name\": \"n\",\n"
                          "    \"scopes\": []\n"
                          "  }\n"
                          "}\n");
}

TEST_F(Account, WhoamiWithTheKeyringTokenHasNoTokenRow) {
    keep("kept-token");
    service.on("GET", "/v1/me").json(200, me);
    // " \n" trims to nothing, so the run falls back to the keyring token and prints no Token row.
    auto result = Run{"whoami"}.service(service).keyring(*keyring).token(" \n").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out.find("Token"), std::string::npos);
    EXPECT_EQ(service.requests().at(0).header("Authorization"), "Bearer kept-token") << "a blank MORVU_TOKEN is unset";
}

TEST_F(Account, WhoamiRefusals) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        int exit;
        std::string err;
    };
    for (const auto& c : std::vector<Case>{
             {"revoked", 401, "{}", 3,
              "morvu no longer takes this sign-in: it was revoked, went unused for 90 days, or was never made. Run "
              "morvu login.\n"},
             {"undecodable", 200, R"({"email":"a"})", 9,
              "morvu's answer wasn't what this version of the CLI expects. Update the CLI, or try again.\n"},
         }) {
        // A fresh service per case keeps each case's single answer from clashing with another
        // case's route.
        FakeService fresh;
        fresh.on("GET", "/v1/me").json(c.status, c.body);
        auto result = Run{"whoami"}.service(fresh).token("t").go();
        EXPECT_EQ(result.exit, c.exit) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
    }
}

TEST_F(Account, WithoutATokenNothingIsSent) {
    // Both commands need a token; with an empty keyring each ends at exit 3 before any request.
    for (auto words : std::vector<std::vector<std::string>>{{"whoami"}, {"ci", "token", "--scopes", "apps", "--copy", "--app", "1234567"}}) {
        auto result = Run(words).service(service).keyring(*keyring).go();
        EXPECT_EQ(result.exit, 3) << words[0];
        EXPECT_EQ(result.err, "Not signed in. Run morvu login.\n");
        EXPECT_EQ(result.out, "");
    }
    // Without a session bus the keyring isn't asked, and nothing is started to ask it.
    auto result = Run{"whoami"}.service(service).go();
    EXPECT_EQ(result.exit, 3);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Account, TokensWithLineBreaksOrControlsAreNeverSent) {
    service.on("GET", "/v1/me").json(200, me);
    // The literal is split because a hex escape takes every following hex digit: "\x1bcd" would be
    // one out-of-range escape, not ESC then "cd".
    for (const char* token : {"ab\ncd", "ab\x1b" "cd"}) {
        auto result = Run{"whoami"}.service(service).token(token).go();
        EXPECT_EQ(result.exit, 3);
        EXPECT_EQ(result.err, "MORVU_TOKEN holds a line break or a control character, so it isn't sent. Set it to the "
                              "token alone.\n");
    }
    // secret-tool stores the newline as part of the secret, so the keyring path is checked for the
    // same refusal.
    keep("kept\n");
    auto stored = Run{"whoami"}.service(service).keyring(*keyring).go();
    EXPECT_EQ(stored.exit, 3);
    EXPECT_EQ(stored.err, "The token kept in the Keychain holds a line break or a control character, so it isn't "
                          "sent. Run morvu login again.\n");
    // Covers all three refused runs; the trimmed run below is the first request the service sees.
    EXPECT_TRUE(service.requests().empty());

    // Line ends around MORVU_TOKEN are trimmed, not refused.
    auto trimmed = Run{"whoami"}.service(service).token("\t tok \r\n").go();
    EXPECT_EQ(trimmed.exit, 0) << trimmed.err;
    EXPECT_EQ(service.requests().at(0).header("Authorization"), "Bearer tok");
}

// --- logout ---

TEST_F(Account, LogoutWithoutATokenSendsNothing) {
    auto text = Run{"logout"}.service(service).keyring(*keyring).go();
    EXPECT_EQ(text.exit, 0);
    EXPECT_EQ(text.out, "Not signed in.\n");
    auto json = Run{"logout", "--json"}.service(service).keyring(*keyring).go();
    EXPECT_EQ(json.exit, 0);
    // JSON output reports signedOut false rather than printing a sentence.
    EXPECT_EQ(json.out, "{\n  \"signedOut\": false\n}\n");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(Account, LogoutRevokesAndForgetsTheKeyringToken) {
    // Runs once with a working logout route and once with drop(), where the connection fails; both
    // must end signed out with empty stderr.
    for (bool reachable : {true, false}) {
        // The previous iteration's logout removed the token, so it is stored again each time.
        keep("kept-token");
        FakeService fresh;
        if (reachable)
            fresh.on("POST", "/v1/auth/logout").json(200, "{}");
        else
            fresh.on("POST", "/v1/auth/logout").drop();
        auto result = Run{"logout"}.service(fresh).keyring(*keyring).go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, "✓ Signed out: morvu revoked this sign-in, and the Keychain forgot it.\n");
        EXPECT_EQ(result.err, "") << "a failed revoke is passed over";
        EXPECT_EQ(bearers(fresh, "/v1/auth/logout"), std::vector<std::string>{"Bearer kept-token"});
        EXPECT_FALSE(kept()) << (reachable ? "reachable" : "unreachable");
    }
    keep("kept-token");
    // This service has no logout route registered, yet the JSON still reports signedOut true and
    // the keyring is emptied.
    auto json = Run{"logout", "--json"}.service(service).keyring(*keyring).go();
    EXPECT_EQ(json.out, "{\n  \"signedOut\": true\n}\n");
    EXPECT_FALSE(kept());
}

TEST_F(Account, LogoutOfMorvuTokenLeavesTheKeyringAlone) {
    service.on("POST", "/v1/auth/logout").json(200, "{}");
    // Only the environment token is revoked, and it stays set, hence the second warning line.
    auto alone = Run{"logout"}.service(service).keyring(*keyring).token("env-token").go();
    EXPECT_EQ(alone.out, "✓ Signed out: morvu revoked MORVU_TOKEN's sign-in.\n"
                         "! MORVU_TOKEN still holds the revoked token: remove it.\n");

    keep("kept-token");
    // With a keyring token also present, a third line points the user at it; the keyring token is
    // neither sent nor removed.
    auto both = Run{"logout"}.service(service).keyring(*keyring).token("env-token").go();
    EXPECT_EQ(both.exit, 0);
    EXPECT_EQ(both.out, "✓ Signed out: morvu revoked MORVU_TOKEN's sign-in.\n"
                        "! MORVU_TOKEN still holds the revoked token: remove it.\n"
                        "  The Keychain's sign-in is still signed in: run morvu logout without MORVU_TOKEN for it.\n");
    auto json = Run{"logout", "--json"}.service(service).keyring(*keyring).token("env-token").go();
    EXPECT_EQ(json.out, "{\n  \"removeToken\": true,\n  \"signedOut\": true\n}\n");

    // Three runs, each revoking with the environment token only.
    EXPECT_EQ(bearers(service, "/v1/auth/logout"), std::vector<std::string>(3, "Bearer env-token"));
    EXPECT_EQ(kept(), "kept-token");
}

TEST_F(Account, LogoutStylesEachLineByItsMarker) {
    service.on("POST", "/v1/auth/logout").json(200, "{}");
    keep("kept-token");
    // outputTerminal makes stdout a terminal of width 100, which turns on styling.
    auto result = Run{"logout"}.service(service).keyring(*keyring).token("env-token").outputTerminal(100).go();
    auto shown = lines(result.out);
    ASSERT_EQ(shown.size(), 3u) << result.out;
    // Standard SGR codes: 32 green and 33 yellow foreground reset by 39; 2 faint reset by 22 wraps
    // the whole indented line.
    EXPECT_EQ(shown[0], "\x1b[32m✓\x1b[39m Signed out: morvu revoked MORVU_TOKEN's sign-in.");
    EXPECT_EQ(shown[1], "\x1b[33m!\x1b[39m MORVU_TOKEN still holds the revoked token: remove it.");
    EXPECT_EQ(shown[2], "\x1b[2m  The Keychain's sign-in is still signed in: run morvu logout without MORVU_TOKEN for it.\x1b[22m");
}

// --- login ---

TEST_F(Account, LoginKeepsTheNewTokenThenRevokesTheOlderOne) {
    keep("old-token");
    service.on("POST", "/v1/auth/device").json(200, started);
    // Four polls in order: pending, slow_down, a 429, then approval.
    service.on("POST", "/v1/auth/token")
        .json(400, R"({"error":"authorization_pending"})")
        .then()
        .json(400, R"({"error":"slow_down"})")
        .then()
        .json(429, "{}")
        .then()
        .json(200, approvedBody);
    // At the moment of the revoke, the keyring must already hold the new token.
    std::mutex mutex;
    std::optional<std::string> keptAtRevoke;
    service.on("POST", "/v1/auth/logout").handler([&](const morvu::test::RecordedRequest&, httplib::Response& response) {
        // Calls secret-tool at the moment the revoke arrives, capturing what the keyring held
        // then.
        auto now = kept();
        std::lock_guard lock(mutex);
        keptAtRevoke = now;
        response.status = 200;
    });

    auto result = Run{"login"}.service(service).keyring(*keyring).env(PauseLog::variable(), pauses.file()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    auto shown = lines(result.out);
    ASSERT_EQ(shown.size(), 4u) << result.out;
    EXPECT_EQ(shown[0], "Approve in morvu: WXYZ-1234");
    EXPECT_EQ(shown[1], link);
    // The waiting line names a deadline; only its ending "M…" is fixed, so the clock time itself
    // can vary.
    EXPECT_TRUE(shown[2].starts_with("● Waiting for your approval in the morvu app, until ")) << shown[2];
    EXPECT_TRUE(shown[2].ends_with("M…")) << shown[2];
    EXPECT_EQ(shown[3], "✓ Signed in as ada@example.com (3 apps)");
    EXPECT_EQ(result.err, "");
    using std::chrono::seconds;
    // Interval 2 s: 2 s before the first poll, 2 s after pending, 2 + 5 = 7 s after slow_down, 7 +
    // 5 = 12 s after the 429.
    EXPECT_EQ(pauses.taken(), (Pauses{seconds(2), seconds(2), seconds(7), seconds(12)}))
        << "the interval before each poll, five seconds longer after the slow-down and again after the 429";

    EXPECT_EQ(kept(), "new-token");
    EXPECT_EQ(bearers(service, "/v1/auth/logout"), std::vector<std::string>{"Bearer old-token"});
    EXPECT_EQ(keptAtRevoke, "new-token");
    // All four token polls go out without any bearer.
    EXPECT_EQ(bearers(service, "/v1/auth/token"), std::vector<std::string>(4, "(none)"));
    auto start = service.requests("POST", "/v1/auth/device").at(0);
    // Starting the device flow also sends no Authorization header.
    EXPECT_FALSE(start.header("Authorization"));
    auto body = start.json();
    EXPECT_EQ(body["client"], "morvu-cli 1.1.2");
    EXPECT_TRUE(body["machine"].is_string());
    EXPECT_FALSE(body.contains("scopes")) << "without --scopes the service asks for every scope";
    EXPECT_FALSE(body.contains("ciApp"));
    // Compares the raw body, with machine re-serialised from the parsed value, so key order and
    // spacing are both checked.
    EXPECT_EQ(start.body, R"({"client":"morvu-cli 1.1.2","machine":)" + body["machine"].dump() + "}") << "client before machine";
}

TEST_F(Account, LoginAgainWithTheSameTokenRevokesNothing) {
    keep("new-token");
    // One approving poll; the token it returns equals the stored one.
    signInAnswers(service, {{200, approvedBody}});
    auto result = Run{"login"}.service(service).keyring(*keyring).env(PauseLog::variable(), pauses.file()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(service.requests("POST", "/v1/auth/logout").empty());
    EXPECT_EQ(kept(), "new-token");
}

TEST_F(Account, LoginJsonLeavesTheTokenOutAndWarnsOfMorvuToken) {
    signInAnswers(service, {{200, R"({"token":"new-token","grant":{"name":"","client":"c","scopes":[]},"extra":"x"})"}});
    // Scopes are trimmed and lower-cased and empty entries dropped, while duplicates stay: " Apps
    // , REVIEWS,apps," becomes ["apps", "reviews", "apps"].
    auto result = Run{"login", "--json", "--scopes", " Apps , REVIEWS,apps,"}
                      .service(service)
                      .keyring(*keyring)
                      .token("env-token")
                      .env(PauseLog::variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // The answer is printed without its token field; prompts move to stderr so stdout holds only
    // JSON.
    EXPECT_EQ(result.out, "{\n  \"extra\": \"x\",\n  \"grant\": {\n    \"client\": \"c\",\n    \"name\": \"\",\n    "
                          "\"scopes\": []\n  }\n}\n");
    auto said = lines(result.err);
    ASSERT_EQ(said.size(), 4u) << result.err;
    EXPECT_EQ(said[0], "Approve in morvu: WXYZ-1234");
    EXPECT_EQ(said[1], link);
    EXPECT_TRUE(said[2].starts_with("● Waiting for your approval"));
    EXPECT_EQ(said[3], "MORVU_TOKEN is set, so commands keep using it rather than this sign-in.");
    EXPECT_EQ(kept(), "new-token") << "the environment token is neither used nor replaced";
    EXPECT_EQ(service.requests("POST", "/v1/auth/device").at(0).json()["scopes"], (Json{"apps", "reviews", "apps"}));
    // SetUp left no older keyring token, and the environment token isn't revoked, so no logout is
    // sent.
    EXPECT_TRUE(service.requests("POST", "/v1/auth/logout").empty());
}

TEST_F(Account, LoginWithoutAKeyringRevokesTheNewTokenAndLeavesNothing) {
    signInAnswers(service, {{200, approvedBody}});
    // An empty temporary home, so any file the run writes there can be searched for the token.
    TempDir home;
    // No keyring() and so no session bus: the new token can't be stored.
    auto result = Run{"login"}.service(service).home(home.path()).env(PauseLog::variable(), pauses.file()).go();
    EXPECT_EQ(result.exit, 1);
    // 45 is GIO's "not connected": there is no bus to keep it on.
    EXPECT_EQ(result.err, "Couldn't keep the token in the Keychain (45). Unlock it (security unlock-keychain) and run "
                          "morvu login again.\n");
    EXPECT_EQ(result.out.find("Signed in"), std::string::npos);
    // The token that couldn't be kept is revoked with itself, so no live sign-in is left behind.
    EXPECT_EQ(bearers(service, "/v1/auth/logout"), std::vector<std::string>{"Bearer new-token"});
    EXPECT_FALSE(anyFileHolds(home.path(), "new-token"));
}

TEST_F(Account, ABusWithoutAKeyringFailsAtOnce) {
    // A bus address where nothing listens: the keyring can't be asked, and nothing waits for it.
    // The tool pauses for nothing but the one poll interval; the keyring's own deadline runs on
    // GLib's clock, so that it isn't waited out is left to the run's time limit (a hang guard
    // only: on a busy machine no tighter bound on the wall clock holds).
    signInAnswers(service, {{200, approvedBody}});
    auto result = Run{"login"}
                      .service(service)
                      .env("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/morvu-test-bus")
                      .env(PauseLog::variable(), pauses.file())
                      .timeLimit(std::chrono::seconds(60))
                      .go();
    EXPECT_FALSE(result.timedOut);
    // Only the single poll before approval is paused; the failed keyring adds no pause of the
    // tool's own.
    EXPECT_EQ(pauses.taken(), (Pauses{std::chrono::seconds(2)}));
    EXPECT_EQ(result.exit, 1);
    EXPECT_TRUE(result.err.starts_with("Couldn't keep the token in the Keychain (")) << result.err;
    EXPECT_EQ(bearers(service, "/v1/auth/logout"), std::vector<std::string>{"Bearer new-token"});
}

TEST_F(Account, AKeyringThatNeverAnswersCostsSecondsNotAHang) {
    // A socket that takes connections and never says a word, as a stuck bus would.
    TempDir folder;
    auto path = (folder.path() / "bus").string();
    // A listening UNIX socket that never accepts or replies: connections queue in the backlog of 8
    // and get no answer.
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // snprintf cuts the path to fit sun_path and always terminates it.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);

    // The keyring's deadline (a few seconds) runs on GLib's clock, not the tool's: the run's time
    // limit is the hang guard, generous enough for a busy machine.
    auto result = Run{"whoami"}
                      .service(service)
                      .env("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path)
                      .timeLimit(std::chrono::seconds(60))
                      .go();
    ::close(listener);
    EXPECT_FALSE(result.timedOut) << "a keyring that never answers must not hang the run";
    // A keyring that times out is treated like one holding no token.
    EXPECT_EQ(result.exit, 3);
    EXPECT_EQ(result.err, "Not signed in. Run morvu login.\n");
}

TEST_F(Account, LoginEndsWithoutATokenWhenTheAppSaysNo) {
    keep("old-token");
    // Pending, then access_denied: the login ends at exit 5 without touching the stored token.
    signInAnswers(service, {{400, R"({"error":"authorization_pending"})"}, {400, R"({"error":"access_denied"})"}});
    auto denied = Run{"login"}.service(service).keyring(*keyring).env(PauseLog::variable(), pauses.file()).go();
    EXPECT_EQ(denied.exit, 5);
    EXPECT_EQ(denied.err, "Denied in the morvu app. Nothing was signed in.\n");
    EXPECT_EQ(kept(), "old-token");
    EXPECT_TRUE(service.requests("POST", "/v1/auth/logout").empty());

    FakeService expiring;
    // A fresh service so the expired answer is the first poll's.
    signInAnswers(expiring, {{400, R"({"error":"expired_token"})"}});
    auto expired = Run{"login"}.service(expiring).keyring(*keyring).env(PauseLog::variable(), pauses.file()).go();
    EXPECT_EQ(expired.exit, 1);
    EXPECT_EQ(expired.err, "The code expired before it was approved. Run it again for a new one.\n");
}

TEST_F(Account, LoginRefusesBadScopesBeforeAnyRequest) {
    // The listed scope names in their expected order, ending in a full stop, shared by both
    // messages.
    const std::string keys = "apps, reviews, replies, feedback, morvukit, testflight, release, sales, store.";
    struct Case {
        const char* scopes;
        std::string err;
    };
    for (const auto& c : std::vector<Case>{
             {" , ,", "Name at least one scope: " + keys},
             {"apps,Nope", "nope isn't a scope. They are: " + keys},
         }) {
        // No keyring is attached, since refusal must come before any keyring or network use.
        auto result = Run{"login", "--scopes", c.scopes}.service(service).go();
        EXPECT_EQ(result.exit, 2) << c.scopes;
        // rfind at position 0 is a prefix check: the error starts with this line and may go on
        // after it.
        EXPECT_EQ(result.err.rfind(c.err + "\n", 0), 0u) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

// The QR block of a terminal's output as a greyscale picture, 4 × 8 pixels a cell (a module is two
// cells side by side, square on the screen), inside a light margin as a terminal's page gives it.
struct Picture {
    // Size in pixels, margins included.
    int width = 0;
    int height = 0;
    // Row-major, one byte per pixel, 255 white.
    std::vector<unsigned char> grey;
};

// Maps each background colour the drawing uses to a grey level; a true-colour 48;2;r;g;b uses the
// luma weights 0.299, 0.587, 0.114, so 48;2;255;0;0 gives 76.
int greyOf(const std::string& sgr) {
    if (sgr == "48;5;16") return 0;
    if (sgr == "48;5;231") return 255;
    if (sgr == "48;5;230") return 250; // the 256-colour palette's (255, 255, 215)
    if (sgr == "48;5;242") return 108;
    if (sgr == "48;5;233") return 18;
    if (sgr.rfind("48;2;", 0) == 0) {
        int r = 0, g = 0, b = 0;
        std::sscanf(sgr.c_str(), "48;2;%d;%d;%d", &r, &g, &b);
        return (299 * r + 587 * g + 114 * b) / 1000;
    }
    // Any other colour fails the test and is drawn mid-grey so decoding can still go on.
    ADD_FAILURE() << "unexpected colour " << sgr;
    return 128;
}

// Each terminal line holding a background escape becomes one row of cells, and each space on it
// one cell in the current colour; lines without one are skipped.
Picture qrPicture(const std::string& terminalOutput) {
    std::vector<std::vector<int>> rows;
    for (const auto& line : lines(terminalOutput)) {
        size_t at = line.find("\x1b[48;");
        if (at == std::string::npos) continue;
        std::vector<int> cells;
        // Spaces before any colour escape count as white.
        int current = 255;
        while (at < line.size()) {
            if (line.compare(at, 2, "\x1b[") == 0) {
                size_t end = line.find('m', at);
                std::string sgr = line.substr(at + 2, end - at - 2);
                // A reset keeps the current colour, so a trailing "\x1b[0m" adds no cell and
                // changes no value.
                if (sgr != "0") current = greyOf(sgr);
                at = end + 1;
            } else {
                // Only spaces are cells; any other visible character is skipped.
                if (line[at] == ' ') cells.push_back(current);
                ++at;
            }
        }
        rows.push_back(cells);
    }
    Picture picture;
    if (rows.empty()) return picture;
    const int cellWidth = 4, cellHeight = 8, margin = 32;
    // A row of 10 cells gives 10 × 4 + 2 × 32 = 104 pixels of width.
    picture.width = static_cast<int>(rows[0].size()) * cellWidth + 2 * margin;
    picture.height = static_cast<int>(rows.size()) * cellHeight + 2 * margin;
    picture.grey.assign(static_cast<size_t>(picture.width * picture.height), 255);
    for (size_t r = 0; r < rows.size(); ++r) {
        // A ragged row would misplace modules, so every row must match the first's length.
        EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r;
        for (size_t c = 0; c < rows[r].size(); ++c)
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x)
                    picture.grey[static_cast<size_t>((margin + static_cast<int>(r) * cellHeight + y) * picture.width +
                                                     margin + static_cast<int>(c) * cellWidth + x)] =
                        static_cast<unsigned char>(rows[r][c]);
    }
    return picture;
}

// What zbarimg reads from the picture, written as a PGM file.
std::string decoded(const Picture& picture, const std::filesystem::path& folder) {
    auto file = folder / "qr.pgm";
    std::ofstream out(file, std::ios::binary);
    // Binary PGM: magic "P5", width and height, maximum grey 255, then the raw bytes.
    out << "P5\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.grey.data()), static_cast<std::streamsize>(picture.grey.size()));
    out.close();
    // --raw prints only the decoded text and -q drops zbarimg's status line; its stdout ends with
    // a newline, which callers expect.
    return morvu::test::Run{"--raw", "-q", file.string()}.program("zbarimg").go().out;
}

TEST_F(Account, LoginInATerminalShowsAQRCodeThatScansToTheLink) {
    signInAnswers(service, {{200, approvedBody}});
    // Once with true-colour escapes and once with palette colours, so both greyOf paths are
    // scanned.
    for (const char* colour : {"truecolor", ""}) {
        auto result = Run{"login"}
                          .service(service)
                          .keyring(*keyring)
                          .env(PauseLog::variable(), pauses.file())
                          .env("COLORTERM", colour)
                          .outputTerminal(120)
                          .go();
        EXPECT_EQ(result.exit, 0) << result.err;
        auto shown = lines(result.out);
        // The code stands between two empty lines, after the link and before the waiting line.
        ASSERT_GE(shown.size(), 5u);
        EXPECT_EQ(shown[1], link);
        EXPECT_EQ(shown[2], "");
        size_t last = 3;
        while (last < shown.size() && shown[last].find("\x1b[48;") != std::string::npos) ++last;
        EXPECT_EQ(last - 3, 37u) << "a version 4 code, its border and the drawing's border";
        ASSERT_LT(last + 1, shown.size());
        EXPECT_EQ(shown[last], "");
        EXPECT_NE(shown[last + 1].find("Waiting for your approval"), std::string::npos);

        TempDir folder;
        EXPECT_EQ(decoded(qrPicture(result.out), folder.path()), link + "\n") << "COLORTERM=" << colour;
    }
}

TEST_F(Account, LongerLinksScanToo) {
    // Larger codes put the face over a smaller share of the modules, but the share still counts.
    for (const std::string& longer :
         std::vector<std::string>{"https://morvu.example/approve/WXYZ-1234?from=cli&machine=Ada%27s%20MacBook%20Pro",
                                  "https://morvu.example/approve/" + std::string(150, 'k')}) {
        FakeService own;
        // interval 1 and a denied first poll end the run soon after the code is drawn.
        own.on("POST", "/v1/auth/device")
            .json(200, R"({"deviceCode":"d","userCode":"U","verificationUriComplete":")" + longer +
                           R"(","expiresIn":600,"interval":1})");
        own.on("POST", "/v1/auth/token").json(400, R"({"error":"access_denied"})");
        // A 250-column terminal gives the larger codes room to be drawn.
        auto result = Run{"login"}.service(own).env(PauseLog::variable(), pauses.file()).outputTerminal(250).go();
        EXPECT_EQ(result.exit, 5) << result.err;
        TempDir folder;
        EXPECT_EQ(decoded(qrPicture(result.out), folder.path()), longer + "\n");
    }
}

TEST_F(Account, LoginWithOutputPipedOrJsonDrawsNoCode) {
    signInAnswers(service, {{200, approvedBody}});
    auto piped = Run{"login"}.service(service).keyring(*keyring).env(PauseLog::variable(), pauses.file()).go();
    // Piped stdout is not a terminal, so no escape codes at all are written.
    EXPECT_EQ(piped.out.find("\x1b["), std::string::npos);
    // terminal(120) instead of outputTerminal; even so, JSON output must draw no coloured block.
    auto json = Run{"login", "--json"}.service(service).keyring(*keyring).env(PauseLog::variable(), pauses.file()).terminal(120).go();
    EXPECT_EQ(json.exit, 0);
    EXPECT_EQ(json.out.find("\x1b[48;"), std::string::npos);
    // The link still appears in the output even though no code is drawn.
    EXPECT_NE(json.out.find(link), std::string::npos);
    EXPECT_EQ(json.out.find("new-token"), std::string::npos) << "the token is never shown";
}

} // namespace
} // namespace AccountTests
