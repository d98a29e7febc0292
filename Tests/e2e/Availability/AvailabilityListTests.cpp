/*
 * End-to-end tests for listing where an app or a product is on sale. Each test registers one GET
 * answer on a fake service, then checks the two-line summary for people, the country table in
 * Markdown and CSV, the JSON passed through, or the refusals for a bad product ID and an answer
 * without countries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace morvu::AvailabilityListTests {

using test::FakeService;

using AvailabilityList = test::ToolTest;

constexpr const char* appPath = "/v1/apps/1234567/availability";

// The total is the length of both lists, with a missing notOnSale counted as empty, and the
// summary names whichever list is shorter. With 3 on sale and 3 off, it names the three on sale;
// with 170 on and 5 off, it lists the five after "all but".
TEST_F(AvailabilityList, TheCardNamesTheShorterList) {
    std::string many = R"("countries":[)";
    // Builds 170 codes c0 to c169, with a comma before each but the first.
    for (int i = 0; i < 170; ++i) many += std::string(i ? "," : "") + "\"c" + std::to_string(i) + "\"";
    many += "]";
    struct Case {
        std::string answer;
        std::string onSale;
    };
    const std::vector<Case> cases{
        {R"({"countries":[]})", "nowhere yet"},
        {R"({"countries":["us"]})", "in its one country"},
        {R"({"countries":["us","ca"],"notOnSale":[]})", "in all 2 countries"},
        {R"({"countries":["us"],"notOnSale":["ca"]})", "in 1 of 2 countries: US"},
        {R"({"countries":["us","de","se"],"notOnSale":["cn","ru","kp"]})", "in 3 of 6 countries: US, DE and SE"},
        {"{" + many + R"(,"notOnSale":["cn","ru","kp","ir","sy"]})",
         "in 170 of 175 countries, all but CN, RU, KP, IR and SY"},
    };
    for (const auto& c : cases) {
        FakeService service;
        service.on("GET", appPath).json(200, c.answer);
        auto result = Run{"availability", "list", "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
        // Without newCountries in the answer, the second line says countries are not added as they
        // open.
        EXPECT_EQ(result.out, "On sale        " + c.onSale + "\nNew countries  Apple doesn't put it on sale as they open\n");
    }
}

// The family with no action lists, and --product moves the read to the product's own path, where a
// true newCountries flips the second line. A 100-character ID is accepted, while a hyphen or 101
// characters is refused with exit 2 and no request.
TEST_F(AvailabilityList, TheFamilyAloneListsAndAProductHasItsOwnPath) {
    FakeService service;
    service.on("GET", "/v1/apps/1234567/products/com.quillonworks.brackwater.pro/availability")
        .json(200, R"({"countries":["se"],"newCountries":true})");
    auto result = Run{"availability", "--product", "com.quillonworks.brackwater.pro", "--app", "1234567"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    EXPECT_EQ(result.out, "On sale        in its one country\nNew countries  Apple puts it on sale as they open\n");

    FakeService hundred;
    const std::string id(100, 'p');
    hundred.on("GET", "/v1/apps/1234567/products/" + id + "/availability").json(200, R"({"countries":[]})");
    auto accepted = Run{"availability", "list", "--product", id, "--app", "1234567"}.service(hundred).token("t").go();
    EXPECT_EQ(accepted.exit, 0) << accepted.err;
    for (const std::string& bad : {std::string("pro-monthly"), std::string(101, 'p')}) {
        FakeService none;
        auto refused = Run{"availability", "list", "--product", bad, "--app", "1234567"}.service(none).token("t").go();
        EXPECT_EQ(refused.exit, 2);
        EXPECT_NE(refused.err.find("A product ID is letters, digits, periods and underscores, as "
                                   "com.quillonworks.brackwater.pro."),
                  std::string::npos)
            << refused.err;
        EXPECT_TRUE(none.requests().empty());
    }
}

// Table rows come from both lists, sorted by code, uppercased and marked yes or no. The JSON keeps
// the answer's arrays in order and the unknown extra field with its slash unescaped, but prints
// keys sorted with two-space indents.
TEST_F(AvailabilityList, RowsAreSortedByCountryAndJsonIsTheAnswerAsSent) {
    FakeService service;
    service.on("GET", appPath).json(200, R"({"countries":["us","de"],"notOnSale":["cn"],"extra":"a/b"})");
    auto md = Run{"availability", "list", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    EXPECT_EQ(md.exit, 0) << md.err;
    EXPECT_EQ(md.out, "| Country | On Sale |\n| --- | --- |\n| CN | no |\n| DE | yes |\n| US | yes |\n");

    auto csv = Run{"availability", "list", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Country,On Sale\nCN,no\nDE,yes\nUS,yes\n");

    auto json = Run{"availability", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(json.out, "{\n  \"countries\": [\n    \"us\",\n    \"de\"\n  ],\n  \"extra\": \"a/b\",\n"
                        "  \"notOnSale\": [\n    \"cn\"\n  ]\n}\n");

    // A code in both lists gives two rows, yes before no.
    FakeService both;
    both.on("GET", appPath).json(200, R"({"countries":["se"],"notOnSale":["se"]})");
    auto twice = Run{"availability", "list", "--app", "1234567", "--output", "csv"}.service(both).token("t").go();
    EXPECT_EQ(twice.out, "Country,On Sale\nSE,yes\nSE,no\n") << "a code in both lists keeps its yes first";

    // With no countries, the CSV is the header line alone.
    FakeService empty;
    empty.on("GET", appPath).json(200, R"({"countries":[]})");
    auto header = Run{"availability", "list", "--app", "1234567", "--output", "csv"}.service(empty).token("t").go();
    EXPECT_EQ(header.out, "Country,On Sale\n");
}

// notOnSale without countries is refused with exit 9 and nothing printed.
TEST_F(AvailabilityList, AnAnswerWithoutCountriesIsRefused) {
    FakeService service;
    service.on("GET", appPath).json(200, R"({"notOnSale":["se"]})");
    auto result = Run{"availability", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 9);
    EXPECT_EQ(result.out, "");
}

} // namespace morvu::AvailabilityListTests
