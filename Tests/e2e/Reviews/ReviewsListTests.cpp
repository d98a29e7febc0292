/*
 * Checks the reviews listing end to end: the query items built from the options, the text for
 * people, CSV and Markdown rows, JSON output, and the empty pages, last pages and refusals. Each
 * test registers fixed bodies on a FakeService and compares the run's stdout, stderr and exit
 * code. The More line that asks for the next page ends the text for people but goes to standard
 * error when rows or JSON are printed, so standard output holds only data there. Dates at the far
 * ends of the wire's form and quota refusals are checked too, and so are answers the CLI can't
 * read, which must print nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ReviewsListTests {

using morvu::Json;
using morvu::test::FakeService;

using Reviews = morvu::test::ToolTest;

// The app id in this path is the one that the bundle id resolves to, and the one that --app gives
// directly.
constexpr const char* reviewsPath = "/v1/apps/1234567/reviews";

// An unread review whose customer text carries escape sequences, and a read
// one with a reply; more lie beyond the page.
const std::string twoReviews = "{\"hasMore\":true,\"reviews\":["
                               "{\"reviewId\":9007199254740993,\"storefront\":\"se\",\"rating\":2,\"title\":\"\\u001b[2JLoud\","
                               "\"body\":\"Crashes\\u001b]0;owned\\u0007 on start\",\"author\":\"Eve\",\"version\":\"2.1\","
                               "\"writtenAt\":\"2020-03-01T09:00:00Z\",\"helpful\":4},"
                               "{\"reviewId\":41,\"storefront\":\"us\",\"rating\":5,\"title\":\"Great\",\"body\":\"Love it\","
                               "\"author\":\"Ada\",\"writtenAt\":\"2020-02-01T09:00:00Z\",\"read\":true,"
                               "\"response\":{\"body\":\"Thanks!\",\"state\":\"published\"}}]}";

// The apps list lets --app name the bundle id. The More line then carries the numeric id 1234567
// it resolves to.
void listApp(FakeService& service) {
    service.on("GET", "/v1/apps")
        .json(200, R"({"apps":[{"id":1234567,"name":"Koala Maps","bundleId":"com.example.koala","appReview":[],
                              "waitingRelease":[]}]})");
}

// Unread, regions and search all go to the service as query items, and the text for people ends
// with the More line because hasMore is true.
TEST_F(Reviews, AloneListsForPeopleAndEndsWithTheMoreLine) {
    FakeService service;
    listApp(service);
    service.on("GET", reviewsPath).json(200, twoReviews);
    auto result = Run{"reviews", "--app", "com.example.koala", "--unread", "--regions", "se, EU", "--search", "two words"}
                      .service(service)
                      .token("t")
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const auto requests = service.requests("GET", reviewsPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query("unread"), "true");
    EXPECT_EQ(requests[0].query("q"), "two words");
    // "se, EU" goes out trimmed, lower-cased and joined with no space.
    EXPECT_EQ(requests[0].query("countries"), "se,eu");
    // A first page asks for nothing before.
    EXPECT_FALSE(requests[0].query("before"));

    // The ESC bytes in the title and body are dropped from the text, but the characters after them
    // stay, as "[2JLoud" shows.
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << "no escape sequence of a customer reaches the terminal";
    // A rating of 2 shows as two filled and three empty stars.
    EXPECT_NE(result.out.find("\u2605\u2605\u2606\u2606\u2606  [2JLoud"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("       SE \u00B7 2.1 \u00B7 Eve \u00B7 "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("       \u21B3 Your reply (published): Thanks!\n"), std::string::npos) << result.out;
    // The More line asks for the page before the last review shown, id 41. It repeats the options
    // in a fixed order, with the regions normalized and the two-word search quoted, and it names
    // the app by its numeric id.
    const std::string ending = "\n\nMore: morvu reviews --before 41 --unread --regions se,eu --search='two words' --app 1234567\n";
    ASSERT_GE(result.out.size(), ending.size());
    EXPECT_EQ(result.out.substr(result.out.size() - ending.size()), ending);

    // `list` named is the same command.
    auto named = Run{"reviews", "list", "--app", "com.example.koala", "--unread", "--regions", "se, EU", "--search", "two words"}
                     .service(service)
                     .token("t")
                     .go();
    EXPECT_EQ(named.exit, 0) << named.err;
    EXPECT_EQ(named.out, result.out);
}

// JSON output must keep the service's values exactly and add a next object to each review.
TEST_F(Reviews, JsonKeepsTheBodyByteForByteAndAddsEachReviewsNext) {
    FakeService service;
    service.on("GET", reviewsPath).json(200, twoReviews);
    auto result = Run{"reviews", "--app", "1234567", "--before", "77", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // --before 77 goes out as the before item.
    EXPECT_EQ(service.requests("GET", reviewsPath).at(0).query("before"), "77");
    // In JSON mode the More line goes to standard error and keeps --json, so standard output stays
    // one JSON document.
    EXPECT_EQ(result.err, "More: morvu reviews --before 41 --app 1234567 --json\n");
    const Json out = Json::parse(result.out);
    // JSON keeps the raw ESC that the text for people drops.
    EXPECT_EQ(out["reviews"][0]["title"], "\x1b[2JLoud") << "JSON keeps what the customer wrote";
    EXPECT_EQ(out["reviews"][0]["helpful"], 4);
    // The id is 2^53 + 1, the first integer a double can't hold exactly. Dumping it with every
    // digit shows it was never read through a double.
    EXPECT_EQ(out["reviews"][0]["reviewId"].dump(), "9007199254740993");
    // The unread review gets both a reply command and a mark-read command. The read one gets only
    // the reply command.
    EXPECT_EQ(out["reviews"][0]["next"], (Json{
                                             {"reply", "morvu reviews reply 9007199254740993 --text <reply> --app 1234567"},
                                             {"markRead", "morvu reviews mark-read 9007199254740993 --app 1234567"},
                                         }));
    EXPECT_EQ(out["reviews"][1]["next"], (Json{{"reply", "morvu reviews reply 41 --text <reply> --app 1234567"}}));
    // next is added to each review, never at the top level.
    EXPECT_FALSE(out.contains("next"));
}

// CSV and Markdown rows go to standard output, and the More line goes to standard error.
TEST_F(Reviews, RowsOnStandardOutputAndTheMoreLineOnStandardError) {
    FakeService service;
    service.on("GET", reviewsPath).json(200, twoReviews);
    auto csv = Run{"reviews", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // The More line for rows keeps the --output option the run used.
    EXPECT_EQ(csv.err, "More: morvu reviews --before 41 --app 1234567 --output csv\n");
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "Review ID,Written,Country,Stars,Version,Author,Title,Review,Read,Reply,Reply State");
    // The fields follow the header: the missing version is an empty field, read shows as yes, and
    // the reply body and its state close the row.
    EXPECT_NE(csv.out.find("41,2020-02-01T09:00:00Z,US,5,,Ada,Great,Love it,yes,Thanks!,published\n"), std::string::npos)
        << csv.out;

    // An empty page prints no More line, even with hasMore true, and standard error stays empty.
    service.on("GET", reviewsPath).json(200, R"({"hasMore":true,"reviews":[]})");
    auto empty = Run{"reviews", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    EXPECT_EQ(empty.exit, 0) << empty.err;
    EXPECT_EQ(empty.err, "");
    EXPECT_EQ(empty.out.find("| Review ID | Written |"), 0u) << empty.out;
    // The header and its rule make two lines, so two newlines mean no rows.
    EXPECT_EQ(std::count(empty.out.begin(), empty.out.end(), '\n'), 2) << "headers and no rows";
}

// The line for an empty page depends on --unread and --regions; a search alone keeps the plain
// wording.
TEST_F(Reviews, EmptyAndLastPagesForPeople) {
    FakeService service;
    struct Case {
        std::vector<std::string> extra;
        const char* line;
    };
    const std::vector<Case> cases{
        {{}, "No reviews yet.\n"},
        {{"--search", "refund"}, "No reviews yet.\n"},
        {{"--unread"}, "No unread reviews.\n"},
        {{"--regions", "se"}, "No reviews from those countries.\n"},
        {{"--regions", "eu", "--unread"}, "No unread reviews from those countries.\n"},
    };
    for (const auto& c : cases) {
        service.on("GET", reviewsPath).json(200, R"({"hasMore":true,"reviews":[]})");
        std::vector<std::string> words{"reviews", "--app", "1234567"};
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        auto result = Run(words).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        EXPECT_EQ(result.out, c.line) << "no More: line for an empty page";
    }
    // Without hasMore the page is the last one: no More line, and no blank line at the end as
    // there is before a More line.
    service.on("GET", reviewsPath)
        .json(200, R"({"reviews":[{"reviewId":3,"storefront":"se","rating":4,"body":"ok","author":"A",
                      "writtenAt":"2020-03-01T09:00:00Z","read":true}]})");
    auto last = Run{"reviews", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(last.exit, 0) << last.err;
    ASSERT_FALSE(last.out.empty());
    EXPECT_EQ(last.out.find("More:"), std::string::npos);
    EXPECT_NE(last.out.substr(last.out.size() - 2), "\n\n") << "no empty line after the last page";
}

// Well-formed dates at the ends of the wire's form: year 0000, and an offset that carries the
// moment past 9999-12-31T23:59:59Z in UTC. One such date must not cost the page.
const std::string edgeReviews = "{\"reviews\":["
                                "{\"reviewId\":3,\"storefront\":\"se\",\"rating\":1,\"body\":\"Old\",\"author\":\"Ada\","
                                "\"writtenAt\":\"0000-01-01T00:00:00Z\"},"
                                "{\"reviewId\":2,\"storefront\":\"se\",\"rating\":2,\"body\":\"Late\",\"author\":\"Bo\","
                                "\"writtenAt\":\"9999-12-31T23:30:00-01:00\"},"
                                "{\"reviewId\":1,\"storefront\":\"se\",\"rating\":3,\"body\":\"Now\",\"author\":\"Cy\","
                                "\"writtenAt\":\"2020-03-01T09:00:00Z\"}]}";

// Reviews dated at the far ends of the wire's form must still be shown in every output mode.
TEST_F(Reviews, DatesAtTheEndsOfTheWireFormAreShownAndWrittenValid) {
    FakeService service;
    service.on("GET", reviewsPath).json(200, edgeReviews);

    auto people = Run{"reviews", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(people.exit, 0) << people.err;
    // All three authors appear, so neither far date lost its row or the page.
    for (const char* author : {"Ada", "Bo", "Cy"}) EXPECT_NE(people.out.find(author), std::string::npos) << people.out;
    // The year-0000 review reads as years ago, and the late one reads as a time in the future, its
    // count of years grouped with a comma.
    EXPECT_NE(people.out.find("years ago"), std::string::npos) << people.out;
    EXPECT_NE(people.out.find("in 7,9"), std::string::npos) << people.out;

    // Rows write each moment as a date-time with a four-digit year, which reads as the same moment.
    auto csv = Run{"reviews", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // CSV writes each moment back as the wire gave it, with the offset kept.
    EXPECT_NE(csv.out.find("\n3,0000-01-01T00:00:00Z,SE,1,,Ada,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\n2,9999-12-31T23:30:00-01:00,SE,2,,Bo,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\n1,2020-03-01T09:00:00Z,SE,3,,Cy,"), std::string::npos) << csv.out;

    auto json = Run{"reviews", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    const Json out = Json::parse(json.out);
    EXPECT_EQ(out["reviews"][0]["writtenAt"], "0000-01-01T00:00:00Z");
    EXPECT_EQ(out["reviews"][1]["writtenAt"], "9999-12-31T23:30:00-01:00");
}

// A quota refusal exits with 8 and names when the quota renews, even at the far ends of the form.
TEST_F(Reviews, AQuotaRefusalNamesWhenItRenewsAtTheEndsOfTheForm) {
    FakeService service;
    // 10000-01-01T00:30:00Z: in the tests' zone, Los Angeles, the afternoon of 9999-12-31.
    service.on("GET", reviewsPath)
        .json(429, R"({"error":"agent_quota","limit":"week","resetsAt":"9999-12-31T23:30:00-01:00"})");
    // 23:30 at -01:00 is 00:30 UTC in year 10000. Eight hours behind, Los Angeles reads 4:30 PM on
    // Dec 31, with a narrow no-break space before PM.
    auto late = Run{"reviews", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(late.exit, 8);
    EXPECT_EQ(late.err, "Over the account's calls for this week until Dec 31, 4:30\u202FPM.\n");

    // The window limit is worded as a 5-hour window.
    service.on("GET", reviewsPath).json(429, R"({"error":"agent_quota","limit":"window","resetsAt":"0000-01-01T00:00:00Z"})");
    auto early = Run{"reviews", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(early.exit, 8);
    // The calendar for people counts the days before 1582 as Julian ones, so only the words are checked here.
    EXPECT_EQ(early.err.rfind("Over the account's calls for this 5-hour window until ", 0), 0u) << early.err;
    EXPECT_EQ(early.err.substr(early.err.size() - 4), "PM.\n") << early.err;
}

// Bad options and a missing sign-in are refused before any request, and unreadable answers exit
// with 9.
TEST_F(Reviews, RefusalsBeforeAnythingIsSent) {
    FakeService service;
    struct Case {
        std::vector<std::string> words;
        int exit;
        const char* err;
    };
    // Bad regions, a --before that isn't an id, and --json with --output each exit 2 before any
    // request.
    const std::vector<Case> cases{
        {{"reviews", "--app", "1234567", "--regions", "xyzw"}, 2, "regions are separated by commas"},
        {{"reviews", "--app", "1234567", "--before", "newest"}, 2, "newest"},
        {{"reviews", "--app", "1234567", "--json", "--output", "csv"}, 2, "--json is --output json: one or the other."},
    };
    for (const auto& c : cases) {
        auto result = Run(c.words).service(service).token("t").go();
        EXPECT_EQ(result.exit, c.exit) << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    // Without a token the run exits 3, and no request reaches the reviews path.
    auto signedOut = Run{"reviews", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3) << signedOut.err;
    EXPECT_TRUE(service.requests("GET", reviewsPath).empty());

    // A string reviewId makes the answer unreadable: exit 9, and nothing on standard output.
    service.on("GET", reviewsPath).json(200, R"({"reviews":[{"reviewId":"3"}]})");
    auto unreadable = Run{"reviews", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(unreadable.exit, 9) << unreadable.err;
    EXPECT_EQ(unreadable.out, "");

    // Bytes that aren't UTF-8 make the answer no JSON at all: refused whole, nothing printed.
    service.on("GET", reviewsPath)
        .json(200, "{\"reviews\":[{\"reviewId\":3,\"storefront\":\"se\",\"rating\":4,\"body\":\"bad \xff\","
                   "\"author\":\"A\",\"writtenAt\":\"2020-03-01T09:00:00Z\"}]}");
    auto notUtf8 = Run{"reviews", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(notUtf8.exit, 9) << notUtf8.err;
    EXPECT_EQ(notUtf8.out, "");
}

} // namespace ReviewsListTests
