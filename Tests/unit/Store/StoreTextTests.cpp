#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <chrono>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Store/StoreText.h"
#include "support/Decoding.h"

namespace StoreTextTests {

using morvu::StoreText::runnable;
using Lines = std::vector<std::string>;

TEST(StoreTextRunnable, KeepsACommandThatFitsOnOneLine) {
    EXPECT_EQ(runnable("morvu offer-codes generate pro.monthly --offer Spring --count 500", "Next: ", "        ", 80),
              (Lines{"Next: morvu offer-codes generate pro.monthly --offer Spring --count 500"}));
    EXPECT_EQ(runnable("morvu   products  view   pro", "", "", 80), (Lines{"morvu products view pro"}));
    EXPECT_EQ(runnable("", "Next: ", "  ", 80), (Lines{"Next: "}));
    EXPECT_EQ(runnable("    ", "> ", "  ", 80), (Lines{"> "}));
}

TEST(StoreTextRunnable, BreaksBeforeAnOptionGroupThatDoesNotFit) {
    auto lines = runnable("morvu prices set --product pro.monthly 4.99 --override 'us=keep' --override se=59 --starts 2026-03-01",
                          "  ", "      ", 50);
    EXPECT_EQ(lines, (Lines{
                         "  morvu prices set --product pro.monthly 4.99 \\",
                         "      --override 'us=keep' --override se=59 \\",
                         "      --starts 2026-03-01",
                     }));
}

TEST(StoreTextRunnable, ReservesRoomForALaterBackslashExceptOnTheLastGroup) {
    // "ab --cd" is 7 characters: the last group fits exactly, with no room reserved.
    EXPECT_EQ(runnable("ab --cd", "", "+", 7), (Lines{"ab --cd"}));
    EXPECT_EQ(runnable("ab --cd", "", "+", 6), (Lines{"ab \\", "+--cd"}));
    // A group that is not the last needs two more characters of room: at width 8, "ab --cd"
    // would fit but leave no room for its " \".
    EXPECT_EQ(runnable("ab --cd --e", "", "+", 9), (Lines{"ab --cd \\", "+--e"}));
    EXPECT_EQ(runnable("ab --cd --e", "", "+", 8), (Lines{"ab \\", "+--cd \\", "+--e"}));
}

TEST(StoreTextRunnable, KeepsQuotedAndEscapedSpacesInsideTheirWords) {
    EXPECT_EQ(runnable("morvu x --name 'Spring sale' --note a\\ b --z \"c d\"", "", "  ", 1),
              (Lines{"morvu x \\", "  --name 'Spring sale' \\", "  --note a\\ b \\", "  --z \"c d\""}));
    // A backslash inside single quotes escapes nothing, and an escaped quote opens no quoting.
    EXPECT_EQ(runnable("a 'b\\' --c it\\'s --d", "", "", 1), (Lines{"a 'b\\' \\", "--c it\\'s \\", "--d"}));
}

TEST(StoreTextRunnable, NeverCutsAGroupLongerThanTheWidth) {
    EXPECT_EQ(runnable("morvu products localize --description 'a very long text indeed'", "", "    ", 20),
              (Lines{"morvu products localize \\", "    --description 'a very long text indeed'"}));
}

TEST(StoreTextRunnable, CountsCharactersNotBytes) {
    // "köp --å" is 7 characters but 9 bytes.
    EXPECT_EQ(runnable("köp --å", "", "  ", 7), (Lines{"köp --å"}));
    EXPECT_EQ(runnable("köp --å", "", "  ", 6), (Lines{"köp \\", "  --å"}));
}


// --- products, offers and jobs ---

using morvu::TextStyle;
using morvu::test::read;

const TextStyle plainStyle{false};
const TextStyle styled{true};

std::string thisYear() {
    auto day = std::chrono::floor<std::chrono::days>(morvu::Clock::now());
    return std::to_string(static_cast<int>(std::chrono::year_month_day(day).year()));
}

morvu::ProductList sampleProducts() {
    return read<morvu::ProductList>(R"({
        "products": [
            {"productId": "coins.100", "kind": "consumable", "name": "100 Coins", "state": "approved"},
            {"productId": "pro.monthly", "kind": "autorenewable", "name": "Pro Monthly", "state": "waitingforreview",
             "groupId": "g1", "period": "onemonth"},
            {"productId": "pro.yearly", "kind": "autorenewable", "state": "missingmetadata", "groupId": "g1",
             "period": "oneyear"},
            {"productId": "noads", "kind": "nonconsumable", "name": "Remove Ads"}
        ],
        "groups": [{"groupId": "g1", "name": "Pro"}, {"groupId": "g1", "name": "Second"}]
    })");
}

TEST(StoreTextProducts, PutsSubscriptionsFirstInOneSharedTable) {
    EXPECT_EQ(morvu::StoreText::products(sampleProducts(), plainStyle),
              (Lines{
                  "Pro subscriptions",
                  "  \u25CF Pro Monthly  pro.monthly  1 month         waiting for review",
                  "  \u25CB \u2013            pro.yearly   1 year          missing metadata",
                  "",
                  "In-app purchases",
                  "  \u25CF 100 Coins    coins.100    consumable      approved",
                  "  \u25CB Remove Ads   noads        non-consumable",
              }));
}

TEST(StoreTextProducts, StylesDotsTitlesAndIdentifiers) {
    auto lines = morvu::StoreText::products(sampleProducts(), styled);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "\x1b[1mPro subscriptions\x1b[22m");
    EXPECT_TRUE(lines[1].starts_with("  \x1b[33m\u25CF\x1b[39m ")) << lines[1];
    EXPECT_NE(lines[1].find("\x1b[2mpro.monthly\x1b[22m"), std::string::npos);
    EXPECT_NE(lines[2].find("\x1b[2m\u25CB\x1b[22m \x1b[2m\u2013\x1b[22m"), std::string::npos);
    EXPECT_NE(lines[5].find("\x1b[32m\u25CF\x1b[39m 100 Coins"), std::string::npos);
    // Columns line up by visible width, whatever the escape sequences add.
    EXPECT_EQ(TextStyle::plain(lines[1]), "  \u25CF Pro Monthly  pro.monthly  1 month         waiting for review");
    EXPECT_EQ(TextStyle::plain(lines[6]), "  \u25CB Remove Ads   noads        non-consumable");
}

TEST(StoreTextProducts, NamesSectionsAndDropsTrailingEmptyCells) {
    auto list = read<morvu::ProductList>(R"({
        "products": [
            {"productId": "a", "kind": "autorenewable", "name": "A"},
            {"productId": "b", "kind": "autorenewable", "name": "B", "state": "approved"},
            {"productId": "c", "kind": "autorenewable", "name": "C", "groupId": "g9", "period": "weird"}
        ],
        "groups": [{"groupId": "g1", "name": "Pro"}]
    })");
    EXPECT_EQ(morvu::StoreText::products(list, plainStyle),
              (Lines{
                  "Subscriptions",
                  "  \u25CB A  a",
                  "  \u25CF B  b         approved",
                  "",
                  "g9 subscriptions",
                  "  \u25CB C  c  weird",
              }));
    list.products = {};
    EXPECT_EQ(morvu::StoreText::products(list, plainStyle), (Lines{"No in-app purchases or subscriptions yet."}));
}

TEST(StoreTextProducts, DotsByState) {
    struct Case {
        std::optional<std::string> state;
        std::string dot;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, "\x1b[2m\u25CB\x1b[22m"},
             {"approved", "\x1b[32m\u25CF\x1b[39m"},
             {"waitingforreview", "\x1b[33m\u25CF\x1b[39m"},
             {"inreview", "\x1b[33m\u25CF\x1b[39m"},
             {"pendingbinaryapproval", "\x1b[33m\u25CF\x1b[39m"},
             {"rejected", "\x1b[31m\u25CF\x1b[39m"},
             {"developeractionneeded", "\x1b[31m\u25CF\x1b[39m"},
             {"Approved", "\x1b[2m\u25CB\x1b[22m"},
             {"readytosubmit", "\x1b[2m\u25CB\x1b[22m"},
         })
        EXPECT_EQ(morvu::StoreText::dot(c.state, styled), c.dot) << c.state.value_or("(none)");
    EXPECT_EQ(morvu::StoreText::dot(std::string("approved"), plainStyle), "\u25CF");
}

TEST(StoreTextProducts, WithoutEmptyEndDropsOnlyTrailingEmptyEntries) {
    using morvu::StoreText::withoutEmptyEnd;
    EXPECT_EQ(withoutEmptyEnd({"a", "", "b", "", ""}), (Lines{"a", "", "b"}));
    EXPECT_EQ(withoutEmptyEnd({"a", " "}), (Lines{"a", " "}));
    EXPECT_EQ(withoutEmptyEnd({"", ""}), Lines{});
    EXPECT_EQ(withoutEmptyEnd({}), Lines{});
}

morvu::OfferList springOffer() {
    return read<morvu::OfferList>(R"({"offers": [{
        "offerId": "o1", "name": "Spring", "active": true, "mode": "freetrial", "duration": "oneweek",
        "eligibilities": ["expired", "new"],
        "codes": [
            {"id": "b1", "code": "LAUNCH50", "count": 12, "expires": ")" + thisYear() + R"(-06-30", "active": true,
             "sandbox": true, "created": "2026-01-01"},
            {"id": "b2", "count": 500, "active": false}
        ]}]})");
}

TEST(StoreTextOffers, RendersACardPerOffer) {
    EXPECT_EQ(morvu::StoreText::offers(springOffer(), "pro.monthly", plainStyle),
              (Lines{
                  "Spring                                                     o1",
                  "",
                  "  A 1-week free trial for new and expired subscribers",
                  "  \u25CF LAUNCH50        12 redemptions  until Jun 30  sandbox  b1",
                  "  \u25CF one-time codes  500 codes       no end        off      b2",
              }));
    auto lines = morvu::StoreText::offers(springOffer(), "pro.monthly", styled);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "\x1b[1mSpring\x1b[22m" + std::string(53, ' ') + "\x1b[2mo1\x1b[22m");
    EXPECT_TRUE(lines[3].starts_with("  \x1b[32m\u25CF\x1b[39m \x1b[1mLAUNCH50\x1b[22m")) << lines[3];
    EXPECT_NE(lines[3].find("\x1b[2mb1\x1b[22m"), std::string::npos);
    EXPECT_TRUE(lines[4].starts_with("  \x1b[31m\u25CF\x1b[39m ")) << lines[4];
}

TEST(StoreTextOffers, EmptyListsBareOffersAndCounts) {
    EXPECT_EQ(morvu::StoreText::offers({}, "pro.monthly", plainStyle),
              (Lines{"No offer codes yet.", "morvu offer-codes create pro.monthly makes one."}));
    EXPECT_EQ(morvu::StoreText::offers({}, "pro.monthly", styled)[1],
              "\x1b[2mmorvu offer-codes create pro.monthly makes one.\x1b[22m");

    auto bare = read<morvu::OfferList>(R"({"offers": [{"offerId": "o9", "active": false, "eligibilities": [], "codes": []}]})");
    EXPECT_EQ(morvu::StoreText::offers(bare, "p", plainStyle), (Lines{"o9", "", "  Turned off"}));

    auto counts = read<morvu::OfferList>(R"({"offers": [{"offerId": "o2", "name": "One", "active": true, "eligibilities": [], "codes": [
        {"id": "c1", "code": "ONE", "count": 1, "active": true},
        {"id": "c2", "count": 1, "active": true},
        {"id": "c3", "active": true, "sandbox": true}]}]})");
    EXPECT_EQ(morvu::StoreText::offers(counts, "p", plainStyle),
              (Lines{
                  "One" + std::string(48, ' ') + "o2", // flush with the widest body line
                  "",
                  "  \u25CF ONE             1 redemption  no end           c1",
                  "  \u25CF one-time codes  1 code        no end           c2",
                  "  \u25CF one-time codes                no end  sandbox  c3",
              }));
}

morvu::StoreJob sampleJob(std::string_view state, std::string_view extra = "") {
    return read<morvu::StoreJob>(R"({"id": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "state": ")" + std::string(state) +
                                 R"(", "done": 175, "total": 175, "canUndo": true)" + std::string(extra) + "}");
}

TEST(StoreTextJobs, DoneJobThatCanBeUndone) {
    const auto now = morvu::Clock::now();
    EXPECT_EQ(morvu::StoreText::job(sampleJob("done"), "prices", plainStyle, now),
              (Lines{
                  "The subscription's price change   1b4e28ba-2fa1-11d2-883f-0016d3cca427",
                  "",
                  "Progress  \u25CF done, all 175 countries",
                  "Undo      until it starts",
                  "",
                  "Undo: morvu prices undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427",
              }));
    auto lines = morvu::StoreText::job(sampleJob("done"), "availability", styled, now);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "\x1b[1mThe subscription's price change\x1b[22m   "
                        "\x1b[2m1b4e28ba-2fa1-11d2-883f-0016d3cca427\x1b[22m");
    EXPECT_NE(lines[2].find("\x1b[32m\u25CF\x1b[39m done"), std::string::npos);
    EXPECT_EQ(lines[5], "\x1b[2mUndo: morvu availability undo 1b4e28ba-2fa1-11d2-883f-0016d3cca427\x1b[22m");
}

TEST(StoreTextJobs, OnlyADoneJobOffersItsUndo) {
    const auto now = morvu::Clock::now();
    struct Case {
        std::string state;
        std::string marker;
    };
    for (const auto& c : std::vector<Case>{{"failed", "\x1b[31m\u25CF\x1b[39m"},
                                           {"running", "\x1b[33m\u25CF\x1b[39m"},
                                           {"undoing", "\x1b[33m\u25CF\x1b[39m"},
                                           {"undone", "\x1b[2m\u25CB\x1b[22m"}}) {
        auto lines = morvu::StoreText::job(sampleJob(c.state), "prices", styled, now);
        ASSERT_EQ(lines.size(), 3u) << c.state;
        EXPECT_NE(lines[2].find(c.marker + " "), std::string::npos) << c.state;
        for (const auto& line : lines) EXPECT_EQ(line.find("Undo"), std::string::npos) << c.state;
    }
}

TEST(StoreTextJobs, SubjectsByKind) {
    struct Case {
        std::string extra;
        std::string subject;
    };
    for (const auto& c : std::vector<Case>{
             {"", "The subscription's price change"},
             {R"(, "details": {"productName": "Pro Monthly", "product": "pro.monthly"})", "Pro Monthly's price change"},
             {R"(, "details": {"product": "pro.monthly"}, "kind": "subscription.intro")",
              "pro.monthly's introductory offer"},
             {R"(, "kind": "subscription.introdelete")", "The subscription's introductory offers taken off"},
             {R"(, "kind": "app.availability", "details": {"app": "Weather"})", "Weather's availability"},
             {R"(, "kind": "app.availability")", "The app's availability"},
             {R"(, "kind": "something.new")", "The subscription's price change"},
         })
        EXPECT_EQ(morvu::StoreText::subject(sampleJob("done", c.extra)), c.subject) << c.extra;
}

TEST(StoreTextHint, DimsEachLineAfterItsIndent) {
    using morvu::StoreText::hint;
    EXPECT_EQ(hint("Next", "morvu offer-codes generate pro.monthly --offer o1", plainStyle),
              "Next: morvu offer-codes generate pro.monthly --offer o1");
    EXPECT_EQ(hint("Next", "morvu offer-codes generate pro.monthly --offer o1", styled),
              "\x1b[2mNext: morvu offer-codes generate pro.monthly --offer o1\x1b[22m");
    std::string longer =
        "morvu offer-codes create pro.monthly --name 'Spring sale for everyone' --mode freetrial --duration oneweek";
    EXPECT_EQ(hint("Next", longer, styled),
              "\x1b[2mNext: morvu offer-codes create pro.monthly --name 'Spring sale for everyone' \\\x1b[22m\n"
              "        \x1b[2m--mode freetrial --duration oneweek\x1b[22m");
    EXPECT_EQ(morvu::StoreText::dim("   ", styled), "   ");
}

} // namespace StoreTextTests
