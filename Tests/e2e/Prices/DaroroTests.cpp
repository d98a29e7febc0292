/*
 * End-to-end tests of prices daroro, which fetches a pricing suggestion with one GET on the app's
 * daroro path and shows it as a text page, CSV rows or JSON. The tests check how options become
 * the query string and which lines the page prints. They also check how --check turns distances
 * from targets into an exit status, and that bad input stops with exit 2 before any request.
 * Service strings that carry control characters must reach the terminal stripped, and the hidden
 * aliases must send the same request as the visible command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "support/FakeService.h"
#include "support/Run.h"

namespace morvu::PricesDaroroTests {

using test::FakeService;
using PricesDaroro = test::ToolTest;

constexpr const char* path = "/v1/apps/1234567/daroro";

// Three storefronts, one per case. de is lowered to a target with change -0.2 and a confidence. us
// stays at its match, with no target or change. br is raised, with no match and a "why". There is
// also one zone entry and one newproduct card naming pro_yearly beside pro.
const std::string worked = R"({"product":"pro","products":[{"productId":"pro","name":"Pro"}],
    "settings":{"index":"worldbank","strength":0.8,"tolerance":0.15,"zones":true},
    "base":{"storefront":"us","currency":"USD","amount":9.99},
    "zones":[{"zone":"C","rate":0.8}],
    "storefronts":[
      {"storefront":"de","currency":"EUR","price":9.99,"match":9.99,"target":7.99,"multiplier":0.8,"zone":"C","change":-0.2,"confidence":4},
      {"storefront":"us","currency":"USD","price":9.99,"match":9.99,"multiplier":1.0,"zone":"B"},
      {"storefront":"br","currency":"BRL","price":20,"target":29.9,"multiplier":0.65,"zone":"D","change":0.495,"why":"raised"}],
    "cards":[{"kind":"newproduct","productId":"pro_yearly","sibling":"pro"}]})";

TEST_F(PricesDaroro, ShowsTheSuggestionAndAsksWhatWasTyped) {
    FakeService service;
    service.on("GET", path).json(200, worked);
    // Every option is given in a loose spelling so the test can show how each one is normalised.
    auto result = Run{"prices", "daroro", "pro", "--app", "1234567", "--index", "World Bank", "--strength", "80%",
                      "--countries", "my, in,EU", "--round", "Closest", "--nice", "--only", "LOWER", "--exact"}
                      .service(service)
                      .token("t")
                      .go();
    EXPECT_EQ(result.exit, 0) << result.err;
    const auto sent = service.requests("GET", path);
    ASSERT_EQ(sent.size(), 1u);
    // The query is built in a fixed order, not in the order typed. "World Bank" becomes worldbank
    // and 80% becomes 0.8. LOWER and Closest are lowercased, and --nice becomes nice=0.05.
    // Countries lose their spaces and are lowercased, and the commas are percent-encoded as %2C.
    EXPECT_EQ(sent[0].rawQuery,
              "product=pro&index=worldbank&strength=0.8&exact=true&only=lower&round=closest&nice=0.05&"
              "countries=my%2Cin%2Ceu");
    EXPECT_TRUE(result.out.starts_with("Pro")) << result.out;
    // Settings come from the answer: 0.8 shows as 80%, 0.15 as ±15%, and zones true as "in zones".
    // "lowering only" must come from --only, because the answer's settings have no such field.
    // Counts come from change: de -0.2 is lower, br +0.495 is higher, and us has no change, so it
    // keeps its price. Zone C's multiplier 0.8 reads as -20% and D's 0.65 as -35%. br's 0.495
    // rounds to +50%. The Next line repeats the normalised options with --write, wrapped with a
    // backslash.
    for (const char* part :
         {"Index     World Bank\n", "Settings  strength 80%, tolerance \u00B115%, in zones, lowering only\n",
          "Base      $9.99 in the US\n", "Suggests  1 storefront lower, 1 higher, 1 keeps its price\n",
          "! pro_yearly is at Apple's match everywhere, while pro has Daroro's prices:\n  morvu prices parity pro_yearly\n",
          "C \u00B7 80% of Apple's match, -20% \u00B7 1 storefront\n",
          "D \u00B7 65% of Apple's match, -35% \u00B7 1 storefront\n  BR  Brazil   R$20 \u2192 R$29.90  +50%\n",
          "Next: morvu prices parity pro --index worldbank --strength 80% --exact \\\n        --only lower "
          "--countries my,in,eu --round closest --nice --write\n"})
        EXPECT_NE(result.out.find(part), std::string::npos) << part << "\nin:\n" << result.out;
    // A successful page writes nothing to standard error.
    EXPECT_EQ(result.err, "");
}

TEST_F(PricesDaroro, RefusesBadLinesBeforeSendingAnything) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The last case has both a bad product ID and a bad strength, and the strength message is the
    // one expected. The --floor case likewise reports the bad index.
    const Case cases[] = {
        {{"pro-monthly"}, "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro."},
        {{std::string(101, 'a')}, "A product ID is letters, digits, periods and underscores"},
        {{"pro", "--strength", "151"}, "--strength is a percentage from 0% to 150%."},
        {{"pro", "--floor", "9.5", "--index", "mars"}, "--index is morvu, peers, creatorstudio, duolingo, strava, "
                                                        "todoist, spotify, netflix or worldbank."},
        {{"pro", "--countries", "my,xx1"}, "regions are separated by commas"},
        {{"pro", "--nice-ending", "00"}, "--nice-ending goes with --nice."},
        {{"pro", "--only", "both", "--round", "up"}, "--only is lower or raise."},
        {{"pro", "--json", "--output", "csv"}, "--json is --output json: one or the other."},
        {{"bad-id", "--strength", "151"}, "--strength is a percentage from 0% to 150%."},
    };
    FakeService service;
    service.on("GET", path).json(200, worked);
    for (const auto& c : cases) {
        // --app is placed before the product ID, so options may come ahead of the positional
        // argument.
        std::vector<std::string> args{"prices", "daroro", "--app", "1234567"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto result = Run(args).service(service).token("t").go();
        EXPECT_EQ(result.exit, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // The service has a route, yet after every refused line it saw no request.
    EXPECT_TRUE(service.requests().empty());
    // A product ID of 100 letters, digits, periods and underscores is fine.
    const std::string longest = std::string(97, 'a') + "._9";
    auto fine = Run{"prices", "daroro", longest, "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(fine.exit, 0) << fine.err;
}

TEST_F(PricesDaroro, CheckPrintsThenFailsWhileAPriceIsOffItsTarget) {
    FakeService service;
    service.on("GET", path).json(200, worked);
    // With --check, any storefront further than the tolerance from its target makes the exit 1.
    auto off = Run{"prices", "daroro", "pro", "--app", "1234567", "--check"}.service(service).token("t").go();
    EXPECT_EQ(off.exit, 1);
    // Two across would pass 80 columns: one a line.
    EXPECT_EQ(off.out, "2 storefronts are more than \u00B115% off their targets\n"
                       "  DE  Germany  \u20AC9.99 \u2192 \u20AC7.99   25% over\n"
                       "  BR  Brazil   R$20 \u2192 R$29.90  33% under\n");
    EXPECT_NE(off.err.find("2 storefronts are more than \u00B115% off their targets: DE and BR. morvu prices set "
                           "--product pro --parity sets them."),
              std::string::npos)
        << off.err;

    // The JSON and CSV forms keep the failing exit status. The JSON's apply command carries --app.
    auto json = Run{"prices", "daroro", "pro", "--app", "1234567", "--check", "--json"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 1);
    const Json printed = Json::parse(json.out);
    EXPECT_EQ(printed["product"], "pro");
    EXPECT_EQ(printed["next"]["apply"], "morvu prices set --product pro --parity --app 1234567");

    auto csv = Run{"prices", "daroro", "pro", "--app", "1234567", "--check", "--output", "csv"}.service(service).token("t").go();
    EXPECT_EQ(csv.exit, 1);
    EXPECT_TRUE(csv.out.starts_with("Storefront,Currency,Price,Apple's Match,Multiplier,Zone,Target,Change,Confidence,Why\n"))
        << csv.out;

    FakeService within;
    // The settings are empty, yet the message says ±15%, so that tolerance applies when the answer
    // gives none. de: (4.2 − 4) / 4.2 ≈ 0.048, which is within. fr equals its target.
    within.on("GET", path).json(200, R"({"settings":{},"storefronts":[{"storefront":"de","price":4,"target":4.2},)"
                                     R"({"storefront":"fr","price":4,"target":4}]})");
    auto fine = Run{"prices", "daroro", "pro", "--app", "1234567", "--check"}.service(within).token("t").go();
    EXPECT_EQ(fine.exit, 0) << fine.err;
    EXPECT_EQ(fine.out, "\u2713 All 2 storefronts are within \u00B115% of their targets.\n");
}

TEST_F(PricesDaroro, CheckWithoutASuggestionPrintsNothingAndSaysWhy) {
    struct Case {
        const char* answer;
        int exit;
        const char* message;
    };
    // None of these answers has storefronts: one lacks a base price, one says the connection was
    // unavailable, and one says there is no subscription. Only the unavailable answer exits 9; the
    // other two exit 1.
    const Case cases[] = {
        {R"({"product":"pro","products":[{"productId":"pro","name":"Pro"}]})", 1,
         "Once it has a US price in App Store Connect, run it again."},
        {R"({"connect":"unavailable","settings":{}})", 9, "App Store Connect didn't answer"},
        {R"({"connect":"nosubscription"})", 1, "The app has no subscription on sale for Daroro to price."},
    };
    for (const auto& c : cases) {
        // A fresh service per case, answered the same way for the check, the page and the JSON
        // runs.
        FakeService service;
        service.on("GET", path).json(200, c.answer);
        auto check = Run{"prices", "daroro", "pro", "--app", "1234567", "--check"}.service(service).token("t").go();
        EXPECT_EQ(check.exit, c.exit) << c.answer;
        EXPECT_EQ(check.out, "");
        EXPECT_NE(check.err.find(c.message), std::string::npos) << check.err;

        // Without --check the page explains it, and the JSON answer has no next commands.
        auto page = Run{"prices", "daroro", "pro", "--app", "1234567"}.service(service).token("t").go();
        EXPECT_EQ(page.exit, 0) << page.err;
        EXPECT_NE(page.out.find(c.message), std::string::npos) << page.out;
        auto json = Run{"prices", "daroro", "pro", "--app", "1234567", "--json"}.service(service).token("t").go();
        EXPECT_EQ(json.exit, 0);
        // An answer without a suggestion offers no next commands.
        EXPECT_FALSE(Json::parse(json.out).contains("next")) << json.out;
    }
}

TEST_F(PricesDaroro, RowsAndJsonForPrograms) {
    FakeService service;
    service.on("GET", path).json(200, worked);
    // Under a German locale the CSV still uses a point for decimals and a comma between cells.
    auto csv = Run{"prices", "daroro", "pro", "--app", "1234567", "--output", "csv"}
                   .service(service)
                   .token("t")
                   .env("LC_ALL", "de_DE.UTF-8")
                   .go();
    EXPECT_EQ(csv.exit, 0) << csv.err;
    // Storefront codes are uppercased. Multiplier and change are printed to four decimals, while
    // price and target are printed as sent (20, 29.9). Absent fields are left as empty cells.
    EXPECT_EQ(csv.out, "Storefront,Currency,Price,Apple's Match,Multiplier,Zone,Target,Change,Confidence,Why\n"
                       "DE,EUR,9.99,9.99,0.8000,C,7.99,-0.2000,4,\n"
                       "US,USD,9.99,9.99,1.0000,B,,,,\n"
                       "BR,BRL,20,,0.6500,D,29.9,0.4950,,raised\n");

    // A --strength of 80 without a percent sign is echoed as 80% in both next commands, and each
    // next command ends with the app ID.
    auto json = Run{"prices", "daroro", "pro", "--app", "1234567", "--json", "--strength", "80"}.service(service).token("t").go();
    EXPECT_EQ(json.exit, 0) << json.err;
    const Json printed = Json::parse(json.out);
    EXPECT_EQ(printed["cards"][0]["kind"], "newproduct");
    EXPECT_EQ(printed["next"]["write"], "morvu prices parity pro --strength 80% --write --app 1234567");
    EXPECT_EQ(printed["next"]["apply"], "morvu prices set --product pro --parity --strength 80% --app 1234567");
}

TEST_F(PricesDaroro, TheSuggestedParityCommandRunsAsWritten) {
    FakeService service;
    service.on("GET", path).json(200, worked);
    // The card's command, as printed, under its hidden alias; and the old word ppp.
    for (std::vector<std::string> args : {std::vector<std::string>{"prices", "parity", "pro_yearly", "--app", "1234567"},
                                          std::vector<std::string>{"prices", "ppp", "pro_yearly", "--app", "1234567"}}) {
        auto result = Run(args).service(service).token("t").go();
        EXPECT_EQ(result.exit, 0) << result.err;
    }
    EXPECT_EQ(service.requests("GET", path).size(), 2u);
    EXPECT_EQ(service.requests("GET", path)[0].rawQuery, "product=pro_yearly");
    auto help = Run{"prices", "--help"}.go();
    EXPECT_NE(help.out.find("daroro"), std::string::npos) << help.out;
    // The word parity appears nowhere in the prices help, while daroro does.
    EXPECT_EQ(help.out.find("parity"), std::string::npos) << help.out;
}

TEST_F(PricesDaroro, ServiceTextsReachTheTerminalWithoutControlCharacters) {
    FakeService service;
    // Names, codes, currencies and card fields carry escape, bell and C1 control characters.
    service.on("GET", path).json(
        200, R"({"products":[{"productId":"pro","name":"Pro\u001b]0;owned\u0007"}],"settings":{},
                 "base":{"storefront":"u\u001b[2Js","currency":"US\u009bD","amount":1},
                 "storefronts":[{"storefront":"d\u001b[31me","zone":"C\u001b[5m","multiplier":0.8,"currency":"EU\u0007R"}],
                 "cards":[{"kind":"newproduct","productId":"x\u001b[2J"},{"kind":"drift","storefront":"ar","since":"\u001b[2J","then":1,"now":1}]})");
    auto result = Run{"prices", "daroro", "pro", "--app", "1234567"}.service(service).token("t").go();
    EXPECT_EQ(result.exit, 0) << result.err;
    // Only newlines are allowed as control characters in the output.
    EXPECT_FALSE(Unicode::hasControls(result.out, "\n")) << result.out;
    // The control characters are removed and the printable rest of the name is kept.
    EXPECT_TRUE(result.out.starts_with("Pro]0;owned")) << result.out;
    // The card's command names the product as the service sent it, quoted for the shell.
    EXPECT_NE(result.out.find(": morvu prices parity $'x\\033[2J'\n"), std::string::npos) << result.out;
}

} // namespace morvu::PricesDaroroTests
