// A service whose texts carry terminal escapes: ESC ] 0 ; … BEL retitles the window and ESC [ 31 m
// turns what follows red. The store screens show those texts to people only through the layout's
// filter, on a pipe and on a terminal alike, while CSV keeps them as sent.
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
    std::vector<std::string> shown;                           // what people see of the outside texts
};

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

std::string named(const Screen& screen) {
    std::string words;
    for (const auto& word : screen.words) words += (words.empty() ? "" : " ") + word;
    return words;
}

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

        auto piped = show(screen, service, false);
        ASSERT_EQ(piped.exit, 0) << named(screen) << ": " << piped.err;
        for (char control : {'\x1b', '\x07'})
            EXPECT_EQ(piped.out.find(control), std::string::npos) << named(screen) << ":\n" << piped.out;
        for (const auto& text : screen.shown)
            EXPECT_NE(piped.out.find(text), std::string::npos) << named(screen) << ": " << text << " in\n" << piped.out;

        // On a terminal our own styles stay; the window title and the outside red don't.
        auto seen = show(screen, service, true);
        ASSERT_EQ(seen.exit, 0) << named(screen);
        EXPECT_NE(seen.out.find("\x1b[22m"), std::string::npos) << named(screen) << ": bold or dim\n" << seen.out;
        for (const char* raw : {"\x1b]", "\x07", "\x1b[31m "})
            EXPECT_EQ(seen.out.find(raw), std::string::npos) << named(screen) << ":\n" << seen.out;
    }
}

TEST_F(OutsideEscapes, CsvAndJsonKeepTheTextsAsSent) {
    const Screen& list = screens.front();
    FakeService service;
    service.on("GET", list.answers.front().first).json(200, list.answers.front().second);
    auto csv = morvu::test::Run{"products", "list", "--app", "1234567", "-o", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    EXPECT_NE(csv.out.find("\x1b]0;owned\x07Pro"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\x1b[31m held"), std::string::npos) << csv.out;
    auto md = morvu::test::Run{"products", "list", "--app", "1234567", "-o", "md"}.service(service).token("t").go();
    EXPECT_NE(md.out.find("\x1b\\]0;owned\x07Pro"), std::string::npos) << md.out << " (Markdown escapes \"]\" alone)";
    auto json = morvu::test::Run{"products", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_NE(json.out.find(R"(\u001b]0;owned\u0007Pro)"), std::string::npos) << json.out;
}

} // namespace OutsideEscapesTests
