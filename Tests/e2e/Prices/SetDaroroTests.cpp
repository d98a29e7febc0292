/*
 * Runs prices set with Daroro's suggestions end to end. A git repository in a temporary directory
 * may hold metadata/pricing.json, and answering() makes the fake return a suggestion, a product
 * list and an applied answer. The tests check how the file's overrides and Daroro's storefronts
 * merge into one PUT. They also check that misplaced options are refused before any request, and
 * that an answer with nothing to set stops before the product lookup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace morvu::PricesSetDaroroTests {

using test::FakeService;
using test::TempDir;
using PricesSetDaroro = test::ToolTest;

constexpr const char* daroroPath = "/v1/apps/1234567/daroro";
constexpr const char* productsPath = "/v1/apps/1234567/products";
constexpr const char* pricesPath = "/v1/apps/1234567/subscriptions/pro/prices";

// br to 65% of Apple's match, de to 80%, us kept at its price, mx back to Apple's match.
const std::string worked = R"({"product":"pro","products":[{"productId":"pro","name":"Pro"}],
    "settings":{"index":"worldbank","tolerance":0.15},
    "base":{"storefront":"us","currency":"USD","amount":9.99},
    "storefronts":[
      {"storefront":"de","currency":"EUR","price":9.99,"multiplier":0.8,"change":-0.2},
      {"storefront":"us","currency":"USD","price":9.99,"multiplier":1.0,"why":"kept"},
      {"storefront":"br","currency":"BRL","price":20,"multiplier":0.65,"change":-0.35},
      {"storefront":"mx","currency":"MXN","price":100,"multiplier":1.0,"change":0.1}]})";

const std::string subscription = R"({"products":[{"productId":"pro","kind":"autorenewable","name":"Pro"}],"groups":[]})";
const std::string applied = R"({"waits": false})";

// git init runs in the temporary directory so the tool finds a repository there. The pricing file
// is written only when text is non-empty.
struct Repo {
    TempDir dir;
    explicit Repo(const std::string& text = "") {
        auto made = test::Run{"init", "-q"}.program("git").cwd(dir.path()).go();
        EXPECT_EQ(made.exit, 0) << made.err;
        if (!text.empty()) dir.write("metadata/pricing.json", text);
    }
    const std::filesystem::path& path() const { return dir.path(); }
};

std::vector<std::string> words(std::vector<std::string> extra) {
    std::vector<std::string> out{"prices", "set", "--app", "1234567"};
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// Each route gets a single answer, and repeated requests such as the rerun below succeed against
// it. Returns the service for chaining.
FakeService& answering(FakeService& service, const std::string& answer = worked) {
    service.on("GET", daroroPath).json(200, answer);
    service.on("GET", productsPath).json(200, subscription);
    service.on("PUT", pricesPath).json(200, applied);
    return service;
}

TEST_F(PricesSetDaroro, DaroroTakesItsStorefrontsFromTheFileAndSaysWhere) {
    // The top-level pro entries are the file's overrides, and the daroro section records which of
    // them Daroro wrote. de and br give way to the fresh answer, while dk, se and fr are kept.
    Repo repo(R"({"pro": {"se": 49, "de": "-30%", "dk": 59, "br": "-40%", "fr": "-25%"},
                  "daroro": {"pro": {"countries": {"de": "-30%", "br": "-40%", "fr": "-25%"}}}})");
    FakeService service;
    answering(service);
    auto result = Run(words({"--product", "pro", "--daroro", "--strength", "80", "--yes"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // --strength 80 goes out as the fraction 0.8.
    EXPECT_EQ(service.requests("GET", daroroPath).at(0).rawQuery, "product=pro&strength=0.8");
    // fr stays: Daroro wrote it, but this answer doesn't cover it.
    EXPECT_TRUE(result.out.starts_with("From metadata/pricing.json: DK 59, FR -25%, SE 49.\n"
                                       "From Daroro, by the World Bank index: 2 storefronts' own prices, 2 under "
                                       "Apple's match.\n"))
        << result.out;
    const auto sent = service.requests("PUT", pricesPath);
    ASSERT_EQ(sent.size(), 1u);
    // Worked: the file's entries come first in country order, then Daroro's as percents from
    // change. br's -0.35 becomes -35 and de's -0.2 becomes -20. Without a price, us (kept) and mx
    // (back to match) are not sent.
    EXPECT_EQ(sent[0].json()["overrides"],
              Json::parse(R"([{"country":"dk","price":59},{"country":"fr","percent":-25},{"country":"se","price":49},
                              {"country":"br","percent":-35},{"country":"de","percent":-20}])"))
        << sent[0].body;

    // Without a price, mx is back at Apple's match only through a set price: the line says how,
    // and that command runs as written.
    const auto at = result.out.find("morvu prices set --product pro 9.99 --parity --strength 80%");
    ASSERT_NE(at, std::string::npos) << result.out;
    // Cuts the suggested command from the output up to its newline, splits it on whitespace and
    // drops the program name, so the rerun uses exactly the printed words.
    std::istringstream command(result.out.substr(at, result.out.find('\n', at) - at));
    std::vector<std::string> again;
    for (std::string word; command >> word;)
        if (word != "morvu") again.push_back(word);
    again.insert(again.end(), {"--app", "1234567", "--yes"});
    auto ran = Run(again).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(ran.exit, 0) << ran.err;
    // Once given a price, the rerun has no cause to suggest that command again.
    EXPECT_EQ(ran.out.find("9.99 --parity"), std::string::npos) << ran.out;
    const auto priced = service.requests("PUT", pricesPath).back().json();
    // The rerun's price is the base amount the suggestion printed.
    EXPECT_EQ(priced["price"], 9.99);
    // With a price, the storefronts Daroro keeps are kept.
    EXPECT_NE(priced["overrides"].dump().find(R"({"country":"us","keep":true})"), std::string::npos) << priced;
}

TEST_F(PricesSetDaroro, RefusesDaroroOptionsWhereTheyDontBelong) {
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // The lone --daroro case gets --parity's message, so --daroro counts as --parity. 151 is just
    // past the 150% limit.
    const std::vector<Case> cases{
        {{"--product", "pro", "--strength", "80"},
         "--index, --strength, --floor, --cap, --tolerance, --exact, --only and --countries go with --parity."},
        {{"4.99", "--exact"},
         "--index, --strength, --floor, --cap, --tolerance, --exact, --only and --countries go with --parity."},
        {{"--daroro"}, "--parity is a subscription's: name it with --product."},
        {{"--parity", "--product", "pro", "--country", "se"},
         "Daroro's shares are of Apple's match of the US price, so --parity goes without --country, or with "
         "--country us."},
        {{"--product", "pro", "--derived-from", "pro_monthly", "--multiplier", "2", "--daroro"},
         "--derived-from goes without --country, --until and --parity."},
        {{"--product", "pro", "--daroro", "--strength", "151"}, "--strength is a percentage from 0% to 150%."},
    };
    FakeService service;
    // One fake serves every case, and the check after the loop proves no case sent a request.
    for (const auto& c : cases) {
        auto result = Run(words(c.line)).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PricesSetDaroro, AnAnswerWithNothingToSetOrNoSuggestionEndsBeforeTheProductIsLookedUp) {
    struct Case {
        std::string answer;
        int exit;
        std::string message;
    };
    // Answers with nothing usable: every storefront at multiplier 1.0 (exit 1), connect
    // unavailable (exit 9) and null storefronts (exit 1). An empty message is always found, so
    // those two cases check only the exit code.
    const std::vector<Case> cases{
        {R"({"product":"pro","settings":{},"storefronts":[{"storefront":"us","multiplier":1.0}]})", 1,
         "Daroro gives no storefront a price of its own, so with no price or countries given there's nothing to "
         "change."},
        {R"({"product":"pro","connect":"unavailable","storefronts":null})", 9, ""},
        {R"({"product":"pro","storefronts":null})", 1, ""},
    };
    for (const auto& c : cases) {
        Repo repo;
        FakeService service;
        answering(service, c.answer);
        // --country USA passes the check that allows --parity only with us, since every case ends
        // on Daroro's answer rather than with exit 2.
        auto result = Run(words({"--product", "pro", "--parity", "--country", "USA", "--yes"}))
                          .service(service)
                          .token("t")
                          .cwd(repo.path())
                          .go();
        EXPECT_EQ(result.exit, c.exit) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The run stops on Daroro's answer, with no product lookup and no PUT.
        EXPECT_TRUE(service.requests("GET", productsPath).empty());
        EXPECT_TRUE(service.requests("PUT", pricesPath).empty());
    }
}

} // namespace morvu::PricesSetDaroroTests
