/*
 * Runs the products view command end to end against a FakeService that answers the product's GET
 * with a page built from ready, then checks both the page printed for people and the JSON printed
 * with --json. Each test edits that page by changing its missing list, adding a group or swapping
 * the product ID, and reads the next commands the tool suggests. One test pastes a printed command
 * back into the tool and checks the request it sends. Bad product IDs must stop the run with exit
 * 2 before any request goes out. Setting a route again with service.on changes the answer for
 * later runs in the same test, and the reruns rely on that.
 */
#include <gtest/gtest.h>

#include <string>

#include "MorvuCLI/Core/Json.h"
#include "support/FakeService.h"
#include "support/Pasted.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace ProductViewTests {

using morvu::Json;
using morvu::test::FakeService;
using ProductView = morvu::test::ToolTest;

// The tool reads this path for product pro.monthly of app 1234567, so every Run here passes those
// same two values.
constexpr const char* productPath = "/v1/apps/1234567/products/pro.monthly";

// A product page whose missing list is empty, which the tool treats as ready to submit. Tests
// parse it and add needs, a group or another ID.
const std::string ready = R"({"product":{"productId":"pro.monthly","kind":"autorenewable","name":"Pro","state":"readytosubmit"},
  "localizations":[{"locale":"en-US","name":"Pro","description":"All of it"}],"images":[],"missing":[]})";

TEST_F(ProductView, JsonAddsSubmitWhenNothingIsMissingAndEachNeedOtherwise) {
    FakeService service;
    service.on("GET", productPath).json(200, ready);
    auto result = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto answer = Json::parse(result.out);
    // With nothing missing, next holds only the submit command, and the JSON form adds --app.
    EXPECT_EQ(answer["next"], (Json{{"submit", "morvu products submit pro.monthly --app 1234567"}}));
    // The localizations reach the JSON unchanged from the service's answer.
    EXPECT_EQ(answer["localizations"], Json::parse(ready)["localizations"]);

    auto lacking = Json::parse(ready);
    // Each missing key maps to its own next entry, named in camel case, so reviewscreenshot
    // becomes reviewScreenshot. With any need present, submit is dropped.
    lacking["missing"] = Json::array({"reviewscreenshot", "price"});
    service.on("GET", productPath).json(200, lacking.dump());
    auto needs = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    auto next = Json::parse(needs.out)["next"];
    EXPECT_FALSE(next.contains("submit"));
    EXPECT_EQ(next["reviewScreenshot"], "morvu products review-screenshot pro.monthly <file> --app 1234567");
    EXPECT_EQ(next["price"], "morvu prices set --product pro.monthly <price> --app 1234567");
    // A size of 2 shows that no other entry sneaks in beside the two needs.
    EXPECT_EQ(next.size(), 2u);
}

TEST_F(ProductView, ThePageIsTheRenderersLinesAlone) {
    FakeService service;
    service.on("GET", productPath).json(200, ready);
    auto result = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    // The page opens with the renderer's first line, not a blank line.
    EXPECT_FALSE(result.out.starts_with("\n"));
    // For people, the Next line leaves out --app, unlike the JSON submit command above.
    EXPECT_NE(result.out.find("\u2713 Ready for App Review.\nNext: morvu products submit pro.monthly\n"), std::string::npos)
        << result.out;
}

TEST_F(ProductView, AnUnknownProductIsNotFoundAndABadIdIsNeverSent) {
    FakeService service;
    service.on("GET", productPath).json(404, R"({"error":"not_found"})");
    auto missing = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    // A 404 maps to exit 7, with nothing on standard output.
    EXPECT_EQ(missing.exit, 7);
    EXPECT_EQ(missing.out, "");

    // All three commands check the ID's shape first. pro-monthly holds a hyphen, which is not a
    // letter, digit, period or underscore.
    for (const char* command : {"view", "submit", "delete"}) {
        FakeService quiet;
        // No token is set and quiet has no routes, so any request would show up in
        // quiet.requests().
        auto bad = Run{"products", command, "pro-monthly", "--app", "1234567"}.service(quiet).go();
        EXPECT_EQ(bad.exit, 2) << command;
        EXPECT_NE(bad.err.find("A product ID is letters, digits, periods and underscores, as "
                               "com.quillonworks.brackwater.pro."),
                  std::string::npos)
            << bad.err;
        EXPECT_TRUE(quiet.requests().empty()) << "refused before the token is even asked for";
    }
}

// The page's command for the group's language names the group by its own name, quoted for the
// shell, and pasted as printed (its blank filled in) it sends that same name.
TEST_F(ProductView, TheGroupsCommandPastedNamesTheSameGroup) {
    auto lacking = Json::parse(ready);
    // The name carries ESC [2J, so the page must print it as a $'...' word with ESC written as
    // \033 for the shell to rebuild the same bytes.
    lacking["group"] = Json{{"groupId", "g1"}, {"name", "Koala\x1b[2JClub"}};
    lacking["missing"] = Json::array({"grouplocalization"});
    FakeService service;
    service.on("GET", productPath).json(200, lacking.dump());
    auto page = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(page.exit, 0) << page.err;
    EXPECT_NE(page.out.find("morvu products localize --group $'Koala\\033[2JClub'"), std::string::npos) << page.out;

    // The command as printed, over as many lines as it takes, "<name>" filled in.
    const auto from = page.out.find("morvu products localize");
    ASSERT_NE(from, std::string::npos) << page.out;
    auto to = page.out.find('\n', from);
    while (to != std::string::npos && page.out.compare(to - 2, 2, " \\") == 0) to = page.out.find('\n', to + 1);
    std::string command = page.out.substr(from, to - from);
    // 6 is the length of "<name>". Premium fills the blank that the printed command leaves.
    command.replace(command.find("<name>"), 6, "Premium");

    // pasted turns the printed line into argument words, so the quoted group name must come back
    // as its raw bytes.
    auto words = morvu::test::pasted(command);
    words.insert(words.end(), {"--app", "1234567"});
    const std::string groupPath = "/v1/apps/1234567/groups/localizations/en-US";
    service.on("PUT", groupPath).json(200, R"({"waits":false})");
    auto sent = Run(words).service(service).token("t").go();
    EXPECT_EQ(sent.exit, 0) << command << "\n" << sent.err;
    ASSERT_EQ(service.requests("PUT", groupPath).size(), 1u) << command;
    // The group field arrives with ESC intact, byte for byte as the page was given it.
    EXPECT_EQ(service.requests("PUT", groupPath).at(0).json()["group"], "Koala\x1b[2JClub");
}

// A group is named by its name alone: a name holding a NUL, which no shell word can hold (the
// shell ends the word there, naming another group), gets no command, for people or in JSON; the
// product's own commands stay.
TEST_F(ProductView, AGroupWhoseNameHoldsANulGetsNoCommand) {
    auto lacking = Json::parse(ready);
    // The explicit length of 10 keeps the NUL, which a plain literal would end the string at.
    lacking["group"] = Json{{"groupId", "g1"}, {"name", std::string("Koala\0Club", 10)}};
    lacking["missing"] = Json::array({"grouplocalization", "price"});
    FakeService service;
    service.on("GET", productPath).json(200, lacking.dump());

    auto page = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(page.exit, 0) << page.err;
    // No --group appears anywhere on the page, yet the price command that names the product
    // remains.
    EXPECT_EQ(page.out.find("--group"), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("morvu prices set --product pro.monthly <price>"), std::string::npos) << page.out;

    auto json = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    EXPECT_EQ(Json::parse(json.out)["next"],
              (Json{{"price", "morvu prices set --product pro.monthly <price> --app 1234567"}}));
}

// The page of a product whose ID holds a NUL, which no shell word holds: no command names the
// product, for people or in JSON; the group's own command stays.
TEST_F(ProductView, AProductIdHoldingANulIsInNoCommand) {
    auto page = Json::parse(ready);
    // The explicit length of 5 keeps the NUL inside the product ID.
    page["product"]["productId"] = std::string("pro\0x", 5);
    page["group"] = Json{{"groupId", "g1"}, {"name", "Koala Club"}};
    // Of these five needs, only grouplocalization still gets a command, because each of the others
    // names the product.
    page["missing"] = Json::array({"localization", "grouplocalization", "reviewscreenshot", "price", "availability"});
    FakeService service;
    service.on("GET", productPath).json(200, page.dump());

    auto people = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(people.exit, 0) << people.err;
    EXPECT_NE(people.out.find("morvu products localize --group 'Koala Club'"), std::string::npos) << people.out;
    // The checks cover the product's own localize, review-screenshot and price commands, and any
    // $'...' word that would carry the NUL.
    for (const char* named : {"products localize pro", "review-screenshot", "--product", "$'"})
        EXPECT_EQ(people.out.find(named), std::string::npos) << named << "\n" << people.out;

    auto json = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(json.exit, 0) << json.err;
    // The JSON next keeps only localizeGroup, which has the en-US language, a <name> blank and
    // --app.
    EXPECT_EQ(Json::parse(json.out)["next"],
              (Json{{"localizeGroup",
                     "morvu products localize --group 'Koala Club' --language en-US --display-name <name> --app 1234567"}}));

    // nothing missing: ready for App Review, but no submit command to paste
    page["missing"] = Json::array();
    // With nothing missing the page still reports ready, but the submit command would name the
    // product, so it prints no Next line and the JSON has no next key.
    service.on("GET", productPath).json(200, page.dump());
    auto ready = Run{"products", "view", "pro.monthly", "--app", "1234567"}.service(service).token("t").go();
    ASSERT_EQ(ready.exit, 0) << ready.err;
    EXPECT_NE(ready.out.find("Ready for App Review."), std::string::npos) << ready.out;
    EXPECT_EQ(ready.out.find("Next:"), std::string::npos) << ready.out;
    auto readyJson = Run{"products", "view", "pro.monthly", "--app", "1234567", "--json"}.service(service).token("t").go();
    ASSERT_EQ(readyJson.exit, 0) << readyJson.err;
    EXPECT_FALSE(Json::parse(readyJson.out).contains("next")) << readyJson.out;
}

} // namespace ProductViewTests
