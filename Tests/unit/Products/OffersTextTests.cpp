/*
 * Checks how store offers turn into text: the words for modes and eligibilities, the one-sentence
 * terms of an offer, and the card of lines Format::offers renders for each offer and its codes.
 * Offers come from JSON through read, so each case must also pass the decoder. Lists are rendered
 * with a plain and a styled TextStyle, and styled lines go through terminal so their marks can be
 * compared as escape sequences.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Products/OfferText.h"
#include "MorvuCLI/Store/PeriodText.h"
#include "support/Decoding.h"

namespace OffersTextTests {

namespace Format = morvu::Format;
using morvu::StoreOffer;
using morvu::TextStyle;
using morvu::test::read;
using Lines = std::vector<std::string>;

namespace {

// false renders unmarked text, true renders text carrying style marks.
const TextStyle plain{false};
const TextStyle styled{true};

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// The year of today by Clock::now, so the code's expiry always falls in the running year and the
// card's "until Jun 30", shown with no year, holds whenever the tests run.
std::string thisYear() {
    auto day = std::chrono::floor<std::chrono::days>(morvu::Clock::now());
    return std::to_string(static_cast<int>(std::chrono::year_month_day(day).year()));
}

// Code b1 is named, active and sandbox with 12 redemptions; b2 has no code word, 500 codes and is
// off, so one card shows both dot colours and the fallback words.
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

} // namespace

TEST(OffersTextWords, ModesAndEligibilities) {
    EXPECT_EQ(Format::offerMode("freetrial"), "free trial");
    EXPECT_EQ(Format::offerMode("payasyougo"), "pay as you go");
    EXPECT_EQ(Format::offerMode("payupfront"), "pay up front");
    // Mode words match with case, so FreeTrial comes back unchanged, just as unknown eligibilities
    // like vip do.
    EXPECT_EQ(Format::offerMode("FreeTrial"), "FreeTrial");
    EXPECT_EQ(Format::eligibility("nonspender"), "non-spenders");
    EXPECT_EQ(Format::eligibility("activespender"), "active spenders");
    EXPECT_EQ(Format::eligibility("churnedspender"), "churned spenders");
    EXPECT_EQ(Format::eligibility("new"), "new");
    EXPECT_EQ(Format::eligibility("vip"), "vip");
    // Known eligibilities come first in a fixed order (new, existing, expired, nonspender,
    // churnedspender), then unknown ones in the order given, so zeta stays before alpha.
    EXPECT_EQ(Format::eligibilitiesInOrder({"churnedspender", "vip", "new", "existing"}),
              (Lines{"new", "existing", "churnedspender", "vip"}));
    EXPECT_EQ(Format::eligibilitiesInOrder({"zeta", "expired", "alpha", "nonspender", "new"}),
              (Lines{"new", "expired", "nonspender", "zeta", "alpha"}));
}

// --- offer terms and cards ---

TEST(StoreTextTerms, OneSentencePerOffer) {
    struct Case {
        std::string json;
        std::optional<std::string> sentence;
    };
    // Eligibilities are sorted, then joined with commas and a final "and", so expired, new reads
    // "new and expired"; three of them also bring a comma before "for". An unknown mode is
    // capitalised, no mode starts the sentence with "For", and an active offer with nothing else
    // gets no sentence.
    for (const auto& c : std::vector<Case>{
             {R"("active": true, "mode": "freetrial", "duration": "oneweek", "eligibilities": ["new", "existing", "expired"])",
              "A 1-week free trial, for new, existing and expired subscribers"},
             {R"("active": true, "mode": "freetrial", "duration": "oneweek", "eligibilities": ["expired", "new"])",
              "A 1-week free trial for new and expired subscribers"},
             {R"("active": true, "mode": "freetrial", "duration": "threedays")", "A 3-day free trial"},
             {R"("active": true, "mode": "freetrial", "duration": "fortnight")", "A fortnight free trial"},
             {R"("active": true, "mode": "freetrial")", "A free trial"},
             {R"("active": true, "mode": "payasyougo", "duration": "onemonth", "periods": 3)",
              "Pay as you go for 3 months, billed monthly"},
             {R"("active": true, "mode": "payupfront", "duration": "sixmonths")", "Pay up front for 6 months"},
             {R"("active": true, "mode": "somethingnew", "eligibilities": ["new"])", "Somethingnew for new subscribers"},
             {R"("active": true, "eligibilities": ["nonspender", "churnedspender"])", "For non-spenders and churned spenders"},
             {R"("active": true, "eligibilities": ["activespender"], "noAutoRenew": true)",
              "For active spenders, not renewing after it"},
             {R"("active": true)", std::nullopt},
             {R"("active": false, "noAutoRenew": true)", "Not renewing after it, turned off"},
             {R"("active": false)", "Turned off"},
             {R"("active": false, "mode": "freetrial")", "A free trial, turned off"},
         }) {
        // The decoder refuses an offer without an eligibilities list, so cases that leave it out
        // get an empty one.
        const std::string lists = c.json.find("eligibilities") == std::string::npos ? R"("eligibilities": [], )" : "";
        auto offer = read<StoreOffer>(R"({"offerId": "o1", "codes": [], )" + lists + c.json + "}");
        EXPECT_EQ(Format::offerTerms(offer), c.sentence) << c.json;
    }
}

// Code rows are padded column by column to the widest entry plus two spaces, so the header is 61
// columns: Spring, 53 spaces and o1, flush with the widest row when the dot counts as one column.
TEST(StoreTextOffers, RendersACardPerOffer) {
    EXPECT_EQ(Format::offers(springOffer(), "pro.monthly", plain),
              (Lines{
                  "Spring                                                     o1",
                  "",
                  "  A 1-week free trial for new and expired subscribers",
                  "  \u25CF LAUNCH50        12 redemptions  until Jun 30  sandbox  b1",
                  "  \u25CF one-time codes  500 codes       no end        off      b2",
              }));
    auto lines = terminal(Format::offers(springOffer(), "pro.monthly", styled));
    ASSERT_EQ(lines.size(), 5u);
    // Marks add no columns, so the styled header keeps the plain 53 spaces, with the name bold and
    // the ID dim.
    EXPECT_EQ(lines[0], "\x1b[1mSpring\x1b[22m" + std::string(53, ' ') + "\x1b[2mo1\x1b[22m");
    // An active code's dot is green and an inactive one's red.
    EXPECT_TRUE(lines[3].starts_with("  \x1b[32m\u25CF\x1b[39m \x1b[1mLAUNCH50\x1b[22m")) << lines[3];
    EXPECT_NE(lines[3].find("\x1b[2mb1\x1b[22m"), std::string::npos);
    EXPECT_TRUE(lines[4].starts_with("  \x1b[31m\u25CF\x1b[39m ")) << lines[4];
}

TEST(StoreTextOffers, EmptyListsBareOffersAndCounts) {
    // With no offers the output is a hint naming the product passed in.
    EXPECT_EQ(Format::offers({}, "pro.monthly", plain),
              (Lines{"No offer codes yet.", "morvu offer-codes create pro.monthly makes one."}));
    EXPECT_EQ(terminal(Format::offers({}, "pro.monthly", styled))[1],
              "\x1b[2mmorvu offer-codes create pro.monthly makes one.\x1b[22m");

    auto bare = read<morvu::OfferList>(R"({"offers": [{"offerId": "o9", "active": false, "eligibilities": [], "codes": []}]})");
    // An offer without a name shows its ID once as the header, and an off offer with nothing else
    // reads just Turned off.
    EXPECT_EQ(Format::offers(bare, "p", plain), (Lines{"o9", "", "  Turned off"}));

    // A count of 1 reads in the singular, and a code without a count leaves that column blank but
    // padded, which makes this card 53 columns wide.
    auto counts = read<morvu::OfferList>(R"({"offers": [{"offerId": "o2", "name": "One", "active": true, "eligibilities": [], "codes": [
        {"id": "c1", "code": "ONE", "count": 1, "active": true},
        {"id": "c2", "count": 1, "active": true},
        {"id": "c3", "active": true, "sandbox": true}]}]})");
    EXPECT_EQ(Format::offers(counts, "p", plain),
              (Lines{
                  "One" + std::string(48, ' ') + "o2", // flush with the widest body line
                  "",
                  "  \u25CF ONE             1 redemption  no end           c1",
                  "  \u25CF one-time codes  1 code        no end           c2",
                  "  \u25CF one-time codes                no end  sandbox  c3",
              }));
}

} // namespace OffersTextTests
