/*
 * End-to-end tests of listing offer codes. Each test gives the tool a FakeService route for one
 * GET on the offers path, runs the tool through Run, and checks its exit status, its output and
 * the requests the service saw. CSV output is read back through Python's csv module in csvCells,
 * so quoting and escaping are judged by an independent reader and not by comparing strings. Two
 * tests need no answer from the service: bad product IDs must fail with exit 2 before any request,
 * and the family's help must list its commands in a fixed order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace morvu::OfferCodesListTests {

using test::FakeService;
using OfferCodesList = test::ToolTest;

// Built from the app ID and product ID that every run below passes as --app and as its product
// argument.
constexpr const char* offersPath = "/v1/apps/1234567/products/pro.monthly/offers";

// Offer o1 has two batches and one custom code: b1 with an expiry, b2 marked sandbox, and c1 with
// no active field. Offer o2 has no codes, a name that starts with = and holds a comma and quotes,
// and an extra nested object that no column shows.
const std::string offers = R"({"offers":[
  {"offerId":"o1","name":"Summer","active":true,"mode":"freetrial","duration":"oneweek","periods":1,
   "eligibilities":["new","expired"],"codes":[
     {"id":"b1","count":500,"expires":"2026-12-31","active":true,"created":"2026-06-01T10:00:00Z"},
     {"id":"b2","count":10,"active":true,"sandbox":true,"created":"2026-07-01T10:00:00Z"},
     {"id":"c1","code":"LAUNCH50","count":100,"created":"2026-08-01T10:00:00Z"}]},
  {"offerId":"o2","name":"=Winter, \"cold\"","eligibilities":["nonspender"],"codes":[],"extra":{"b":1,"a":2}}]})";

// What Python's csv module reads of the text, as JSON.
Json csvCells(const std::string& text) {
    // python3 reads the text on stdin, and json.dumps of list(csv.reader(...)) prints one array of
    // cells per row, so the result compares by structure.
    auto python = test::Run{"-c", "import csv,sys,json; print(json.dumps(list(csv.reader(sys.stdin))))"}
                      .program("python3")
                      .input(text)
                      .go();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. Python's stderr is shown on failure.
    EXPECT_EQ(python.exit, 0) << python.err;
    return Json::parse(python.out);
}

TEST_F(OfferCodesList, TheCsvHasFourteenColumnsAndARowPerBatchOrCode) {
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    // The family given a product ID alone lists.
    auto csv = Run{"offer-codes", "pro.monthly", "--app", "1234567", "--output", "csv"}.service(service).token("t").go();
    ASSERT_EQ(csv.exit, 0) << csv.err;
    // Each batch or code is one row, with its offer's columns repeated. Eligibilities are joined
    // with ", ", booleans print as yes or no, and an absent active or sandbox field prints as no,
    // as c1 shows. o2, which has no codes, still gets one row with empty code cells, and its name
    // beginning with = gains a leading apostrophe.
    EXPECT_EQ(csvCells(csv.out), Json::parse(R"([
      ["Offer","Offer Active","Mode","Duration","Periods","For","Codes ID","Custom Code","Count","Expires",
       "Codes Active","Sandbox","Created","Offer ID"],
      ["Summer","yes","freetrial","oneweek","1","new, expired","b1","","500","2026-12-31","yes","no","2026-06-01T10:00:00Z","o1"],
      ["Summer","yes","freetrial","oneweek","1","new, expired","b2","","10","","yes","yes","2026-07-01T10:00:00Z","o1"],
      ["Summer","yes","freetrial","oneweek","1","new, expired","c1","LAUNCH50","100","","no","no","2026-08-01T10:00:00Z","o1"],
      ["'=Winter, \"cold\"","no","","","","nonspender","","","","","","","","o2"]])"));
    // One listing makes exactly one GET for this answer.
    EXPECT_EQ(service.requests("GET", offersPath).size(), 1u);

    // With "list" spelled out and Markdown output, the same column names open a pipe table.
    auto md = Run{"offer-codes", "list", "pro.monthly", "--app", "1234567", "--output", "md"}.service(service).token("t").go();
    ASSERT_EQ(md.exit, 0) << md.err;
    EXPECT_TRUE(md.out.starts_with("| Offer | Offer Active | Mode |")) << md.out;
}

TEST_F(OfferCodesList, JsonIsTheServicesAnswerWithoutNextAndTextIsTheCards) {
    FakeService service;
    service.on("GET", offersPath).json(200, offers);
    // --json must print the service's answer.
    auto json = Run{"offer-codes", "list", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // Reformatting with json.tool (sorted keys, two-space indent) must give back the same bytes,
    // so the tool's own output is already in that form.
    auto tool = test::Run{"-m", "json.tool", "--sort-keys", "--indent", "2"}.program("python3").input(json.out).go();
    ASSERT_EQ(tool.exit, 0) << tool.err;
    EXPECT_EQ(tool.out, json.out) << "pretty-printed with sorted keys, one document";
    // Equal to the fixture, including o2's extra object, so no field is dropped or added.
    EXPECT_EQ(Json::parse(json.out), Json::parse(offers));

    // Without --output the listing prints text, and it carries the offer names.
    auto text = Run{"offer-codes", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(text.exit, 0) << text.err;
    EXPECT_NE(text.out.find("Summer"), std::string::npos) << text.out;

    FakeService empty;
    empty.on("GET", offersPath).json(200, R"({"offers":[]})");
    auto none = Run{"offer-codes", "pro.monthly", "--app", "1234567", "--output", "csv"}.service(empty).token("t").go();
    ASSERT_EQ(none.exit, 0) << none.err;
    // An empty offers array still prints the header, so exactly one row is read back.
    EXPECT_EQ(csvCells(none.out).size(), 1u) << none.out;
}

TEST_F(OfferCodesList, ABadOrMissingProductIdIsAUsageErrorBeforeAnyRequest) {
    FakeService service;
    // Each line must be a usage error (exit 2). The cases are: a missing product ID, a hyphen, a
    // path, a slash, a space, and --json together with --output csv. The create and deactivate
    // commands are checked as well.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"offer-codes"},
             {"offer-codes", "list"},
             {"offer-codes", "pro-monthly"},
             {"offer-codes", "list", "../x"},
             {"offer-codes", "create", "pro/x", "--name", "S", "--for", "new"},
             {"offer-codes", "deactivate", "pro monthly", "--offer", "S"},
             {"offer-codes", "list", "pro.monthly", "--json", "--output", "csv"},
         }) {
        std::vector<std::string> line = words;
        // --app is appended so that a missing app is never the reason for the failure.
        line.insert(line.end(), {"--app", "1234567"});
        auto run = Run(line).service(service).token("t").go();
        EXPECT_EQ(run.exit, 2) << ::testing::PrintToString(words) << run.err;
    }
    auto bad = Run{"offer-codes", "pro-monthly", "--app", "1"}.service(service).token("t").go();
    EXPECT_NE(bad.err.find("A product ID is letters, digits, periods and underscores, as "
                           "com.quillonworks.brackwater.pro."),
              std::string::npos)
        << bad.err;
    // The service has no routes, and it recorded no request across all of the runs above.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(OfferCodesList, TheFamilyHelpListsItsCommandsInOrder) {
    auto help = Run{"offer-codes", "--help"}.go();
    EXPECT_EQ(help.exit, 0) << help.err;
    // Finds a subcommand by its two-space indent in the help, so each command's position can be
    // compared.
    const auto at = [&](const char* word) { return help.out.find(word); };
    ASSERT_NE(at("  list"), std::string::npos) << help.out;
    EXPECT_LT(at("  list"), at("  create"));
    EXPECT_LT(at("  create"), at("  generate"));
    EXPECT_LT(at("  generate"), at("  download"));
    EXPECT_LT(at("  download"), at("  deactivate"));
    // The root help must name the family as well.
    auto root = Run{"--help"}.go();
    EXPECT_NE(root.out.find("offer-codes"), std::string::npos) << root.out;
}

} // namespace morvu::OfferCodesListTests
