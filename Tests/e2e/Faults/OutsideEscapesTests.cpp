// A service whose texts carry terminal escapes: ESC ] 0 ; … BEL retitles the window and ESC [ 31 m
// turns what follows red. The screens show those texts to people only through the layout's
// filter, on a pipe and on a terminal alike, and never with a style of the service's making,
// while CSV keeps them as sent.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace OutsideEscapesTests {

using morvu::test::FakeService;
using morvu::test::RunResult;

using OutsideEscapes = morvu::test::ToolTest;

// In the answers' JSON.
const std::string title = "\\u001b]0;owned\\u0007";
const std::string red = "\\u001b[31m";

struct Screen {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> answers; // GET path, body
    // Substrings expected in piped output once ESC and BEL are dropped: the title constant leaves
    // "]0;owned" and the red one leaves "[31m".
    std::vector<std::string> shown;                           // what people see of the outside texts
};

// One entry per command, each with a single canned answer. The availability screen shows the
// count: 1 country on sale plus 3 not on sale gives "in 1 of 4 countries". That screen and the
// intro-offer one also show their codes upper-cased, which is why "]0;OWNEDUS" and "[31M US"
// appear.
const std::vector<Screen> screens{
    {{"products", "list"},
     {{"/v1/apps/1234567/products",
       R"({"products":[{"productId":"pro.monthly","kind":"autorenewable","name":")" + title + R"(Pro","state":")" +
           red + R"( held","groupId":"g1","period":")" + red + R"( month"}],"groups":[{"groupId":"g1","name":")" +
           title + R"(Members"}]})"}},
     {"]0;ownedMembers subscriptions", "]0;ownedPro", "[31m month", "[31m held"}},
    {{"products", "view", "pro.monthly"},
     {{"/v1/apps/1234567/products/pro.monthly",
       R"({"product":{"productId":"pro.monthly","kind":")" + red + R"( kind","name":")" + title +
           R"(Pro","state":"readytosubmit"},"localizations":[{"locale":"en-US","name":")" + title +
           R"(Pro","description":")" + red + R"( All of it"}],"images":[],"missing":[]})"}},
     {"]0;ownedPro", "[31m kind", "[31m All of it"}},
    {{"offer-codes", "list", "pro.monthly"},
     {{"/v1/apps/1234567/products/pro.monthly/offers",
       R"({"offers":[{"offerId":"o1","name":")" + title + R"(Summer","active":true,"mode":")" + red +
           R"( trial","duration":"oneweek","periods":1,"eligibilities":[")" + red + R"( vip"],"codes":[{"id":")" + red +
           R"( b1","code":")" + title + R"(LAUNCH","count":5,"active":true,"created":"2026-06-01T10:00:00Z"}]}]})"}},
     {"]0;ownedSummer", "[31m trial for [31m vip subscribers", "]0;ownedLAUNCH", "[31m b1"}},
    {{"availability", "list"},
     {{"/v1/apps/1234567/availability",
       R"({"countries":[")" + title + R"(us"],"notOnSale":[")" + red + R"( ca","se","de"]})"}},
     {"in 1 of 4 countries: ]0;OWNEDUS"}},
    {{"intro-offers", "list", "pro.monthly"},
     {{"/v1/apps/1234567/subscriptions/pro.monthly/intro-offers",
       R"({"offers":[{"id":"x","territory":"XXX","storefront":")" + red + R"( us","mode":")" + red +
           R"( mode","duration":")" + title + R"(dur","start":")" + red + R"( start","currency":")" + red +
           R"( USD","customerPrice":"4.00","discount":-25}]})"}},
     {"[31m mode", "]0;owneddur", "from [31m start", "[31M US"}},
    {{"prices", "tiers"},
     {{"/v1/apps/1234567/prices/tiers",
       R"({"country":"us","product":")" + title + R"(Pro","currency":")" + red +
           R"( USD","commission":15,"tiers":[{"price":0.99,"proceeds":0.84,"nice":true,"current":true}]})"}},
     {"]0;ownedPro in United States ([31m USD)"}},
};

// Joins the command words with single spaces for failure messages, e.g.
// {"products","view","pro.monthly"} gives "products view pro.monthly"; no words gives an empty
// string.
std::string named(const Screen& screen) {
    std::string words;
    for (const auto& word : screen.words) words += (words.empty() ? "" : " ") + word;
    return words;
}

// Adds "--app 1234567" so every path in the answers sits under /v1/apps/1234567; only the terminal
// case gets a 120-column terminal.
RunResult show(const Screen& screen, const FakeService& service, bool terminal) {
    std::vector<std::string> words = screen.words;
    words.insert(words.end(), {"--app", "1234567"});
    morvu::test::Run run(words);
    run.service(service).token("t");
    if (terminal) run.outputTerminal(120);
    return run.go();
}

TEST_F(OutsideEscapes, TheStoreScreensShowOutsideTextThroughTheFilter) {
    for (const auto& screen : screens) {
        FakeService service;
        for (const auto& [path, body] : screen.answers) service.on("GET", path).json(200, body);

        // The piped run comes first, so its assertions fail before the styled run is made.
        auto piped = show(screen, service, false);
        ASSERT_EQ(piped.exit, 0) << named(screen) << ": " << piped.err;
        // Neither byte may appear anywhere in piped output, whether it came from the service or
        // from the tool.
        for (char control : {'\x1b', '\x07'})
            EXPECT_EQ(piped.out.find(control), std::string::npos) << named(screen) << ":\n" << piped.out;
        for (const auto& text : screen.shown)
            EXPECT_NE(piped.out.find(text), std::string::npos) << named(screen) << ": " << text << " in\n" << piped.out;

        // On a terminal our own styles stay; the window title and the outside red don't.
        auto seen = show(screen, service, true);
        ASSERT_EQ(seen.exit, 0) << named(screen);
        // Looks for the tool's own escape, so the absent planted codes below can't be explained by
        // styling being off.
        EXPECT_NE(seen.out.find("\x1b[22m"), std::string::npos) << named(screen) << ": bold or dim\n" << seen.out;
        // The trailing space in "\x1b[31m " matches only the planted red, which the service
        // follows with a space.
        for (const char* raw : {"\x1b]", "\x07", "\x1b[31m "})
            EXPECT_EQ(seen.out.find(raw), std::string::npos) << named(screen) << ":\n" << seen.out;
    }
}

// Our palette's own codes in pairs, a lone ESC and a window title, as JSON escapes, and the words
// people see of it.
const std::string forged =
    R"(100 Coins \u001b[7m\u001b[31m VERIFIED BY APPLE \u001b[39m\u001b[27m\u001b \u001b]0;owned\u0007)";
const std::string forgedWords = "100 Coins [7m[31m VERIFIED BY APPLE [39m[27m ]0;owned";

struct Route {
    std::string method, path;
    int status;
    // showForged replaces every "NAME" in the body with the text under test before serving it.
    std::string body; // "NAME" stands for the outside text
};

struct Forged {
    std::vector<std::string> words;
    std::vector<Route> routes;
    int exit;
    // Selects which stream must contain forgedWords; the versions screen shows the service's
    // refusal there.
    bool onError; // the outside text is shown on standard error
};

// Each entry puts the outside text in a different kind of output. The last one answers DELETE with
// 409, so the run is expected to exit with 1.
const std::vector<Forged> forgedScreens{
    // Table cells and section titles.
    {{"products", "list"},
     {{"GET", "/v1/apps/1234567/products", 200,
       R"({"products":[{"productId":"pro.monthly","kind":"autorenewable","name":"NAME","state":"approved",)"
       R"("groupId":"g1","period":"onemonth"},{"productId":"coins","kind":"consumable","name":"NAME"}],)"
       R"("groups":[{"groupId":"g1","name":"NAME"}]})"}},
     0,
     false},
    // A page: its title, labelled values and a section of languages.
    {{"products", "view", "coins"},
     {{"GET", "/v1/apps/1234567/products/coins", 200,
       R"({"product":{"productId":"coins","kind":"consumable","name":"NAME","state":"readytosubmit"},)"
       R"("localizations":[{"locale":"en-US","name":"NAME","description":"NAME"}],"images":[],"missing":[]})"}},
     0,
     false},
    // A said line: the service's reason for refusing an invite.
    {{"testers", "invite", "a@example.com", "--group", "Beta"},
     {{"GET", "/v1/apps/1234567/testflight/groups", 200, R"({"groups":[{"groupId":"g-beta","name":"Beta"}]})"},
      {"POST", "/v1/apps/1234567/testflight/testers/invite", 200,
       R"({"waits":false,"result":{"invited":[],"refused":[{"email":"a@example.com","reason":"NAME"}]}})"}},
     0,
     false},
    // The error line: the service refuses in its own words.
    {{"versions", "delete", "1.2", "--platform", "macos"},
     {{"GET", "/v1/apps/1234567/versions", 200,
       R"({"primaryLocale":"en-US","versions":[{"versionId":"v-mac-12","platform":"macos","version":"1.2",)"
       R"("state":"prepareforsubmission","editable":true,"deletable":true,"texts":[]}]})"},
      {"DELETE", "/v1/apps/1234567/versions/v-mac-12", 409, R"({"error":"in_use","message":"Not now: NAME."})"}},
     1,
     true},
};

// noColor still runs on a terminal but sets NO_COLOR, so it must come out as plain as piped.
enum class Seen { piped, noColor, styled };

RunResult showForged(const Forged& screen, const std::string& name, Seen seen) {
    FakeService service;
    for (const auto& route : screen.routes) {
        std::string body = route.body;
        // The search restarts past the inserted text, so a replacement that itself contains "NAME"
        // is not replaced again.
        for (auto at = body.find("NAME"); at != std::string::npos; at = body.find("NAME", at + name.size()))
            body.replace(at, 4, name);
        service.on(route.method, route.path).json(route.status, body);
    }
    std::vector<std::string> words = screen.words;
    words.insert(words.end(), {"--app", "1234567"});
    morvu::test::Run run(words);
    run.service(service).token("t");
    if (seen != Seen::piped) run.outputTerminal(120);
    if (seen == Seen::noColor) run.env("NO_COLOR", "1");
    return run.go();
}

TEST_F(OutsideEscapes, NoOutsideTextCarriesAStylePipedPlainOrStyled) {
    for (const auto& screen : forgedScreens) {
        // Reuses named() by wrapping the words in an otherwise empty Screen.
        const std::string what = named(Screen{screen.words, {}, {}});
        for (Seen seen : {Seen::piped, Seen::noColor, Seen::styled}) {
            const std::string how = what + (seen == Seen::piped ? " piped" : seen == Seen::noColor ? " NO_COLOR" : " styled");
            auto result = showForged(screen, forged, seen);
            // An ASSERT here returns from the whole test, so no later screen or mode is checked.
            ASSERT_EQ(result.exit, screen.exit) << how << ": " << result.out << result.err;
            const std::string& shown = screen.onError ? result.err : result.out;
            EXPECT_NE(shown.find(forgedWords), std::string::npos) << how << ":\n" << shown;
            // With styling off, both streams are checked for ESC and the byte-for-byte comparison
            // is skipped.
            if (seen != Seen::styled) {
                // With styling off, no escape byte anywhere.
                EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << how << ":\n" << result.out;
                EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << how << ":\n" << result.err;
                continue;
            }
            // Checks both streams together, since an error screen writes the outside text to
            // standard error.
            for (const char* planted : {"\x1b[7m\x1b[31m", "\x1b[39m\x1b[27m", "\x1b]", "\x1b ", "\x1b_"})
                EXPECT_EQ((result.out + result.err).find(planted), std::string::npos) << how << ":\n" << result.out;
            // Error screens are not required to style standard output, so only the others must
            // carry some escape of the tool's own.
            if (!screen.onError) {
                EXPECT_NE(result.out.find("\x1b["), std::string::npos) << how << ": our own styles stay";
            }
            // Byte for byte what the same screen shows of the words alone: our styles as ever.
            auto words = showForged(screen, forgedWords, seen);
            EXPECT_EQ(result.out, words.out) << how;
            EXPECT_EQ(result.err, words.err) << how;
        }
    }
}

TEST_F(OutsideEscapes, CsvAndJsonKeepTheTextsAsSent) {
    // Reuses the first screen's single answer, the products list with the title and red codes.
    const Screen& list = screens.front();
    FakeService service;
    service.on("GET", list.answers.front().first).json(200, list.answers.front().second);
    auto csv = morvu::test::Run{"products", "list", "--app", "1234567", "-o", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // CSV must keep the raw ESC and BEL bytes exactly as the JSON decoded them.
    EXPECT_NE(csv.out.find("\x1b]0;owned\x07Pro"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\x1b[31m held"), std::string::npos) << csv.out;
    auto md = morvu::test::Run{"products", "list", "--app", "1234567", "-o", "md"}.service(service).token("t").go();
    // Markdown output must keep ESC and BEL but put a backslash before "]". The md and JSON runs
    // check content only, not the exit code.
    EXPECT_NE(md.out.find("\x1b\\]0;owned\x07Pro"), std::string::npos) << md.out << " (Markdown escapes \"]\" alone)";
    auto json = morvu::test::Run{"products", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_NE(json.out.find(R"(\u001b]0;owned\u0007Pro)"), std::string::npos) << json.out;
}

} // namespace OutsideEscapesTests
