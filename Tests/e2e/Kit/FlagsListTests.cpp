// morvu kit flags list: every flag as rows, JSON with next steps, or text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/FakeService.h"
#include "support/Pasted.h"
#include "support/Run.h"

// Named for the file: the end-to-end tests are compiled in batches.
namespace FlagsListTests {
namespace {

using morvu::Json;
using morvu::test::FakeService;

using FlagsList = morvu::test::ToolTest;

constexpr const char* flagsPath = "/v1/apps/123456/flags";

const char* const flags = R"({"flags":[
  {"key":"beta","type":"bool","serve":{"value":true},"owner":"ada"},
  {"key":"it's","type":"bool","off":true,"serve":{"value":false}},
  {"key":"=color","type":"string","serve":{"value":"blue","percent":10,"otherwise":"green"},"default":"green"}]})";

using morvu::test::pasted;

} // namespace

TEST_F(FlagsList, JsonGivesEachFlagItsNextSteps) {
    FakeService service;
    service.on("GET", flagsPath).json(200, flags);
    auto result = Run{"kit", "flags", "--app", "123456", "--json"}.service(service).token("t").go();
    ASSERT_EQ(result.exit, 0) << result.err;
    auto answer = Json::parse(result.out);
    EXPECT_FALSE(answer.contains("next"));
    EXPECT_EQ(answer["flags"][0]["owner"], "ada") << "the answer's own members stay";
    EXPECT_EQ(answer["flags"][0]["next"],
              (Json{{"off", "morvu kit flags off beta --app 123456"},
                    {"delete", "morvu kit flags delete beta --app 123456"},
                    {"rollout", "morvu kit flags rollout beta --steps 5,25,50,100 --every 1 --app 123456"}}));
    EXPECT_EQ(answer["flags"][1]["next"],
              (Json{{"on", "morvu kit flags on 'it'\\''s' --app 123456"},
                    {"delete", "morvu kit flags delete 'it'\\''s' --app 123456"},
                    {"rollout", "morvu kit flags rollout 'it'\\''s' --steps 5,25,50,100 --every 1 --app 123456"}}));
    EXPECT_EQ(answer["flags"][2]["next"],
              (Json{{"off", "morvu kit flags off '=color' --app 123456"},
                    {"delete", "morvu kit flags delete '=color' --app 123456"}}))
        << "no rollout for a flag that isn't on-off";
}

// Keys with control characters, or that the parser would take for options, are still the keys the
// next commands act on when pasted into a shell as printed.
TEST_F(FlagsList, NextCommandsRunAsPrintedReachTheSameFlag) {
    FakeService service;
    service.on("GET", flagsPath).json(200, R"({"flags":[
      {"key":"a\nb","type":"bool","serve":{"value":true}},
      {"key":"--help","type":"bool","serve":{"value":true}},
      {"key":"-x","type":"string","off":true,"serve":{"value":"red"}},
      {"key":"N\u0000ul","type":"bool","serve":{"value":true}}]})");
    auto listing = Run{"kit", "flags", "--app", "123456", "--json"}.service(service).token("t").go();
    ASSERT_EQ(listing.exit, 0) << listing.err;
    const auto answer = Json::parse(listing.out);
    EXPECT_EQ(answer["flags"][0]["next"]["delete"], "morvu kit flags delete $'a\\nb' --app 123456");
    EXPECT_EQ(answer["flags"][1]["next"]["rollout"],
              "morvu kit flags rollout --steps 5,25,50,100 --every 1 --app 123456 -- --help");
    // A flag goes by its key alone, and no shell word holds a NUL (the shell would end the word
    // there, reaching the flag "N"): such a flag gets no commands.
    EXPECT_EQ(answer["flags"][3]["key"], std::string("N\0ul", 4));
    EXPECT_FALSE(answer["flags"][3].contains("next")) << answer["flags"][3].dump();

    struct Case {
        std::size_t flag;
        const char* action;
        std::string method, path;
    };
    for (const auto& c : std::vector<Case>{
             {0, "delete", "DELETE", "a%0Ab"},
             {0, "off", "POST", "a%0Ab/off"},
             {1, "delete", "DELETE", "--help"},
             {1, "rollout", "PUT", "--help/appstore"},
             {2, "on", "POST", "-x/on"},
         }) {
        const auto line = answer["flags"][c.flag]["next"][c.action].get<std::string>();
        EXPECT_FALSE(morvu::Unicode::hasControls(line)) << line;
        auto words = pasted(line);
        ASSERT_FALSE(words.empty()) << line;
        FakeService flag;
        flag.on(c.method, std::string(flagsPath) + "/" + c.path).json(200, R"({"result":{"ok":true}})");
        auto result = Run(words).service(flag).token("t").go();
        EXPECT_EQ(result.exit, 0) << line << "\n" << result.err;
        EXPECT_EQ(flag.requests(c.method, std::string(flagsPath) + "/" + c.path).size(), 1u) << line;
        EXPECT_EQ(flag.requests().size(), 1u) << line;
    }
}

TEST_F(FlagsList, RowsAndText) {
    FakeService service;
    service.on("GET", flagsPath).json(200, flags);
    auto csv = Run{"kit", "flags", "list", "--app", "123456", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    EXPECT_EQ(csv.out, "Key,Type,Off,App Store,Percent,Otherwise,TestFlight,Default\n"
                       "beta,bool,no,on,,,,\n"
                       "it's,bool,yes,off,,,,\n"
                       "'=color,string,no,\"\"\"blue\"\"\",10,\"\"\"green\"\"\",,\"\"\"green\"\"\"\n");
    auto text = Run{"kit", "flags", "--app", "123456"}.service(service).token("t").go();
    EXPECT_EQ(text.exit, 0) << text.err;
    EXPECT_EQ(text.out, "  Flag    Type    App Store                     TestFlight\n"
                        "\u25CF beta    bool    on                            as the App Store\n"
                        "\u25CF it's    bool    off for everyone              off\n"
                        "\u25CF =color  string  \"blue\" for 10%, else \"green\"  as the App Store\n");
}

TEST_F(FlagsList, NoFlagsYet) {
    FakeService service;
    service.on("GET", flagsPath).json(200, R"({"flags":[]})");
    auto json = Run{"kit", "flags", "--app", "123456", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.out, "{\n  \"flags\": []\n}\n");
    auto csv = Run{"kit", "flags", "--app", "123456", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.out, "Key,Type,Off,App Store,Percent,Otherwise,TestFlight,Default\n");
}

TEST_F(FlagsList, JsonAndAnotherOutputAreRefused) {
    FakeService service;
    auto result = Run{"kit", "flags", "--app", "123456", "--json", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 2);
    EXPECT_NE(result.err.find("--json is --output json: one or the other."), std::string::npos) << result.err;
    EXPECT_TRUE(service.requests().empty());
}

} // namespace FlagsListTests
