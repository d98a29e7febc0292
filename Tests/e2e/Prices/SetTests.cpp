/*
 * Runs prices set end to end for the app's price and for products, against a FakeService and a git
 * repository that may hold metadata/pricing.json. Without --product the tool PUTs the app's price;
 * with it, the tool reads the product list and picks the subscription or product route by the
 * product's kind. It previews with dryRun=true and sends for real only on --yes or a yes at a
 * terminal. With --wait it then follows the started job. Other tests pin refusals, exit codes and
 * numbers whose every digit must reach the body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/PauseLog.h"
#include "support/Run.h"

namespace morvu::PricesSetTests {

using test::FakeService;
using test::PauseLog;
using test::TempDir;
using namespace std::chrono_literals;

using PricesSet = test::ToolTest;

// Routes: the app's price, the product list, a non-subscription product's price, a subscription's
// prices, and the job a subscription change starts.
constexpr const char* appPath = "/v1/apps/1234567/price";
constexpr const char* productsPath = "/v1/apps/1234567/products";
constexpr const char* productPath = "/v1/apps/1234567/products/pro/price";
constexpr const char* subscriptionPath = "/v1/apps/1234567/subscriptions/pro/prices";
constexpr const char* jobId = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
constexpr const char* jobPath = "/v1/apps/1234567/jobs/1b4e28ba-2fa1-11d2-883f-0016d3cca427";

// A git repository, with a pricing file when given one.
struct Repo {
    // TempDir owns the directory, and path() returns a reference into it, so the path lives only
    // as long as the Repo.
    TempDir dir;
    explicit Repo(const std::string& pricing = "") {
        auto made = test::Run{"init", "-q"}.program("git").cwd(dir.path()).go();
        EXPECT_EQ(made.exit, 0) << made.err;
        if (!pricing.empty()) dir.write("metadata/pricing.json", pricing);
    }
    const std::filesystem::path& path() const { return dir.path(); }
};

// A list with the single product pro of the given kind, which decides the route prices set takes.
std::string products(const std::string& kind) {
    return R"({"products": [{"productId": "pro", "kind": ")" + kind + R"(", "name": "Pro"}], "groups": []})";
}

// The job ID comes back upper-case, and the Next and Undo lines print it lowered.
const std::string startedJob = R"({"result": {"jobId": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "total": 175}})";
// waits true marks a change needing approval in the morvu app, which the prompt, hints and dry-run
// wording then name.
const std::string preview = R"({"waits": true, "details": {"countries": 175, "currency": "USD"}})";

// Every run starts as prices set for app 1234567, with the extra words appended.
std::vector<std::string> words(std::vector<std::string> extra) {
    std::vector<std::string> out{"prices", "set", "--app", "1234567"};
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

TEST_F(PricesSet, TheAppsPriceWithYesIsSentOnceAndConfirmed) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, "{}");
    // With --yes and no product there is a single PUT, with no preview, no dryRun query and no
    // product lookup. The start date prints spelled out.
    auto result = Run(words({"4.99", "--from", "2027-03-01", "--yes"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "\u2713 The app costs $4.99 in the US from Mar 1, 2027, Apple's match everywhere else.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].query("dryRun"), std::nullopt);
    // price then startDate, and no overrides since this repository has no pricing file.
    EXPECT_EQ(service.requests()[0].body, R"({"price":4.99,"startDate":"2027-03-01"})");
}

TEST_F(PricesSet, InJsonTheAnswerIsAloneOnStandardOutput) {
    // The file's app key holds overrides for the app's price.
    Repo repo(R"({"app": {"se": 59}})");
    FakeService service;
    service.on("PUT", appPath).json(200, R"({"done": true})");
    auto result = Run(words({"4.99", "--yes", "--json"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // With --json, standard output is the service's answer alone, and the note on the pricing file
    // moves to standard error.
    EXPECT_EQ(Json::parse(result.out), Json::parse(R"({"done": true})"));
    EXPECT_EQ(result.err, "From metadata/pricing.json: SE 59.\n");
    EXPECT_EQ(service.requests("PUT", appPath).at(0).json()["overrides"],
              Json::parse(R"([{"country": "se", "price": 59}])"));
}

TEST_F(PricesSet, TheProductsKindPicksTheRoad) {
    struct Case {
        std::string kind;
        std::string path;
    };
    // autorenewable takes the subscription route, while consumable and non-renewing subscriptions
    // share the product price route.
    for (const auto& c : {Case{"autorenewable", subscriptionPath}, Case{"consumable", productPath},
                          Case{"nonrenewingsubscription", productPath}}) {
        Repo repo;
        FakeService service;
        service.on("GET", productsPath).json(200, products(c.kind));
        service.on("PUT", c.path).json(200, "{}");
        auto result = Run(words({"2", "--product", "pro", "--country", "swe", "--from", "2027-03-01", "--yes"}))
                          .service(service)
                          .token("t")
                          .cwd(repo.path())
                          .go();
        EXPECT_EQ(result.exit, 0) << c.kind << ": " << result.err;
        auto sent = service.requests("PUT", c.path);
        ASSERT_EQ(sent.size(), 1u) << c.kind;
        // --country swe goes out as territory SWE, and the price 2 as a whole number.
        EXPECT_EQ(sent[0].body, R"({"price":2,"territory":"SWE","startDate":"2027-03-01"})");
    }
}

TEST_F(PricesSet, RefusalsOfTheRunComeBeforeAnyChange) {
    struct Case {
        std::string kind;
        std::vector<std::string> words;
        int exit;
        std::string message;
        std::size_t requests;
    };
    // requests is 0 when the run stops before the product lookup and 1 when only the list was
    // read. Pro is the product's name, not its ID, so it gets exit 7.
    const std::vector<Case> cases{
        {"autorenewable", {"--product", "nothing"}, 1,
         "Give the new price, or countries to override: --override, --keep or metadata/pricing.json.", 0},
        {"autorenewable", {"1", "--product", "Pro"}, 7, "The app has no product Pro. morvu products lists them.", 1},
        {"autorenewable", {"1", "--product", "pro", "--until", "2099-01-01"}, 1,
         "pro is a subscription, whose prices run until they change: its sale is an introductory offer (morvu "
         "intro-offers create) or an offer code (morvu offer-codes create).",
         1},
        {"consumable", {"1", "--product", "pro", "--existing-too"}, 1,
         "pro isn't a subscription: --existing-too, --wait and --derived-from are a subscription's.", 1},
        {"consumable", {"--product", "pro", "--derived-from", "monthly", "--multiplier", "2"}, 1,
         "pro isn't a subscription: --existing-too, --wait and --derived-from are a subscription's.", 1},
    };
    for (const auto& c : cases) {
        Repo repo;
        FakeService service;
        service.on("GET", productsPath).json(200, products(c.kind));
        auto line = c.words;
        line.push_back("--yes");
        auto result = Run(words(line)).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, c.exit) << ::testing::PrintToString(c.words) << result.err;
        // All of standard error is the message and one newline, with nothing printed before it.
        EXPECT_EQ(result.err, c.message + "\n") << ::testing::PrintToString(c.words);
        EXPECT_EQ(service.requests().size(), c.requests) << ::testing::PrintToString(c.words);
    }
}

TEST_F(PricesSet, ArgumentRefusalsExitTwoWithNothingSent) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // se and SE count as one country. A multiplier of 0, or one written with a comma, is refused.
    // 4.999's extra decimal is what gets named, despite the impossible date beside it.
    const std::vector<Case> cases{
        {{"--override", "se=59", "--keep", "SE"}, "SE is named twice: give each country one --override or --keep."},
        {{"--override", "se"}, "--override se: a country and its price: se=59, se=+2 (steps), se=-10% or se=keep."},
        {{"--product", "y", "--derived-from", "m", "--multiplier", "0"},
         "--multiplier is a number above 0 and 100 at most, with a point for a part: 7.5."},
        {{"--product", "y", "--derived-from", "m", "--multiplier", "7,5"},
         "--multiplier is a number above 0 and 100 at most, with a point for a part: 7.5."},
        {{"4.99", "--nice-ending", "00"}, "--nice-ending goes with --nice."},
        {{"4.99", "--nice-within", "16"}, "--nice-within is a percentage from 1% to 15%."},
        {{"4.999", "--from", "2026-02-30"}, "The price is a number with a point for its cents: 4.99, or 0."},
        {{"4.99", "--wait"}, "--existing-too and --wait are a subscription's: name it with --product."},
        {{"4.99", "--country", "eu"},
         "--country is one country, whose price Apple matches everywhere else: never eu, eur or one of Apple's "
         "regions. Its countries take --override, as eu=-10%, or --keep eu."},
    };
    // A file of [] is refused with exit 1 when read, yet every case here exits 2, so argument
    // checks run before the file is read.
    Repo repo("[]");
    FakeService service;
    for (const auto& c : cases) {
        auto result = Run(words(c.words)).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 2) << ::testing::PrintToString(c.words) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PricesSet, ThePricingFileJoinsTheFlagsAndItsRoundingLandsThem) {
    // The file gives pro se -10% and dk 59 with nice, closest rounding. The flag's dk=+2 replaces
    // the file's dk in the body, though the From line still reports DK 59.
    Repo repo(R"({"pro": {"se": "-10%", "dk": 59}, "rounding": {"nice": true, "round": "closest"}})");
    FakeService service;
    service.on("GET", productsPath).json(200, products("autorenewable"));
    service.on("PUT", subscriptionPath).json(200, startedJob);
    auto result = Run(words({"--product", "pro", "--override", "dk=+2", "--from", "2027-03-01", "--yes"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out,
              "From metadata/pricing.json: DK 59, SE -10%.\n"
              "Pro's price in SE and DK from Mar 1, 2027.\n"
              "Existing subscribers keep their current price.\n"
              "No price given, so steps and percentages start from Apple's match of the price in the US now.\n"
              "\n"
              "\u2713 morvu sets it as your key's hour allows.\n"
              "Next: morvu prices status 1b4e28ba-2fa1-11d2-883f-0016d3cca427\n"
              "Undo: morvu prices undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427, until it starts\n");
    auto sent = service.requests("PUT", subscriptionPath);
    ASSERT_EQ(sent.size(), 1u);
    // Worked: se's percent takes round closest and nice 5, while dk's steps take nice 5 and no
    // round. With no price, startDate leads and no price member is sent.
    EXPECT_EQ(sent[0].body, R"({"startDate":"2027-03-01","overrides":[)"
                            R"({"country":"se","percent":-10,"round":"closest","nice":5},)"
                            R"({"country":"dk","steps":2,"nice":5}]})")
        << "the body's members and each override's in their declared order";
}

// The price has more digits than a double holds, and must go out exactly as typed.
TEST_F(PricesSet, APriceBeyondADoublesDigitsGoesOutAsTyped) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, "{}");
    auto result = Run(words({"123456789012345.99", "--from", "2027-03-01", "--yes"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    ASSERT_EQ(service.requests("PUT", appPath).size(), 1u);
    EXPECT_EQ(service.requests("PUT", appPath)[0].body, R"({"price":123456789012345.99,"startDate":"2027-03-01"})")
        << "a number token with every digit, never a string or a rounded double";
    // The confirmation groups the integer digits in threes.
    EXPECT_NE(result.out.find("123,456,789,012,345.99"), std::string::npos) << result.out;
}

TEST_F(PricesSet, AWholePriceBeyond64BitsGoesOutAsItsDigits) {
    // Worked: 10^19 is past the largest signed 64-bit value and 10^20 past the largest unsigned
    // one. Both must be written as plain digits.
    for (const char* price : {"10000000000000000000", "100000000000000000000"}) {
        Repo repo;
        FakeService service;
        service.on("PUT", appPath).json(200, "{}");
        auto result = Run(words({price, "--from", "2027-03-01", "--yes"})).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 0) << result.err;
        ASSERT_EQ(service.requests("PUT", appPath).size(), 1u) << price;
        EXPECT_EQ(service.requests("PUT", appPath)[0].body, std::string(R"({"price":)") + price + R"(,"startDate":"2027-03-01"})")
            << "never in exponent form";
    }
}

// Numbers in the pricing file with more digits than a double carries are numbers like any other:
// a price goes out with every digit, and the rounding's window is taken as written.
TEST_F(PricesSet, LongNumbersInThePricingFileGoOutExactly) {
    // dk is two past the largest unsigned 64-bit value, and se has twenty significant digits. nice
    // differs from 2.5 only in its twentieth decimal yet still lies within 1% to 15%.
    Repo repo(R"({"app": {"se": 123456789012345678.99, "dk": 18446744073709551617, "no": "-10%"},
                  "rounding": {"nice": 2.50000000000000000001}})");
    FakeService service;
    service.on("PUT", appPath).json(200, "{}");
    auto result = Run(words({"4.99", "--from", "2027-03-01", "--yes"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Without --json the note on the file goes to standard output, so standard error stays empty.
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("From metadata/pricing.json: DK 18446744073709551617, NO -10%, SE 123456789012345678.99.\n"),
              std::string::npos)
        << result.out;
    ASSERT_EQ(service.requests("PUT", appPath).size(), 1u);
    // Overrides go out in country order, and nice applies to no's percent only, not to the fixed
    // prices.
    EXPECT_EQ(service.requests("PUT", appPath)[0].body,
              R"({"price":4.99,"startDate":"2027-03-01","overrides":[)"
              R"({"country":"dk","price":18446744073709551617},)"
              R"({"country":"no","percent":-10,"nice":2.50000000000000000001},)"
              R"({"country":"se","price":123456789012345678.99}]})");
}

TEST_F(PricesSet, InJsonAWholeNumberOfTheAnswerKeepsItsDigits) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, R"({"ids": [18446744073709551616, 100000000000000000000]})");
    auto result = Run(words({"4.99", "--yes", "--json"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Pretty-printed with two-space indents, both integers, 2^64 and 10^20, keep every digit.
    EXPECT_EQ(result.out, "{\n  \"ids\": [\n    18446744073709551616,\n    100000000000000000000\n  ]\n}\n");
}

TEST_F(PricesSet, ADerivedPricesMultiplierKeepsEveryDigit) {
    Repo repo;
    FakeService service;
    // monthly must be in the list for --derived-from to name it.
    service.on("GET", productsPath)
        .json(200, R"({"products": [{"productId": "pro", "kind": "autorenewable", "name": "Pro"},
                                    {"productId": "monthly", "kind": "autorenewable", "name": "Monthly"}], "groups": []})");
    service.on("PUT", subscriptionPath).json(200, startedJob);
    auto result = Run(words({"--product", "pro", "--derived-from", "monthly", "--multiplier", "7.123456789012345678901234567",
                             "--from", "2027-03-01", "--yes"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    auto sent = service.requests("PUT", subscriptionPath);
    ASSERT_EQ(sent.size(), 1u);
    // No price member: the derived block carries the source and the multiplier exactly as typed.
    EXPECT_EQ(sent[0].body, R"({"startDate":"2027-03-01","derived":{"from":"monthly","multiplier":7.123456789012345678901234567}})");
}

TEST_F(PricesSet, APricingFileThatDoesntReadStopsItNamingTheFile) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Each broken file gives exit 1, its exact message and no request, so the file is read before
    // anything is sent. The round value is one below the smallest signed 64-bit integer and is
    // refused as the wrong kind.
    for (const auto& c : std::vector<Case>{
             {"[]", "metadata/pricing.json isn't a JSON object of product IDs."},
             {R"({"app": {"se": true}})",
              "metadata/pricing.json: app \u2192 se is a price (59), steps (\"+2\", or -2), a percentage (\"-10%\") or "
              "\"keep\"."},
             {R"({"rounding": "closest"})", "metadata/pricing.json: rounding is an object: round, nice and ending."},
             {R"({"app": {"se": "-10%", "SE": "keep"}})",
              "metadata/pricing.json: app \u2192 SE is named twice: give each country one value."},
             {R"({"rounding": {"nice": 99999999999999999999}})",
              "metadata/pricing.json: rounding: nice is a percentage from 1% to 15%."},
             {R"({"rounding": {"round": -9223372036854775809}})",
              "metadata/pricing.json: rounding: round is at-least, at-most or closest."},
             {R"({"rounding": {"nice": true, "ending": 99999999999999999999}})",
              "metadata/pricing.json: rounding: ending is 99 or 00."},
         }) {
        Repo repo(c.text);
        FakeService service;
        auto result = Run(words({"4.99", "--yes"})).service(service).token("t").cwd(repo.path()).go();
        EXPECT_EQ(result.exit, 1) << c.text;
        EXPECT_EQ(result.err, c.message + "\n");
        EXPECT_TRUE(service.requests().empty());
    }
}

TEST_F(PricesSet, WithoutATerminalOrYesNothingIsSent) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, preview);
    // Without a terminal or --yes the tool only previews: one PUT with dryRun=true, the summary
    // and a blank line, then exit 6.
    auto result = Run(words({"4.99", "--from", "2027-03-01"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 6) << result.err;
    EXPECT_EQ(result.out, "The app costs $4.99 in the US from Mar 1, 2027, Apple's match everywhere else.\n\n");
    // The hint names approval because the preview's waits is true.
    EXPECT_EQ(result.err, "Nothing sent. Run it again with --yes to send it for approval in the morvu app.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].query("dryRun"), "true");

    // In JSON the preview comes first, on standard output.
    auto json = Run(words({"4.99", "--json"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(json.exit, 6);
    EXPECT_EQ(Json::parse(json.out), Json::parse(preview));

    // The route now answers waits false, so the hint speaks of making the change instead of
    // approval.
    service.on("PUT", appPath).json(200, R"({"waits": false})");
    auto atOnce = Run(words({"4.99"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(atOnce.exit, 6);
    EXPECT_NE(atOnce.err.find("Nothing sent. Run it again with --yes to make it."), std::string::npos) << atOnce.err;
}

TEST_F(PricesSet, AtATerminalItAsksAndSendsOnYes) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, R"({"waits": false, "details": {"currency": "USD"}})").then().json(200, "{}");
    // At a terminal the tool asks, and y sends. With waits false the prompt asks to make the
    // change now.
    auto result = Run(words({"4.99", "--from", "2027-03-01"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .terminal(100)
                      .answer("Make this change now? [y/N] ", "y\n")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.out;
    EXPECT_NE(result.out.find("The app costs $4.99 in the US from Mar 1, 2027, Apple's match everywhere else."),
              std::string::npos)
        << result.out;
    // Said before the question, then confirmed (styled: the mark is green at a terminal).
    EXPECT_NE(result.out.find("\u2713\x1b[39m The app costs $4.99 in the US"), std::string::npos) << result.out;
    auto sent = service.requests("PUT", appPath);
    // Two PUTs: the preview, then the real send with the same body and no dryRun query.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].query("dryRun"), "true");
    EXPECT_EQ(sent[1].query("dryRun"), std::nullopt);
    EXPECT_EQ(sent[0].body, sent[1].body);
}

TEST_F(PricesSet, AtATerminalANoSendsNothingMore) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, preview);
    // With waits true the prompt asks about approval. n ends with exit 5 after the preview alone.
    auto result = Run(words({"4.99"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .terminal(100)
                      .answer("Send this for approval in the morvu app? [y/N] ", "n\n")
                      .go();
    EXPECT_EQ(result.exit, 5) << result.out;
    EXPECT_NE(result.out.find("Nothing sent."), std::string::npos) << result.out;
    EXPECT_EQ(service.requests("PUT", appPath).size(), 1u);
}

TEST_F(PricesSet, ADryRunPreviewsOnceAndAsksNothing) {
    Repo repo;
    FakeService service;
    service.on("PUT", appPath).json(200, preview);
    // --dry-run previews once and exits 0 without asking, saying the change would wait for
    // approval.
    auto result = Run(words({"4.99", "--from", "2027-03-01", "--dry-run"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out,
              "The app costs $4.99 in the US from Mar 1, 2027, Apple's match everywhere else.\n\n"
              "Dry run: this would wait for your approval in the morvu app. Nothing changed.\n");
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].query("dryRun"), "true");

    // --yes does not undo --dry-run: the second request is still a preview.
    auto withYes = Run(words({"4.99", "--dry-run", "--yes"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(withYes.exit, 0) << withYes.err;
    EXPECT_EQ(service.requests().size(), 2u);
    EXPECT_EQ(service.requests()[1].query("dryRun"), "true");
}

TEST_F(PricesSet, ASubscriptionsChangeCountsThePreviewsCountries) {
    Repo repo;
    FakeService service;
    service.on("GET", productsPath).json(200, products("autorenewable"));
    // The preview counts 1 country, which the confirmation repeats, and the real send starts a
    // job.
    service.on("PUT", subscriptionPath)
        .json(200, R"({"waits": false, "details": {"countries": 1, "currency": "USD"}})")
        .then()
        .json(200, startedJob);
    // A full yes answer is accepted at the prompt.
    auto result = Run(words({"4.99", "--product", "pro", "--existing-too", "--from", "2027-03-01"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .terminal(100)
                      .answer("[y/N] ", "yes\n")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.out;
    EXPECT_NE(result.out.find("Existing subscribers pay the new price too."), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\u2713\x1b[39m morvu sets it in 1 country as your key's hour allows."), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Next: morvu prices status 1b4e28ba-2fa1-11d2-883f-0016d3cca427"), std::string::npos);
    auto sent = service.requests("PUT", subscriptionPath);
    ASSERT_EQ(sent.size(), 2u);
    // --existing-too becomes preserveCurrent false in the real send.
    EXPECT_EQ(sent[1].json()["preserveCurrent"], false);
}

TEST_F(PricesSet, WaitFollowsTheSubscriptionsJobOnTheClock) {
    Repo repo;
    FakeService service;
    service.on("GET", productsPath).json(200, products("autorenewable"));
    service.on("PUT", subscriptionPath).json(200, startedJob);
    service.on("GET", jobPath)
        .json(200, std::string(R"({"id":")") + jobId + R"(","state":"running","done":10,"total":175})")
        .then()
        .json(200, std::string(R"({"id":")") + jobId + R"(","state":"done","done":175,"total":175})");
    PauseLog pauses;
    // --yes skips the preview and --wait polls the started job. With --json the job's final state
    // goes to standard output and everything else to standard error.
    auto result = Run(words({"4.99", "--product", "pro", "--yes", "--wait", "--json"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .env(pauses.variable(), pauses.file())
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(Json::parse(result.out)["state"], "done");
    EXPECT_NE(result.err.find("\u2713 morvu sets it as your key's hour allows."), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("  10 of 175"), std::string::npos) << result.err;
    // Worked: a running answer then done, so one 15 s pause between the two GETs.
    EXPECT_EQ(pauses.taken(), (std::vector<std::chrono::milliseconds>{15s}));
    EXPECT_EQ(service.requests("GET", jobPath).size(), 2u);

    PauseLog none;
    // The job route now answers running, and --timeout 0 ends after the first read with exit 10
    // and no pause.
    service.on("GET", jobPath).json(200, std::string(R"({"id":")") + jobId + R"(","state":"running","done":1,"total":175})");
    auto late = Run(words({"4.99", "--product", "pro", "--yes", "--wait", "--timeout", "0"}))
                    .service(service)
                    .token("t")
                    .cwd(repo.path())
                    .env(none.variable(), none.file())
                    .go();
    EXPECT_EQ(late.exit, 10) << late.err;
    EXPECT_NE(late.err.find("The time ran out with it still on its way. Run it again to keep waiting."),
              std::string::npos)
        << late.err;
    EXPECT_TRUE(none.taken().empty());
}

} // namespace morvu::PricesSetTests
