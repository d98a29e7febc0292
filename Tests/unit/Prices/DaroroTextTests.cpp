/*
 * Checks the page DaroroText::lines draws for a Daroro answer, from connection problems through
 * worked answers with and without storefronts. It also checks the pieces the page is built from:
 * head lines, wrapped marked messages, price-set commands, and lines for storefronts returning to
 * Apple's match. Pages are joined with newlines so each case compares as one string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Format/Words.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::DaroroTextTests {

using Lines = std::vector<std::string>;
const TextStyle plain{false};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

DaroroAnswer answer(std::string_view body) { return Client::decode<DaroroAnswer>(body); }
std::string joined(const Lines& lines) { return Format::joined(lines, "\n"); }

// Each connect reason has its own message, and "nokey" still shows the base line first. The first
// line puts the product's name on the left and its id on the right, 77 columns in all: 11 + 63 + 3
// here. A base with no currency prints its amount bare, as "10 in GB".
TEST(DaroroPage, ConnectAndUnworkedStates) {
    struct Case {
        const char* body;
        std::string page;
    };
    const Case cases[] = {
        {R"({"connect":"nokey","base":{"storefront":"us","currency":"USD","amount":9.99},"settings":{}})",
         "pro\n\nBase  $9.99 in the US\n\n! No App Store Connect key of yours covers the app. Daroro needs Apple's "
         "match\n  of the price, which only a key with App Manager or Admin reads: add one in the\n  morvu app "
         "(Settings \u2192 App Store Connect)."},
        {R"({"connect":"nosubscription"})", "pro\n\n! The app has no subscription on sale for Daroro to price."},
        {R"({"connect":"unavailable"})",
         "pro\n\n! App Store Connect didn't answer, and Daroro needs Apple's match of the price.\n  Try again in a "
         "moment."},
        {R"({"products":[{"productId":"pro","name":"Pro Monthly"}],"base":{"storefront":"GB","amount":10}})",
         "Pro Monthly" + std::string(63, ' ') + "pro\n\nBase  10 in GB\n\n! Daroro works from Apple's match of the US price, and morvu has "
         "none for Pro\n  Monthly yet. Once it has a US price in App Store Connect, run it again."},
    };
    for (const auto& c : cases) EXPECT_EQ(joined(DaroroText::lines(answer(c.body), "pro", {}, true, plain)), c.page);

    // The "nosubscription" reason in other capitals is any other reason.
    EXPECT_NE(joined(DaroroText::lines(answer(R"({"connect":"NOSUBSCRIPTION"})"), "pro", {}, true, plain))
                  .find("Your App Store Connect key can't read prices."),
              std::string::npos);
}

// With countries asked, the message names them as given, joined by commas. A missing index reads
// as the morvu Global Price Index, with its description wrapped under a ten-column label.
TEST(DaroroPage, WorkedWithoutStorefronts) {
    const auto a = answer(R"({"settings":{"zones":true}})");
    DaroroAsk asked;
    asked.countries = std::vector<std::string>{"de", "at"};
    EXPECT_EQ(joined(DaroroText::lines(a, "pro", asked, true, plain)),
              "pro\n\nIndex     morvu Global Price Index: what each country really pays for\n"
              "          subscriptions, from its top-grossing apps and the biggest services\nSettings  in zones\n\n"
              "! None of the storefronts --countries de,at names has a price of pro.");
    EXPECT_EQ(DaroroText::lines(a, "pro", {}, true, plain).back(), "! pro has no price in any storefront yet.");
}

// de, with multiplier 0.8, is lower; ar has a change but no multiplier and goes to Apple's match;
// us keeps its price. Strength 0.6, floor 0.5 and cap 1.25 print as 60%, 50% and 125%. The trial
// card yields no line. de's confidence of 4 draws four filled bars, and ar's set command carries
// the base 9.99.
TEST(DaroroPage, AWorkedSuggestion) {
    const auto a = answer(R"({"product":"pro","products":[{"productId":"pro","name":"Pro"}],
        "settings":{"index":"worldbank","strength":0.6,"floor":0.5,"cap":1.25,"tolerance":0.15,"zones":true},
        "base":{"storefront":"us","currency":"USD","amount":9.99},
        "zones":[{"zone":"C","rate":0.8}],
        "storefronts":[
          {"storefront":"de","currency":"EUR","price":9.99,"target":7.99,"multiplier":0.8,"zone":"C","change":-0.2,"confidence":4},
          {"storefront":"us","currency":"USD","price":9.99,"multiplier":1.0,"zone":"B"},
          {"storefront":"ar","currency":"USD","price":9.99,"change":-0.3}],
        "cards":[{"kind":"trial"},{"kind":"newproduct","productId":"pro_yearly"}]})");
    DaroroAsk asked{.index = DaroroIndex::worldbank};
    const std::string expected =
        "Pro" + std::string(71, ' ') + "pro\n"
        "\n"
        "Index     World Bank\n"
        "Settings  strength 60%, floor 50%, cap 125%, tolerance \u00B115%, in zones\n"
        "Base      $9.99 in the US\n"
        "Suggests  1 storefront lower, 1 to Apple's match once a price is set, 1 keeps\n"
        "          its price\n"
        "\n"
        "! pro_yearly is at Apple's match everywhere: morvu prices parity pro_yearly\n"
        "\n"
        "C \u00B7 80% of Apple's match, -20% \u00B7 1 storefront\n"
        "  DE  Germany    \u20AC9.99 \u2192 \u20AC7.99    \u25AE\u25AE\u25AE\u25AE\u25AF\n"
        "\n"
        "1 storefront, each its own share of Apple's match\n"
        "  AR  Argentina  $9.99 \u2192 \u2013  -30%\n"
        "\n"
        "\u25AE\u25AE\u25AE\u25AE\u25AE how sure the index is there, from how closely its sources agree;\n"
        "\u25AE means too little data there, so it's estimated from World Bank prices.\n"
        "\n"
        "\u00B7 AR goes back to Apple's match only once a price is set:\n"
        "  morvu prices set --product pro 9.99 --parity --index worldbank\n"
        "\n"
        "Next: morvu prices parity pro --index worldbank --write";
    EXPECT_EQ(joined(DaroroText::lines(a, "pro", asked, true, plain)), expected);
    // With the hint off (the answer is being written), no Next line.
    EXPECT_EQ(DaroroText::lines(a, "pro", asked, false, plain).back(),
              "  morvu prices set --product pro 9.99 --parity --index worldbank");
}

// settingsLine reads "exact" without zones, adding "raising only" when its second argument is
// "raise" and "lowering only" for anything else. Zones with no second argument give "in zones"
// alone. indexLine falls back to the morvu Global Price Index for an unknown name. It is empty
// when the answer has a connect reason or no settings.
TEST(DaroroPage, HeadLines) {
    EXPECT_EQ(DaroroText::settingsLine(Client::decode<DaroroSettings>(R"({"zones":true})"), std::nullopt), "in zones");
    EXPECT_EQ(DaroroText::settingsLine(Client::decode<DaroroSettings>(R"({"zones":null})"), "raise"),
              "exact, raising only");
    EXPECT_EQ(DaroroText::settingsLine(Client::decode<DaroroSettings>(R"({})"), "anything"), "exact, lowering only");
    EXPECT_EQ(DaroroText::indexLine(answer(R"({"settings":{"index":"World-Bank"}})")), "World Bank");
    EXPECT_EQ(DaroroText::indexLine(answer(R"({"settings":{"index":"mars"}})"))->substr(0, 24),
              "morvu Global Price Index");
    EXPECT_FALSE(DaroroText::indexLine(answer(R"({"connect":"nokey","settings":{}})")));
    EXPECT_FALSE(DaroroText::indexLine(answer(R"({})")));
}

// A leading mark makes later lines start two spaces in. A word longer than 80 stays whole on one
// line, a bare mark gives no lines, and styled output colours only the mark.
TEST(DaroroPage, MarkedMessagesWrapAt80) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    const auto lines = DaroroText::marked("! " + words, plain);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("! word"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
        if (i > 0) {
            EXPECT_TRUE(lines[i].starts_with("  word")) << lines[i];
        }
    }
    const auto bare = DaroroText::marked(words, plain);
    EXPECT_EQ(bare[0].size(), 79u) << "16 words of five: no indent, width 80";
    EXPECT_EQ(DaroroText::marked(std::string(100, 'x'), plain), Lines{std::string(100, 'x')});
    EXPECT_TRUE(DaroroText::marked("! ", plain).empty());
    EXPECT_EQ(terminal(DaroroText::marked("\u2717 failed", TextStyle{true})), Lines{"\x1b[31m\u2717\x1b[39m failed"});
}

// priceSet writes the base amount without trailing zeros (9.90 as 9.9), or "<price>" when there is
// no base. Its last argument false drops --parity and the index flag. toMatchLines names up to six
// codes, and five plus "and 2 more" for seven. It breaks a long command with " \" and a six-space
// indent, dimming each part.
TEST(DaroroPage, PriceSetAndToMatch) {
    const DaroroAsk asked{.index = DaroroIndex::worldbank};
    EXPECT_EQ(DaroroText::priceSet(answer("{}"), "pro", asked, true),
              "morvu prices set --product pro <price> --parity --index worldbank");
    EXPECT_EQ(DaroroText::priceSet(answer(R"({"base":{"storefront":"us","amount":9.90}})"), "pro", {}, true),
              "morvu prices set --product pro 9.9 --parity");
    EXPECT_EQ(DaroroText::priceSet(answer(R"({"base":{"storefront":"us","amount":9.90}})"), "pro", asked, false),
              "morvu prices set --product pro 9.9");

    EXPECT_TRUE(DaroroText::toMatchLines({}, "morvu x", plain).empty());
    EXPECT_EQ(DaroroText::toMatchLines({"de"}, "morvu x", plain),
              (Lines{"\u00B7 DE goes back to Apple's match only once a price is set:", "  morvu x"}));
    EXPECT_EQ(DaroroText::toMatchLines({"a1", "a2", "a3", "a4", "a5", "a6"}, "morvu x", plain)[0],
              "\u00B7 A1, A2, A3, A4, A5 and A6 go back to Apple's match only once a price is set:");
    EXPECT_EQ(DaroroText::toMatchLines({"a1", "a2", "a3", "a4", "a5", "a6", "a7"}, "morvu x", plain),
              (Lines{"\u00B7 A1, A2, A3, A4, A5 and 2 more go back to Apple's match only once a price is",
                     "  set:", "  morvu x"}));
    const auto long_ = terminal(DaroroText::toMatchLines(
        {"de"}, "morvu prices set --product com.quillonworks.brackwater.pro.yearly 9.99 --parity --index worldbank "
                "--strength 80% --countries my,in",
        TextStyle{true}));
    EXPECT_EQ(long_[1], "  \x1b[2mmorvu prices set --product com.quillonworks.brackwater.pro.yearly 9.99 \\\x1b[22m");
    EXPECT_EQ(long_[2], "      \x1b[2m--parity --index worldbank --strength 80% --countries my,in\x1b[22m");
}

} // namespace morvu::DaroroTextTests
