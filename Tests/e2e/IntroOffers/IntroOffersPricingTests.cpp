/*
 * End-to-end tests of how `intro-offers create` builds the per-country overrides of a paid
 * introductory offer. The overrides come from the product's entry under intro-offers in
 * metadata/pricing.json, with --override and --keep flags laid over them. Each test runs the tool
 * against a FakeService from inside a throwaway git repository, then checks the exit code, the
 * printed text and the JSON body of the POST. A free trial leaves the file alone. A broken file or
 * conflicting flags stop the run before anything is sent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

namespace morvu::IntroOffersPricingTests {

using test::FakeService;
using test::TempDir;
using IntroOffersPricing = test::ToolTest;

// Every create in these tests posts here: app 1234567 and product pro.monthly, the same words
// create() supplies.
constexpr const char* offersPath = "/v1/apps/1234567/subscriptions/pro.monthly/intro-offers";
// A canned answer for a started job; the tests need only the 200 and never read its fields back.
constexpr const char* started = R"({"result":{"jobId":"1B4E28BA-2FA1-11D2-883F-0016D3CCA427","total":175}})";

// A temporary git repository holding metadata/pricing.json; tests run the tool with this as the
// working folder so the file is found there.
struct Repo {
    TempDir dir;
    explicit Repo(const std::string& text) {
        // EXPECT rather than ASSERT: a failed git init is reported with git's error, but the
        // constructor still writes the file.
        auto made = test::Run{"init", "-q"}.program("git").cwd(dir.path()).go();
        EXPECT_EQ(made.exit, 0) << made.err;
        dir.write("metadata/pricing.json", text);
    }
    const std::filesystem::path& path() const { return dir.path(); }
};

// Builds the arguments every create here shares and appends the test's own, so each case lists
// only its mode, price and country flags.
std::vector<std::string> create(std::vector<std::string> more) {
    std::vector<std::string> words{"intro-offers", "create", "pro.monthly", "--app", "1234567", "--from", "2031-05-01"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

TEST_F(IntroOffersPricing, APaidOfferTakesTheFilesIntroOfferEntryWithTheFlagsOverIt) {
    // Worked case: the file keeps SE and moves DK by -10%. --override dk=+2 replaces DK's entry
    // and --keep fr adds FR, so the body holds se keep, dk 2 steps, fr keep, with file entries
    // first and flags after. The top-level pro.monthly lies outside intro-offers and adds nothing.
    Repo repo(R"({"intro-offers": {"pro.monthly": {"se": "keep", "dk": "-10%"}}, "pro.monthly": {"no": 5}})");
    FakeService service;
    service.on("POST", offersPath).json(200, started);
    auto result = Run(create({"--mode", "payasyougo", "--price", "0.99", "--override", "dk=+2", "--keep", "fr", "--yes"}))
                      .service(service)
                      .token("t")
                      .cwd(repo.path())
                      .go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // The echo of the file upper-cases and sorts the countries, DK before SE, and shows the file's
    // -10% even though the flag replaced it.
    EXPECT_TRUE(result.out.starts_with("From metadata/pricing.json: DK -10%, SE keep.\n")) << result.out;
    const auto sent = service.requests("POST", offersPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json()["overrides"],
              Json::parse(R"([{"country":"se","keep":true},{"country":"dk","steps":2},{"country":"fr","keep":true}])"))
        << sent[0].body;
}

TEST_F(IntroOffersPricing, AFreeTrialNeverReadsTheFileAndABrokenOneStopsAPaidOffer) {
    // Here pro.monthly is a bare string rather than an object of countries, which only a paid
    // offer objects to.
    Repo repo(R"({"intro-offers": {"pro.monthly": "keep"}})");
    FakeService service;
    service.on("POST", offersPath).json(200, started);
    auto trial = Run(create({"--mode", "freetrial", "--duration", "1w", "--yes"})).service(service).token("t").cwd(repo.path()).go();
    EXPECT_EQ(trial.exit, 0) << trial.err;
    ASSERT_EQ(service.requests("POST", offersPath).size(), 1u);
    EXPECT_FALSE(service.requests("POST", offersPath)[0].json().contains("overrides"));

    auto paid = Run(create({"--mode", "payupfront", "--duration", "1m", "--price", "1.99", "--yes"}))
                    .service(service)
                    .token("t")
                    .cwd(repo.path())
                    .go();
    // The same file now ends the run with exit 1, and the POST count stays at one, so the bad
    // entry stops the paid offer before sending.
    EXPECT_EQ(paid.exit, 1);
    EXPECT_NE(paid.err.find("metadata/pricing.json: intro-offers \u2192 pro.monthly is an object of countries and "
                            "their prices."),
              std::string::npos)
        << paid.err;
    EXPECT_EQ(service.requests("POST", offersPath).size(), 1u);
}

TEST_F(IntroOffersPricing, TheFlagsAreCheckedWhenTheLineIsRead) {
    struct Case {
        std::vector<std::string> options;
        std::string says;
    };
    // No repository is set and exit 2 is expected, so these are refused while the arguments are
    // read, before any file or request. A trial takes no price flags, and se and SE count as one
    // country. A percentage --price with a step --override is refused with a message starting
    // --override:, and --keep needs a country code, not a name.
    const std::vector<Case> cases{
        {{"--mode", "freetrial", "--duration", "1w", "--keep", "se"},
         "A free trial has no price: --price, --country, --override and --keep are a paid one's."},
        {{"--mode", "payasyougo", "--price", "1", "--override", "se=59", "--keep", "SE"},
         "SE is named twice: give each country one --override or --keep."},
        {{"--mode", "payasyougo", "--price", "-25%", "--override", "se=+2"}, "--override: "},
        {{"--mode", "payasyougo", "--price", "1", "--keep", "sweden"}, "--keep sweden: a country"},
    };
    for (const auto& c : cases) {
        FakeService service;
        auto result = Run(create(c.options)).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.says;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_TRUE(service.requests().empty());
    }
}

} // namespace morvu::IntroOffersPricingTests
