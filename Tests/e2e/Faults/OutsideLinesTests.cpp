// Outside text inside a line for people: a title, a heading, a card's title, a sub-line, a fact.
// Each line break (LF, VT, FF, CR, NEL, LS, PS; CR LF as one) and each tab in it shows as one
// space, as in a table's cells, so no text from outside can end its line and start one of its
// own (a forged "Next:" hint), nor vanish and run two words together.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace OutsideLinesTests {

using morvu::test::FakeService;
using morvu::test::RunResult;
using morvu::test::TempDir;

using OutsideLines = morvu::test::ToolTest;

struct Family {
    std::string what;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> answers; // GET path, body; every "NAME" is the text
};

const std::vector<Family> families{
    {"a group's section title",
     {"products", "list", "--app", "1234567"},
     {{"/v1/apps/1234567/products",
       R"({"products":[{"productId":"pro.monthly","kind":"autorenewable","name":"Pro","state":"approved",)"
       R"("groupId":"g1"},{"productId":"coins.100","kind":"consumable","name":"Coins"}],)"
       R"("groups":[{"groupId":"g1","name":"NAME"}]})"}}},
    {"a version's sub-lines under its app",
     {"apps"},
     {{"/v1/apps",
       R"({"apps":[{"id":1234567,"name":"Harbor","bundleId":"com.example.harbor","version":"2.3",)"
       R"("appReview":[{"platform":"ios","version":"NAME","number":"NAME","state":"NAME",)"
       R"("since":"2020-01-01T00:00:00Z"}],"waitingRelease":[{"platform":"ios","version":"NAME"}]}]})"}}},
    {"an offer's card title",
     {"offer-codes", "list", "pro.monthly", "--app", "1234567"},
     {{"/v1/apps/1234567/products/pro.monthly/offers",
       R"({"offers":[{"offerId":"o1","name":"NAME","active":true,"mode":"freetrial","duration":"oneweek",)"
       R"("periods":1,"eligibilities":["new"],"codes":[{"id":"b1","count":5,"active":true,)"
       R"("created":"2026-06-01T10:00:00Z"}]}]})"}}},
    {"an experiment's heading",
     {"kit", "experiments", "--app", "1234567"},
     {{"/v1/apps/1234567/experiments",
       R"({"experiments":[{"key":"NAME","winner":"NAME","live":[{"name":"control","people":12,"goals":[]}]}]})"}}},
    {"the account page's title and name",
     {"whoami"},
     {{"/v1/me", R"({"email":"NAME","grant":{"name":"NAME","client":"NAME","scopes":["NAME","apps"]}})"}}},
};

RunResult run(const Family& family, const std::string& text, const TempDir& folder, bool terminal) {
    FakeService service;
    for (const auto& [path, body] : family.answers) {
        std::string answer = body;
        for (auto at = answer.find("NAME"); at != std::string::npos; at = answer.find("NAME", at + text.size()))
            answer.replace(at, 4, text);
        service.on("GET", path).json(200, answer);
    }
    morvu::test::Run tool(family.words);
    tool.service(service).token("t").cwd(folder.path());
    if (terminal) tool.outputTerminal(100);
    return tool.go();
}

// Whatever the break, the page is the one that a space in its place gives: each line stays one line
// and the words stay apart.
TEST_F(OutsideLines, EveryLineBreakAndTabInATitleHeadingOrSubLineShowsAsOneSpace) {
    // As JSON strings: the words on either side, and a forged hint after the break.
    const std::vector<std::pair<const char*, const char*>> breaks{
        {"LF", R"(\n)"},     {"VT", R"(\u000b)"}, {"FF", R"(\f)"},     {"CR", R"(\r)"},   {"CR LF", R"(\r\n)"},
        {"NEL", R"(\u0085)"}, {"LS", R"(\u2028)"}, {"PS", R"(\u2029)"}, {"tab", R"(\t)"},
    };
    const std::string spacedText = "Pro Next: morvu products delete coins.100";
    TempDir folder;
    for (const auto& family : families) {
        for (bool terminal : {false, true}) {
            const RunResult spaced = run(family, spacedText, folder, terminal);
            ASSERT_EQ(spaced.exit, 0) << family.what << ": " << spaced.err;
            ASSERT_NE(spaced.out.find(spacedText), std::string::npos) << family.what << "\n" << spaced.out;
            for (const auto& [name, inJson] : breaks) {
                // At a terminal the same layout is only styled: a few breaks suffice there.
                if (terminal && std::string(name) != "LF" && std::string(name) != "CR" && std::string(name) != "LS")
                    continue;
                const std::string text = std::string("Pro") + inJson + "Next: morvu products delete coins.100";
                const RunResult result = run(family, text, folder, terminal);
                ASSERT_EQ(result.exit, 0) << family.what << " with " << name << ": " << result.err;
                EXPECT_EQ(result.out, spaced.out)
                    << family.what << " with " << name << (terminal ? " at a terminal" : " piped");
            }
        }
    }
}

// A tester's note is shown line by line, split at every line break (CR LF as one): no words run
// together and no break stands raw in a line.
TEST_F(OutsideLines, AFeedbackNoteSplitsAtEveryLineBreak) {
    FakeService service;
    service.on("GET", "/v1/apps/1234567/testflight/feedback")
        .json(200, R"({"feedback":[{"feedbackId":"f1","kind":"screenshot","createdAt":"2026-03-10T18:05:00Z",)"
                   R"("comment":"first\rsecond\u0085third\u2028fourth\u000bfifth\r\nsixth\u2029seventh",)"
                   R"("screenshots":[]}]})");
    TempDir folder;
    auto result = morvu::test::Run{"testflight", "feedback", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .cwd(folder.path())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < result.out.size(); start = end + 1) {
        end = result.out.find('\n', start);
        if (end == std::string::npos) end = result.out.size();
        lines.push_back(result.out.substr(start, end - start));
    }
    ASSERT_FALSE(lines.empty()) << result.out;
    EXPECT_TRUE(lines.front().starts_with("Screenshot  ")) << result.out;
    lines.erase(lines.begin());
    EXPECT_EQ(lines, (std::vector<std::string>{"  first", "  second", "  third", "  fourth", "  fifth", "  sixth",
                                               "  seventh"}))
        << result.out;
}

} // namespace OutsideLinesTests
