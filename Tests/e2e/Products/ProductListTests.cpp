/*
 * Runs products list, and bare products, against a FakeService answering with the threeProducts
 * fixture or a variant of it, and checks each output format. CSV output is read back through
 * python3's csv module and JSON through json.tool, so quoting and document shape are judged by
 * independent readers rather than by string comparison. The fixture is built for edge cases: a
 * name with a comma and quotes, a formula-like name, missing names, periods and group names, and a
 * group ID listed twice. Later tests cover per-product next commands in JSON, conflicting format
 * flags, refusals and a product ID holding a NUL.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Program.h"
#include "support/FakeService.h"
#include "support/Fixtures.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductListTests {

using morvu::Json;
using morvu::test::FakeService;
using ProductList = morvu::test::ToolTest;

constexpr const char* productsPath = "/v1/apps/1234567/products";

// g1 appears twice with two names, and the CSV test expects the first, Members. g2 has no name,
// and coins.100 has no group, state or period.
const std::string threeProducts = R"({"products":[
  {"productId":"pro.monthly","kind":"autorenewable","name":"Pro, \"Monthly\"","state":"readytosubmit","groupId":"g1","period":"onemonth"},
  {"productId":"pro.yearly","kind":"autorenewable","state":"approved","groupId":"g2"},
  {"productId":"coins.100","kind":"consumable","name":"=1+1"}],
 "groups":[{"groupId":"g1","name":"Members"},{"groupId":"g1","name":"Later"},{"groupId":"g2"}]})";

// What python3's csv module reads from the text: the rows of cells.
Json csvRows(const std::string& text) {
    morvu::test::TempDir dir;
    auto file = dir.write("out.csv", text);
    // newline='' leaves line breaks inside quoted cells for the csv module to handle.
    auto json = morvu::Program::output(
        "python3", {"-c", "import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], newline='')))))",
                    file.string()});
    EXPECT_TRUE(json);
    // value_or("null") keeps a failed python3 run from reaching parse with nothing. The
    // EXPECT_TRUE above has already reported that failure.
    return Json::parse(json.value_or("null"));
}

// Whether python3's json.tool takes the text as one JSON document.
bool oneJsonDocument(const std::string& text) {
    morvu::test::TempDir dir;
    auto file = dir.write("out.json", text);
    // json.tool exits non-zero on text that is not a single JSON value, such as two documents one
    // after another.
    return morvu::Program::output("python3", {"-m", "json.tool", file.string()}).has_value();
}

TEST_F(ProductList, TheFamilyAloneListsAsListDoes) {
    FakeService service;
    service.on("GET", productsPath).json(200, threeProducts);
    auto alone = Run{"products", "--app", "1234567"}.service(service).token("t").go();
    auto list = Run{"products", "list", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(alone.exit, 0) << alone.err;
    // Bare products must print exactly what products list prints, and both runs send the same GET
    // with no query.
    EXPECT_EQ(alone.out, list.out);
    EXPECT_NE(alone.out.find("pro.monthly"), std::string::npos) << alone.out;
    auto asked = service.requests();
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& request : asked) {
        EXPECT_EQ(request.path, productsPath);
        EXPECT_EQ(request.rawQuery, "");
    }
}

TEST_F(ProductList, CsvRowsNameTheGroupsAndLeaveAbsentValuesEmpty) {
    FakeService service;
    service.on("GET", productsPath).json(200, threeProducts);
    auto result = Run{"products", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto rows = csvRows(result.out);
    ASSERT_EQ(rows.size(), 4u) << result.out;
    EXPECT_EQ(rows[0], Json::parse(R"(["Product ID","Name","Kind","State","Group","Period"])"));
    // The comma and quotes in the name come back intact only if the cell was quoted and its quotes
    // doubled. Group shows g1's name, not its ID.
    EXPECT_EQ(rows[1], Json::parse(R"(["pro.monthly","Pro, \"Monthly\"","autorenewable","readytosubmit","Members","onemonth"])"));
    // g2 has no name, so the Group cell falls back to its ID. The missing name and period become
    // empty cells.
    EXPECT_EQ(rows[2], Json::parse(R"(["pro.yearly","","autorenewable","approved","g2",""])"));
    EXPECT_EQ(rows[3][0], "coins.100");
    // Only inequality is checked: the cell must not be the raw formula text, however the guard
    // marks it.
    EXPECT_NE(rows[3][1], "=1+1") << "a formula is guarded, as every CSV the tool writes";

    auto md = Run{"products", "list", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    ASSERT_EQ(md.exit, 0) << md.err;
    EXPECT_TRUE(md.out.starts_with("| Product ID | Name | Kind | State | Group | Period |\n")) << md.out;
}

TEST_F(ProductList, AnEmptyListIsTheHeaderAloneOrAnEmptyArray) {
    FakeService service;
    service.on("GET", productsPath).json(200, R"({"products":[],"groups":[]})");
    auto csv = Run{"products", "list", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    // An empty list still prints the CSV header row, and in JSON the answer as it came.
    EXPECT_EQ(csv.out, "Product ID,Name,Kind,State,Group,Period\n");
    auto json = Run{"products", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    EXPECT_EQ(Json::parse(json.out), Json::parse(R"({"products":[],"groups":[]})"));
}

TEST_F(ProductList, JsonGivesEachProductItsNextCommandsAndTheAnswerNone) {
    FakeService service;
    service.on("GET", productsPath).json(200, threeProducts);
    auto result = Run{"products", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    EXPECT_TRUE(oneJsonDocument(result.out)) << result.out;
    auto answer = Json::parse(result.out);
    EXPECT_FALSE(answer.contains("next"));
    const auto& products = answer["products"];
    // The next commands follow each product's state. readytosubmit gets view, submit and delete;
    // approved gets view alone; coins.100, with no state, gets view and delete.
    EXPECT_EQ(products[0]["next"], (Json{{"view", "morvu products view pro.monthly --app 1234567"},
                                         {"submit", "morvu products submit pro.monthly --app 1234567"},
                                         {"delete", "morvu products delete pro.monthly --app 1234567"}}));
    EXPECT_EQ(products[1]["next"], (Json{{"view", "morvu products view pro.yearly --app 1234567"}}));
    EXPECT_EQ(products[2]["next"], (Json{{"view", "morvu products view coins.100 --app 1234567"},
                                         {"delete", "morvu products delete coins.100 --app 1234567"}}));
    // groups passes through untouched, duplicate g1 and unnamed g2 included; only the products
    // gain next.
    EXPECT_EQ(answer["groups"], Json::parse(threeProducts)["groups"]) << "the rest of the answer as it came";

    auto both = Run{"products", "list", "--app", "1234567", "--json", "--output", "csv"}.service(service).token("t").go();
    // --json together with --output csv is a usage refusal, exit 2.
    EXPECT_EQ(both.exit, 2);
    EXPECT_NE(both.err.find("--json is --output json: one or the other."), std::string::npos) << both.err;
}

TEST_F(ProductList, ARefusalPrintsNothingOnStandardOutput) {
    FakeService service;
    // A 403 from the service makes the run fail with an empty standard output.
    service.on("GET", productsPath).json(403, R"({"error":"forbidden","message":"No access to this app."})");
    auto result = Run{"products", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_NE(result.exit, 0);
    EXPECT_EQ(result.out, "");
    // Without .token the run is signed out, which exits 3 with the login hint.
    auto signedOut = Run{"products", "--app", "1234567"}.service(service).go();
    EXPECT_EQ(signedOut.exit, 3);
    EXPECT_EQ(signedOut.err, "Not signed in. Run morvu login.\n");
}

// No shell word holds a NUL: bash ends the word there, so `products view $'pro\000x'` asked for
// the product pro. A product goes by its ID alone, so one whose ID holds a NUL gets no command;
// the product beside it keeps its own.
TEST_F(ProductList, AProductWhoseIdHoldsANulGetsNoCommand) {
    FakeService service;
    service.on("GET", productsPath).json(200, R"({"products":[
      {"productId":"pro","kind":"consumable","state":"readytosubmit"},
      {"productId":"pro\u0000x","kind":"consumable","state":"readytosubmit"}],"groups":[]})");
    auto result = Run{"products", "list", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    const auto answer = Json::parse(result.out);
    EXPECT_EQ(answer["products"][0]["next"], (Json{{"view", "morvu products view pro --app 1234567"},
                                                   {"submit", "morvu products submit pro --app 1234567"},
                                                   {"delete", "morvu products delete pro --app 1234567"}}));
    EXPECT_FALSE(answer["products"][1].contains("next")) << answer["products"][1].dump();
    // The ID is kept whole in the answer. The length 5 is needed because a plain literal would end
    // the string at the NUL.
    EXPECT_EQ(answer["products"][1]["productId"], std::string("pro\0x", 5));
}

} // namespace ProductListTests
