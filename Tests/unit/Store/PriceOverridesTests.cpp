/*
 * Checks how one override entry such as se=59 is read into a PriceOverride, how refused entries
 * are worded, and how lists of overrides are encoded, merged, said back and checked beside a
 * discount. Reading goes through read, which throws a StoreRefusal carrying the rule, or through
 * parse, which gives nothing for the same entries. The read helper turns both outcomes into one
 * comparable string. Encoding goes through JsonText::body, so the expected JSON pins both the key
 * order and the number text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Store/PriceOverrides.h"
#include "MorvuCLI/Store/Regions.h"

namespace morvu::PriceOverridesTests {

namespace {

// The override as its JSON object, or the rule of its refusal.
std::string read(std::string_view entry) {
    // An accepted entry is shown as its encoded JSON, so each case also checks which keys get set.
    try {
        return JsonText::body(PriceOverride::read(entry).encode());
    } catch (const StoreRefusal& refusal) {
        return "refused: " + refusal.rule;
    }
}

PriceOverride override(std::string_view entry) { return PriceOverride::read(entry); }

// These three refusal texts recur across many of the cases below.
const std::string generic = "refused: a price (59), steps (+2 or -2), a percentage (-10% or +10%) or keep";
const std::string steps = "refused: steps are between -50 and +50";
const std::string shape = "refused: a country and its price: se=59, se=+2 (steps), se=-10% or se=keep";

} // namespace

TEST(PriceOverride, ReadsEachKindOfValue) {
    struct Case {
        const char* entry;
        std::string out;
    };
    // Expected: a whole number with a sign is steps and one without is a price, while a percentage
    // keeps its fraction. keep matches in any case and is trimmed. EUR is lowered to eur while SWE
    // keeps its capitals.
    for (const auto& c : std::vector<Case>{
             {"se=59", R"({"country":"se","price":59})"},
             {"SWE = 59.5", R"({"country":"SWE","price":59.5})"},
             {"se=4.90", R"({"country":"se","price":4.9})"},
             {"se=+2", R"({"country":"se","steps":2})"},
             {"se=-50", R"({"country":"se","steps":-50})"},
             {"se=+10", R"({"country":"se","steps":10})"}, // signed whole numbers are steps...
             {"se=10", R"({"country":"se","price":10})"},  // ...unsigned ones prices
             {"se=-10%", R"({"country":"se","percent":-10})"},
             {"se=+300%", R"({"country":"se","percent":300})"},
             {"se=-12.5%", R"({"country":"se","percent":-12.5})"},
             {"se=-90%", R"({"country":"se","percent":-90})"},
             {"se=KEEP", R"({"country":"se","keep":true})"},
             {"se= keep\t", R"({"country":"se","keep":true})"},
             {"eur=4.99", R"({"country":"eur","price":4.99})"},
             {"EUR=4.99", R"({"country":"eur","price":4.99})"},
             {"europe=-10%", R"({"country":"europe","percent":-10})"},
             {"latinamerica=+3", R"({"country":"latinamerica","steps":3})"},
             {"eu=keep", R"({"country":"eu","keep":true})"},
             {"==se=59", R"({"country":"se","price":59})"}, // leading equals signs are skipped
         }) {
        EXPECT_EQ(read(c.entry), c.out) << c.entry;
    }
}

TEST(PriceOverride, RefusesWhatItMustNotTake) {
    struct Case {
        const char* entry;
        std::string out;
    };
    // Range checks run on the number as read. -9223372036854775808 and +9223372036854775807 still
    // fit in 64 bits and get the steps range rule, while a value past 64 bits is not read as steps
    // at all. Zero is refused for steps, percentages and prices alike, and regions that pay in
    // several currencies refuse an exact price.
    for (const auto& c : std::vector<Case>{
             {"se=+51", steps},
             {"se=-51", steps},
             {"se=-9223372036854775808", steps},
             {"se=+9223372036854775807", steps},
             {"se=+99999999999999999999", generic}, // beyond 64 bits it isn't steps, nor a price
             {"se=+0", "refused: 0 steps changes nothing"},
             {"se=-0", "refused: 0 steps changes nothing"},
             {"se=10%", "refused: a percentage has its sign: -10% or +10%"},
             {"se=-0%", "refused: 0% changes nothing"},
             {"se=+0.0%", "refused: 0% changes nothing"},
             {"se=-91%", "refused: a percentage is between -90% and +300%"},
             {"se=+300.01%", "refused: a percentage is between -90% and +300%"},
             {"europe=4.99", "refused: the countries in europe pay in more than one currency: give them a percentage, "
                             "steps or keep, or give eur an exact price in euros"},
             {"eu=5", "refused: the countries in eu pay in more than one currency: give them a percentage, steps or "
                      "keep, or give eur an exact price in euros"},
             {"se=0", "refused: a price is more than 0"},
             {"se=0.00", "refused: a price is more than 0"},
             {"europe=0", "refused: a price is more than 0"},
             {"se=1,99", generic},
             {"se=-2.5", generic},
             {"se=4.999", generic},
             {"se=1e3", generic},
             {"se=+", generic},
             {"se==59", generic}, // the value is =59
             {"se=100000000000000000000000000000000000000", generic},
             {"sweden=59", "refused: sweden isn't " + std::string(StoreCountry::named)},
             {" xx1 =59", "refused:  xx1  isn't " + std::string(StoreCountry::named)}, // quoted as typed
             {"se", shape},
             {"se=", shape},
             {"=59", shape},
             {"=", shape},
             {"", shape},
         }) {
        EXPECT_EQ(read(c.entry), c.out) << c.entry;
        // parse must give nothing for every entry that read refuses, so the two stay in step.
        EXPECT_FALSE(PriceOverride::parse(c.entry)) << c.entry;
    }
}

TEST(PriceOverride, ReadsARegionAndValueTypedApart) {
    // With the region and value typed apart, the region is still lowered, and parse gives nothing
    // where read would refuse.
    EXPECT_EQ(PriceOverride::read("SE", "-2").steps, -2);
    EXPECT_EQ(PriceOverride::read("SE", "-2").country, "se");
    EXPECT_EQ(PriceOverride::parse("se", "0"), std::nullopt);
    EXPECT_EQ(PriceOverride::parse("se", "59"), override("se=59"));
}

TEST(PriceOverride, KeepsARegionNamedAlone) {
    // kept builds the same override as region=keep, trimming the name first. An unknown name or
    // empty text gives nothing.
    EXPECT_EQ(PriceOverride::kept(" SE"), override("se=keep"));
    EXPECT_EQ(PriceOverride::kept("Europe"), override("europe=keep"));
    EXPECT_EQ(PriceOverride::kept("swe"), override("SWE=keep"));
    EXPECT_FALSE(PriceOverride::kept("sweden"));
    EXPECT_FALSE(PriceOverride::kept(""));
}

TEST(PriceOverride, RefusalsBecomeTheCommandsSentence) {
    try {
        PriceOverride::read("se=0");
        FAIL() << "se=0 was taken";
    } catch (const StoreRefusal& refusal) {
        // sentence puts the option and the typed entry before the rule and ends it with a full
        // stop. Without an entry, only the option leads.
        EXPECT_EQ(refusal.sentence("--override", "se=0"), "--override se=0: a price is more than 0.");
    }
    auto beside = StoreDiscount::refusal({override("se=+10%")});
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->sentence("--override"),
              "--override: SE's percentage beside a discount is off its own price: give it a minus, as se=-40%.");
}

TEST(PriceOverride, EncodesAListWithOnlyWhatIsSet) {
    Body list = Body::array();
    for (const char* entry : {"se=59", "SWE=-2", "eu=-10%"}) list.push_back(PriceOverride::read(entry).encode());
    EXPECT_EQ(JsonText::body(list),
              R"([{"country":"se","price":59},{"country":"SWE","steps":-2},{"country":"eu","percent":-10}])");

    PriceOverride landed = override("se=-12.5%");
    landed.round = "at-most";
    landed.nice = Decimal::parse("2.5");
    landed.ending = "99";
    EXPECT_EQ(JsonText::body(landed.encode()),
              R"({"country":"se","percent":-12.5,"round":"at-most","nice":2.5,"ending":"99"})");
    // Cents survive exactly, where a binary double would not print them back as typed.
    EXPECT_EQ(JsonText::body(override("se=0.29").encode()), R"({"country":"se","price":0.29})");
    EXPECT_EQ(JsonText::body(override("se=123456789012.99").encode()), R"({"country":"se","price":123456789012.99})");
    // These are nineteen significant digits, more than a double keeps, so the matching text shows
    // the price is written from its decimal digits.
    EXPECT_EQ(JsonText::body(override("se=12345678901234567.89").encode()), R"({"country":"se","price":12345678901234567.89})")
        << "digits a double can't hold go out as the number typed";
}

TEST(PriceOverride, LaterListWinsPerRegion) {
    // A later entry replaces an earlier one for the same region. NO, which nothing replaced, comes
    // first, and SE's replacement comes after it.
    auto merged = PriceOverride::merged({override("se=59"), override("no=keep")}, {override("SE=-10%")});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0], override("no=keep"));
    EXPECT_EQ(merged[1], override("se=-10%"));
    // Regions compare in any letter case; duplicates inside one list stay.
    auto territories = PriceOverride::merged({override("SWE=59"), override("dk=1"), override("dk=2")},
                                             {override("swe=keep"), override("jp=+1"), override("jp=+2")});
    // SWE=59 is replaced by swe=keep, matched across letter case, while both dk entries and both
    // jp entries stay, since each pair sits within one list.
    std::vector<PriceOverride> expected{override("dk=1"), override("dk=2"), override("SWE=keep"), override("jp=+1"),
                                        override("jp=+2")};
    EXPECT_EQ(territories, expected);
    EXPECT_EQ(PriceOverride::merged({}, {}).size(), 0u);
}

TEST(PriceOverride, SaysOverridesAsTyped) {
    // Regions are shown in capitals and values as typed, except that 4.90 is shortened to 4.9.
    EXPECT_EQ(PriceOverride::said({override("se=59"), override("NOR=-2"), override("eu=-10%"), override("dk=keep"),
                                   override("jp=+3"), override("fi=+12.5%"), override("gb=4.90")}),
              "SE 59, NOR -2, EU -10%, DK keep, JP +3, FI +12.5%, GB 4.9");
    std::vector<PriceOverride> ten;
    for (const char* code : {"se", "no", "dk", "fi", "de", "fr", "it", "es", "pt", "nl"})
        ten.push_back(override(std::string(code) + "=+1"));
    // At most eight entries are named. Ten give eight and "2 more", nine give eight and "1 more",
    // and eight are listed whole.
    EXPECT_EQ(PriceOverride::said(ten), "SE +1, NO +1, DK +1, FI +1, DE +1, FR +1, IT +1, ES +1 and 2 more");
    ten.pop_back();
    EXPECT_EQ(PriceOverride::said(ten), "SE +1, NO +1, DK +1, FI +1, DE +1, FR +1, IT +1, ES +1 and 1 more");
    ten.pop_back();
    EXPECT_EQ(PriceOverride::said(ten), "SE +1, NO +1, DK +1, FI +1, DE +1, FR +1, IT +1, ES +1");
    EXPECT_EQ(PriceOverride::said({}), "");
    EXPECT_EQ(PriceOverride{}.typed(), "");
}

TEST(StoreDiscount, ChecksOverridesBesideADiscount) {
    // With both a steps override and a positive-percentage override beside a discount, the
    // expected rule names NO's steps and not SE, which comes first.
    auto refusal = StoreDiscount::refusal({override("se=+10%"), override("no=+2")});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->rule, "NO's steps count from Apple's match of a price, which a discount doesn't give: give it "
                             "a percentage off its own price (se=-40%) or a price");
    // A negative percentage, a price and keep pass, and the positive percentage is refused. The
    // example se=-40% stays the same whatever region the rule names.
    refusal = StoreDiscount::refusal({override("se=-40%"), override("dk=+10%"), override("fi=keep")});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->rule, "DK's percentage beside a discount is off its own price: give it a minus, as se=-40%");
    EXPECT_FALSE(StoreDiscount::refusal({override("se=-40%"), override("no=59"), override("dk=keep")}));
    // An empty list gives no refusal.
    EXPECT_FALSE(StoreDiscount::refusal({}));
}

} // namespace morvu::PriceOverridesTests
