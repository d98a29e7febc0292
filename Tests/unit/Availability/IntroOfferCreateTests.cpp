#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Availability/IntroOfferCreate.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/PriceOverrides.h"

namespace morvu::IntroOfferCreateTests {

namespace {

// Mid-morning UTC: the day not begun anywhere yet (UTC+14) is the day after tomorrow.
const auto now = IsoDate::parse("2026-03-10T10:00:00Z").value();

IntroOfferTyped paid(std::string price) {
    IntroOfferTyped typed;
    typed.productId = "pro.monthly";
    typed.mode = "payasyougo";
    typed.price = std::move(price);
    return typed;
}

IntroOfferTyped trial() {
    IntroOfferTyped typed;
    typed.productId = "pro.monthly";
    typed.mode = "freetrial";
    typed.duration = "1w";
    return typed;
}

} // namespace

struct Refused {
    const char* why;
    IntroOfferTyped typed;
    std::optional<std::string> text;
};

TEST(IntroOfferCreate, RefusesInTheOrderOfItsChecksWithTheirOwnWords) {
    const std::string noPrice = "A paid offer's --price is a price, as 0.99, or a discount, as -25%.";
    const std::string freeTrial = "A free trial has no price: --price, --country, --override and --keep are a paid one's.";
    auto with = [](IntroOfferTyped typed, auto change) {
        change(typed);
        return typed;
    };
    const std::vector<Refused> cases{
        {"a product ID with a hyphen, before a bad mode", with(trial(), [](auto& t) { t.productId = "pro-x"; t.mode = "trial"; }),
         "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro."},
        {"101 characters", with(trial(), [](auto& t) { t.productId = std::string(101, 'a'); }),
         "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro."},
        {"100 characters", with(trial(), [](auto& t) { t.productId = std::string(100, 'a'); }), std::nullopt},
        {"trial is no mode", with(trial(), [](auto& t) { t.mode = "trial"; }), "--mode is freetrial, payasyougo or payupfront."},
        {"Pay-As-You-Go is one", with(paid("0.99"), [](auto& t) { t.mode = "Pay-As-You-Go"; }), std::nullopt},
        {"1 month reads as 1month", with(trial(), [](auto& t) { t.duration = "1 month"; }),
         "--duration is 3d, 1w, 2w, 1m, 2m, 3m, 6m or 1y."},
        {"pay up front needs a duration", with(paid("9.99"), [](auto& t) { t.mode = "payupfront"; }),
         "Give --duration, how long it lasts: 3d, 1w, 2w, 1m, 2m, 3m, 6m or 1y."},
        {"pay as you go needs none", paid("0.99"), std::nullopt},
        {"0 periods, a free trial too", with(trial(), [](auto& t) { t.periods = 0; }), "--periods is 1 to 12."},
        {"13 periods", with(paid("0.99"), [](auto& t) { t.periods = 13; }), "--periods is 1 to 12."},
        {"12 periods", with(paid("0.99"), [](auto& t) { t.periods = 12; }), std::nullopt},
        {"a free trial of 2 periods", with(trial(), [](auto& t) { t.periods = 2; }),
         "--periods is pay as you go's: a free trial or pay up front is one period."},
        {"--price swallowed --country, before the free-trial rule", with(trial(), [](auto& t) { t.price = "--country"; }),
         "--price needs a value: a price, as 0.99, or a discount, as -25%."},
        {"a free trial with a price", with(trial(), [](auto& t) { t.price = "0.99"; }), freeTrial},
        {"a free trial with a country", with(trial(), [](auto& t) { t.country = "se"; }), freeTrial},
        {"a free trial with --keep", with(trial(), [](auto& t) { t.overridesTyped = true; }), freeTrial},
        {"a paid offer without a price", with(paid(""), [](auto& t) { t.price.reset(); }), noPrice},
        {"0", paid("0"), noPrice},
        {"1.999", paid("1.999"), noPrice},
        {"0,99", paid("0,99"), noPrice},
        {"an empty price", paid(""), noPrice},
        {"0.99", paid("0.99"), std::nullopt},
        {"25% has no minus", paid("25%"), "--price 25%: write a discount with its minus, -25%, for 25% off."},
        {"+25% costs more", paid("+25%"),
         "--price +25%: an introductory offer costs less than the subscription: -25% for 25% off."},
        {"-0%", paid("-0%"), "--price -0%: -0% takes nothing off."},
        {"-12.5%", paid("-12.5%"), "--price -12.5%: a discount is in whole percent, as -25%."},
        {"-95%", paid("-95%"), "--price -95%: a discount goes up to -90%; --mode freetrial takes all of it."},
        {"x% quoted as typed", paid(" x% "), "--price  x% : a discount is a number, as -25%."},
        {"a discount with a country", with(paid("-25%"), [](auto& t) { t.country = "se"; }),
         "--country is where --price is paid, and a discount is off each country's own price: leave it out."},
        {"a discount beside steps", with(paid("-25%"), [](auto& t) {
             t.overridesTyped = true;
             t.overrides = {PriceOverride::read("se=-2")};
         }),
         "--override: SE's steps count from Apple's match of a price, which a discount doesn't give: give it a "
         "percentage off its own price (se=-40%) or a price."},
        {"a discount beside a cut", with(paid("-25%"), [](auto& t) {
             t.overridesTyped = true;
             t.overrides = {PriceOverride::read("se=-40%"), PriceOverride::read("dk=keep")};
         }),
         std::nullopt},
        {"a country that is a region", with(paid("0.99"), [](auto& t) { t.country = "eu"; }),
         "--country is one country, whose price Apple matches everywhere else: never eu, eur or one of Apple's "
         "regions. Its countries take --override, as eu=-10%, or --keep eu. For an offer only in its countries: "
         "--regions eu."},
        {"a country that is none", with(paid("0.99"), [](auto& t) { t.country = "xx1"; }),
         "--country is a storefront (se) or Apple's territory (SWE)."},
        {"SWE", with(paid("0.99"), [](auto& t) { t.country = "SWE"; }), std::nullopt},
        {"no such day", with(paid("0.99"), [](auto& t) { t.from = "2026-02-30"; }),
         "--from is a date, as 2026-11-02, or soonest."},
        {"next week", with(paid("0.99"), [](auto& t) { t.from = "next week"; }),
         "--from is a date, as 2026-11-02, or soonest."},
        {"TOMORROW", with(paid("0.99"), [](auto& t) { t.from = "TOMORROW"; }), std::nullopt},
        {"until the start day", with(paid("0.99"), [](auto& t) {
             t.from = "2026-04-01";
             t.until = "2026-04-01";
         }),
         "--until is a date after --from, as 2026-12-31."},
        {"until soonest with a later start", with(paid("0.99"), [](auto& t) {
             t.from = "2026-04-01";
             t.until = "soonest";
         }),
         "--until is a date after --from, as 2026-12-31."},
        {"until a day that isn't", with(paid("0.99"), [](auto& t) { t.until = "2026-13-01"; }),
         "--until is a date after --from, as 2026-12-31."},
        {"until the day after", with(paid("0.99"), [](auto& t) {
             t.from = "2026-04-01";
             t.until = "2026-04-02";
         }),
         std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IntroOfferCreate::refusal(c.typed, now), c.text) << c.why;
}

TEST(IntroOfferCreate, BodiesHoldOnlyWhatEachModeGives) {
    auto bodyOf = [](IntroOfferTyped typed, std::optional<std::vector<std::string>> regions = std::nullopt,
                     std::vector<PriceOverride> overrides = {}) {
        return Json::parse(Client::encode(IntroOfferCreate::terms(typed, regions, std::move(overrides), now).body()));
    };

    auto tomorrow = trial();
    tomorrow.from = "TOMORROW";
    EXPECT_EQ(IntroOfferCreate::terms(tomorrow, std::nullopt, {}, now).startDate, "2026-03-12")
        << "tomorrow is soonest: the first day begun nowhere yet";

    auto free = trial();
    free.duration = "3d";
    EXPECT_EQ(bodyOf(free, std::vector<std::string>{"se", "eu"}, {PriceOverride::read("se=1")}),
              Json::parse(R"({"mode":"freetrial","duration":"threedays","periods":1,"startDate":"2026-03-12",
                              "countries":["se","eu"]})"))
        << "a free trial sends no overrides";

    auto price = paid("0.99");
    price.periods = 3;
    price.country = "SWE";
    price.until = "2026-05-01";
    const Json priced = bodyOf(price);
    EXPECT_EQ(priced, Json::parse(R"({"mode":"payasyougo","periods":3,"price":0.99,"territory":"SWE",
                                       "startDate":"2026-03-12","endDate":"2026-05-01"})"));
    EXPECT_TRUE(priced["price"].is_number());

    auto upfront = paid("-25%");
    upfront.mode = "pay up front";
    upfront.duration = "One-Month";
    upfront.from = "2026-04-01";
    const Json discounted = bodyOf(upfront, std::nullopt, {PriceOverride::read("se=-40%"), *PriceOverride::kept("dk")});
    EXPECT_EQ(discounted, Json::parse(R"({"mode":"payupfront","duration":"onemonth","periods":1,"discount":25,
                                           "startDate":"2026-04-01",
                                           "overrides":[{"country":"se","percent":-40},{"country":"dk","keep":true}]})"));
    EXPECT_TRUE(discounted["discount"].is_number_integer()) << discounted.dump();
}

TEST(IntroOfferCreate, SummarySaysTheTermsTheDaysAndWhere) {
    auto summaryOf = [](IntroOfferTyped typed, std::optional<std::vector<std::string>> regions,
                        std::optional<JobDetails> details) {
        return IntroOfferCreate::summary(IntroOfferCreate::terms(typed, regions, {}, now), typed.productId, details, now);
    };
    JobDetails counted;
    counted.countries = 175;
    JobDetails ending = counted;
    ending.ending = 3;
    ending.currency = "SEK";

    auto free = trial();
    free.until = "2026-04-01";
    EXPECT_EQ(summaryOf(free, std::nullopt, std::nullopt), "A free trial of 1 week, on pro.monthly from Mar 12 to Apr 1.\n");
    EXPECT_EQ(summaryOf(free, std::nullopt, counted),
              "A free trial of 1 week, on pro.monthly from Mar 12 to Apr 1, in 175 countries.\n");
    EXPECT_EQ(summaryOf(free, std::nullopt, ending),
              "A free trial of 1 week, on pro.monthly from Mar 12 to Apr 1, in 175 countries.")
        << "no empty line after it when the details say offers end";

    auto sweden = paid("29");
    sweden.country = "SWE";
    sweden.periods = 3;
    sweden.duration = "1m";
    EXPECT_EQ(summaryOf(sweden, std::vector<std::string>{"se", "eu"}, counted),
              "Pay as you go, 29 a month for 3 months in SWE, on pro.monthly from Mar 12, in SE and eu.\n")
        << "a paid offer counts no countries";
    EXPECT_EQ(summaryOf(sweden, std::nullopt, ending),
              "Pay as you go, 29 kr a month for 3 months in SWE, on pro.monthly from Mar 12.");

    auto us = paid("0.99");
    us.country = "USA";
    EXPECT_EQ(summaryOf(us, std::nullopt, std::nullopt), "Pay as you go, $0.99 a period for 1 period, on pro.monthly from Mar 12.\n");

    auto cut = paid("-25%");
    cut.mode = "payupfront";
    cut.duration = "6m";
    EXPECT_EQ(summaryOf(cut, std::nullopt, std::nullopt),
              "Pay up front, at least 25% off for 6 months, on pro.monthly from Mar 12.\n");
}

} // namespace morvu::IntroOfferCreateTests
