#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Store/StoreAvailability.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Store/StoreOffers.h"
#include "MorvuCLI/Store/StorePrices.h"
#include "MorvuCLI/Store/StoreProducts.h"
#include "support/Decoding.h"

namespace StoreModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

Decimal dec(std::string_view text) { return Decimal::parse(text).value(); }

} // namespace

// --- products ---

TEST(StoreProductModels, ReadsAProductListAsTheServiceSendsIt) {
    auto list = read<ProductList>(R"({
        "products": [
            {"productId": "coins.100", "kind": "consumable", "name": "100 Coins", "state": "approved"},
            {"productId": "pro.monthly", "kind": "autorenewable", "name": "Pro Monthly",
             "state": "waitingforreview", "groupId": "g1", "period": "onemonth", "extra": [1, 2]},
            {"productId": "pass", "kind": "nonrenewingsubscription", "name": null}
        ],
        "groups": [{"groupId": "g1", "name": "Pro"}, {"groupId": "g2"}]
    })");
    ASSERT_EQ(list.products.size(), 3u);
    EXPECT_EQ(list.products[1].groupId, "g1");
    EXPECT_EQ(list.products[1].period, "onemonth");
    EXPECT_FALSE(list.products[2].name);
    EXPECT_FALSE(list.products[0].groupId);
    EXPECT_FALSE(list.groups[1].name);

    EXPECT_TRUE(list.products[1].isSubscription());
    EXPECT_FALSE(list.products[2].isSubscription()) << "a non-renewing subscription is no subscription here";

    ASSERT_NE(list.product("pro.monthly"), nullptr);
    EXPECT_EQ(list.product("pro.monthly")->name, "Pro Monthly");
    EXPECT_EQ(list.product("Pro.Monthly"), nullptr);
    EXPECT_EQ(list.product(" pro.monthly"), nullptr);
}

TEST(StoreProductModels, RefusesAListWithAMissingOrMistypedField) {
    expectRefused<ProductList>(R"({"products": []})");
    expectRefused<ProductList>(R"({"products": [{"kind": "consumable"}], "groups": []})");
    expectRefused<ProductList>(R"({"products": [{"productId": 7, "kind": "consumable"}], "groups": []})");
    expectRefused<ProductList>(R"({"products": [{"productId": "a", "kind": "consumable", "name": 3}], "groups": []})");
    expectRefused<ProductList>(R"({"products": [], "groups": [{"name": "Pro"}]})");
    expectRefused<ProductList>(R"([])");
}

TEST(StoreProductModels, ReadsProductDetailsWithAndWithoutItsOptionalParts) {
    auto full = read<ProductDetails>(R"({
        "product": {"productId": "pro.monthly", "kind": "autorenewable"},
        "localizations": [{"locale": "en-US", "name": "Pro", "description": "Everything"}],
        "group": {"groupId": "g1", "name": "Pro"},
        "groupLocalizations": [{"locale": "sv", "name": "Pro", "appName": "Koala"}],
        "reviewScreenshot": {"fileName": "shot.png", "state": "complete"},
        "images": [{}],
        "missing": ["price", "availability"]
    })");
    EXPECT_EQ(full.localizations.at(0).description, "Everything");
    EXPECT_EQ(full.groupLocalizations->at(0).appName, "Koala");
    EXPECT_EQ(full.reviewScreenshot->fileName, "shot.png");
    ASSERT_EQ(full.images.size(), 1u);
    EXPECT_FALSE(full.images[0].fileName);
    EXPECT_FALSE(full.images[0].state);
    EXPECT_EQ(full.missing, (std::vector<std::string>{"price", "availability"}));

    auto bare = read<ProductDetails>(R"({
        "product": {"productId": "coins", "kind": "consumable"},
        "localizations": [], "reviewScreenshot": null, "images": [], "missing": []
    })");
    EXPECT_FALSE(bare.group);
    EXPECT_FALSE(bare.groupLocalizations);
    EXPECT_FALSE(bare.reviewScreenshot);

    expectRefused<ProductDetails>(R"({"product": {"productId": "c", "kind": "consumable"},
        "localizations": [], "missing": []})");
    expectRefused<ProductDetails>(R"({"product": {"productId": "c", "kind": "consumable"},
        "localizations": [], "images": []})");
    expectRefused<ProductDetails>(R"({"product": {"productId": "c", "kind": "consumable"},
        "localizations": [{"name": "no locale"}], "images": [], "missing": []})");
}

TEST(StoreProductModels, ReadsAFileReservationWithItsParts) {
    auto r = read<FileReservation>(R"({"fileId": "f1", "parts": [
        {"method": "PUT", "url": "https://upload.example/1", "offset": 0, "length": 1048576,
         "headers": {"Content-Type": "image/png"}}]})");
    EXPECT_EQ(r.fileId, "f1");
    ASSERT_EQ(r.parts.size(), 1u);
    EXPECT_EQ(r.parts[0].length, 1048576);
    EXPECT_EQ(r.parts[0].headers.at("Content-Type"), "image/png");
    expectRefused<FileReservation>(R"({"fileId": "f1", "parts": [{"method": "PUT", "url": "u", "offset": 0, "length": 1}]})");
    expectRefused<FileReservation>(R"({"fileId": "f1"})");
}

TEST(ProductKind, ReadsTheWordsUsersType) {
    struct Case {
        const char* typed;
        std::optional<ProductKind> kind;
    };
    for (auto c : std::initializer_list<Case>{
             {"consumable", ProductKind::consumable},
             {"Non-Consumable", ProductKind::nonconsumable},
             {"Non-Renewing", ProductKind::nonrenewing},
             {"NON_RENEWING_SUBSCRIPTION", ProductKind::nonrenewing},
             {"auto-renewable", ProductKind::subscription},
             {"AutoRenewable_Subscription", ProductKind::subscription},
             {"subscription", ProductKind::subscription},
             {"non renewing", std::nullopt},
             {"consumables", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(ProductKind::typed(c.typed), c.kind) << c.typed;
    }
}

TEST(ProductKind, KeepsRawValueWireWordAndPhraseApart) {
    EXPECT_EQ(ProductKind::fromRawValue("subscription"), ProductKind::subscription);
    EXPECT_EQ(ProductKind::fromRawValue("nonrenewing"), ProductKind::nonrenewing);
    EXPECT_FALSE(ProductKind::fromRawValue("autorenewable")) << "the wire word is no raw value";
    EXPECT_FALSE(ProductKind::fromRawValue("Consumable"));

    std::vector<std::string> api, said;
    for (auto kind : ProductKind::allCases) {
        api.emplace_back(kind.api());
        said.emplace_back(kind.said());
    }
    EXPECT_EQ(api, (std::vector<std::string>{"consumable", "nonconsumable", "nonrenewingsubscription", "autorenewable"}));
    EXPECT_EQ(said, (std::vector<std::string>{"a consumable", "a non-consumable", "a non-renewing subscription",
                                              "a subscription"}));
}

// --- offers ---

TEST(StoreOfferModels, ReadsOffersWithTheirCodes) {
    auto list = read<OfferList>(R"({"offers": [
        {"offerId": "o1", "name": "Spring", "active": true, "mode": "freetrial", "duration": "oneweek",
         "periods": 1, "eligibilities": ["expired", "new"], "noAutoRenew": null,
         "codes": [
            {"id": "b1", "code": "LAUNCH50", "count": 12, "expires": "2026-06-30", "active": true,
             "sandbox": true, "created": "yesterday-ish"},
            {"id": "b2", "count": 500, "active": null}
         ]},
        {"offerId": "o2", "eligibilities": [], "codes": []}
    ]})");
    ASSERT_EQ(list.offers.size(), 2u);
    const auto& spring = list.offers[0];
    EXPECT_TRUE(spring.active);
    EXPECT_FALSE(spring.noAutoRenew);
    EXPECT_EQ(spring.periods, 1);
    EXPECT_EQ(spring.codes[0].code, "LAUNCH50");
    EXPECT_TRUE(spring.codes[0].sandbox);
    EXPECT_EQ(spring.codes[0].created, "yesterday-ish");
    EXPECT_FALSE(spring.codes[1].code);
    EXPECT_FALSE(spring.codes[1].active);
    EXPECT_FALSE(spring.codes[1].sandbox);
    EXPECT_FALSE(spring.codes[1].expires);

    const auto& bare = list.offers[1];
    EXPECT_FALSE(bare.active);
    EXPECT_FALSE(bare.name);
    EXPECT_FALSE(bare.mode);
    EXPECT_FALSE(bare.duration);
    EXPECT_FALSE(bare.periods);
}

TEST(StoreOfferModels, RefusesOffersMissingListsOrWithWrongTypes) {
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "codes": []}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": []}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [], "active": "true"}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [], "periods": 1.5}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [{"id": "b", "count": "3"}]}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [{"count": 3}]}]})");
}

TEST(StoreOfferModels, NamesAnOfferByItsNameEvenWhenEmpty) {
    auto list = read<OfferList>(R"({"offers": [
        {"offerId": "o1", "eligibilities": [], "codes": []},
        {"offerId": "o2", "name": "", "eligibilities": [], "codes": []},
        {"offerId": "o3", "name": "Spring", "eligibilities": [], "codes": []}]})");
    EXPECT_EQ(list.offers[0].shownName(), "o1");
    EXPECT_EQ(list.offers[1].shownName(), "");
    EXPECT_EQ(list.offers[2].shownName(), "Spring");
}

TEST(StoreOfferModels, ReadsWhatAChangeMade) {
    EXPECT_EQ(read<Made>(R"({"id": "b7"})").id, "b7");
    EXPECT_FALSE(read<Made>(R"({})").id);
    expectRefused<Made>(R"({"id": 7})");
}

// --- jobs ---

TEST(StoreJobModels, ReadsARunningJobWithOnlyItsRequiredFields) {
    auto job = read<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "running",
                                  "done": 0, "total": 40})");
    EXPECT_EQ(job.id.text, "1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    EXPECT_EQ(job.total, 40);
    EXPECT_FALSE(job.canUndo);
    EXPECT_FALSE(job.error);
    EXPECT_FALSE(job.startsOn);
    EXPECT_FALSE(job.undoUntil);
    EXPECT_FALSE(job.kind);
    EXPECT_FALSE(job.details);
    EXPECT_FALSE(job.finished());
}

TEST(StoreJobModels, OnlyRunningAndUndoingAreStillMoving) {
    for (auto [state, finished] : std::initializer_list<std::pair<const char*, bool>>{
             {"running", false}, {"undoing", false}, {"done", true}, {"failed", true},
             {"undone", true}, {"paused", true}, {"Running", true}, {"running ", true}}) {
        StoreJob job;
        job.state = state;
        EXPECT_EQ(job.finished(), finished) << state;
    }
}

TEST(StoreJobModels, ReadsAFinishedJobWithItsFacts) {
    auto job = read<StoreJob>(R"({
        "id": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "state": "done", "done": 175, "total": 175,
        "startsOn": "2026-02-30", "canUndo": true, "undoUntil": "2026-03-01T09:00:00Z",
        "kind": "subscription.intro",
        "details": {
            "app": "Koala", "product": "pro.monthly", "productName": "Pro Monthly",
            "price": "4.99", "currency": "USD", "storefront": "us", "startsOn": "2026-03-02",
            "existingSubscribers": true, "countries": 175,
            "ownPrices": [{"storefront": "se", "price": "59", "currency": "SEK", "how": "given"},
                          {"storefront": "no", "how": "percent", "by": -12.5}],
            "changes": [{"storefront": "us", "from": "3.99", "to": "4.99", "currency": "USD", "how": "given"},
                        {"storefront": "jp", "to": "800", "how": "match", "by": "0.1"}],
            "mode": "payasyougo", "duration": "onemonth", "periods": 3, "endsOn": "2026-06-01",
            "discount": -25, "ending": 4, "onSaleIn": 170,
            "addedCountries": ["fr"], "removedCountries": [], "newCountries": "off",
            "event": "Summer", "publishStart": "2026-03-01T09:00:00+02:00",
            "eventStart": "2026-03-02T00:00:00Z", "eventEnd": "2026-03-09T00:00:00Z"
        }
    })");
    EXPECT_EQ(job.id.text, "1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    EXPECT_TRUE(job.finished());
    EXPECT_EQ(job.startsOn, "2026-02-30") << "days stay text, unchecked";
    EXPECT_EQ(IsoDate::format(*job.undoUntil), "2026-03-01T09:00:00Z");
    ASSERT_TRUE(job.details);
    const auto& d = *job.details;
    EXPECT_TRUE(d.existingSubscribers);
    EXPECT_EQ(d.countries, 175);
    ASSERT_EQ(d.ownPrices->size(), 2u);
    EXPECT_FALSE(d.ownPrices->at(0).by);
    EXPECT_EQ(d.ownPrices->at(1).by, dec("-12.5"));
    EXPECT_FALSE(d.ownPrices->at(1).price);
    EXPECT_EQ(d.changes->at(0).from, "3.99");
    EXPECT_EQ(d.changes->at(1).by, dec("0.1"));
    EXPECT_FALSE(d.changes->at(1).from);
    EXPECT_EQ(d.discount, -25);
    EXPECT_EQ(d.removedCountries, std::vector<std::string>{});
    EXPECT_EQ(IsoDate::format(*d.publishStart), "2026-03-01T07:00:00Z");
    EXPECT_EQ(d.newCountries, "off");
}

TEST(StoreJobModels, ReadsEmptyAndNullDetails) {
    auto empty = read<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "running",
                                    "done": 1, "total": 2, "details": {}, "canUndo": null})");
    ASSERT_TRUE(empty.details);
    EXPECT_FALSE(empty.details->existingSubscribers);
    EXPECT_FALSE(empty.details->product);
    EXPECT_FALSE(empty.details->ownPrices);
    EXPECT_FALSE(empty.details->publishStart);
    EXPECT_FALSE(empty.canUndo);

    auto none = read<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "running",
                                   "done": 1, "total": 2, "details": null})");
    EXPECT_FALSE(none.details);
}

TEST(StoreJobModels, RefusesAJobThatIsNotWhatItShouldBe) {
    const std::string head = R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "done", )";
    expectRefused<StoreJob>(head + R"("total": 2})");
    expectRefused<StoreJob>(head + R"("done": 1})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "canUndo": "yes"})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "undoUntil": "2026-03-01T09:00:00.5Z"})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "undoUntil": "tomorrow"})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "details": {"countries": "12"}})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "details": {"ownPrices": [{"storefront": "se"}]}})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "details": {"changes": [{"storefront": "se", "to": "1", "how": "given", "by": "lots"}]}})");
    expectRefused<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f", "state": "done", "done": 1, "total": 2})");
    expectRefused<StoreJob>(R"({"id": 12, "state": "done", "done": 1, "total": 2})");
}

TEST(StoreJobModels, ReadsAPricesJobWhateverTheCaseOfItsID) {
    auto upper = read<PricesJob>(R"({"jobId": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "total": 175})");
    auto lower = read<PricesJob>(R"({"jobId": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "total": 175})");
    EXPECT_EQ(upper.jobId, lower.jobId);
    EXPECT_EQ(upper.total, 175);
    expectRefused<PricesJob>(R"({"jobId": "1b4e28ba-2fa1-11d2-883f-0016d3cca427"})");
    expectRefused<PricesJob>(R"({"total": 3})");
}

// --- availability and introductory offers ---

TEST(StoreAvailabilityModels, ReadsWhereItIsOnSale) {
    auto bare = read<StoreAvailability>(R"({"countries": []})");
    EXPECT_TRUE(bare.countries.empty());
    EXPECT_FALSE(bare.notOnSale);
    EXPECT_FALSE(bare.newCountries);

    auto full = read<StoreAvailability>(R"({"countries": ["us", "se"], "notOnSale": ["cn"], "newCountries": true})");
    EXPECT_EQ(full.notOnSale, std::vector<std::string>{"cn"});
    EXPECT_TRUE(full.newCountries);

    expectRefused<StoreAvailability>(R"({"notOnSale": []})");
    expectRefused<StoreAvailability>(R"({"countries": [], "newCountries": "yes"})");
    expectRefused<StoreAvailability>(R"({"countries": ["us", 1]})");
}

TEST(StoreAvailabilityModels, ReadsIntroOffersAndTheirCountry) {
    auto list = read<IntroOfferList>(R"({"offers": [
        {"id": "i1", "territory": "USA", "storefront": "us", "mode": "payasyougo", "duration": "onemonth",
         "periods": 3, "start": "2026-03-01", "end": "2026-06-01", "customerPrice": "0.99",
         "currency": "USD", "fullPrice": "4.99", "discount": -80},
        {"id": "i2", "territory": "USA", "storefront": null},
        {"id": "i3", "territory": "SWE"}
    ]})");
    EXPECT_EQ(list.offers[0].country(), "us");
    EXPECT_EQ(list.offers[0].discount, -80);
    EXPECT_EQ(list.offers[0].customerPrice, "0.99");
    EXPECT_EQ(list.offers[1].country(), "USA");
    EXPECT_EQ(list.offers[2].country(), "SWE");
    EXPECT_TRUE(read<IntroOfferList>(R"({"offers": []})").offers.empty());
    expectRefused<IntroOfferList>(R"({})");
    expectRefused<IntroOfferList>(R"({"offers": [{"id": "i1"}]})");
    expectRefused<IntroOfferList>(R"({"offers": [{"id": "i1", "territory": "USA", "discount": "-80"}]})");
}

// --- price tiers ---

namespace {

// A tiers answer with the given prices; `now` marks today's price by its position.
PriceTiers tiersOf(std::vector<std::string> prices, std::optional<std::size_t> now) {
    Json tiers = Json::array();
    for (std::size_t i = 0; i < prices.size(); ++i) {
        Json t = {{"price", Json::parse(prices[i])}};
        if (now && *now == i) t["current"] = true;
        tiers.push_back(t);
    }
    return decodeValue<PriceTiers>(Json{{"country", "us"}, {"tiers", tiers}});
}

std::vector<std::string> priceTexts(const std::vector<PriceTier>& tiers) {
    std::vector<std::string> out;
    for (const auto& t : tiers) out.push_back(t.price.text());
    return out;
}

// `count` prices from 0 up, `cents` apart.
std::vector<std::string> steps(int count, int cents) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(Decimal::parse(std::to_string(i * cents) + "e-2")->text());
    return out;
}

} // namespace

TEST(PriceTierModels, ReadsATierListExactly) {
    auto list = read<PriceTiers>(R"({"product": "pro.monthly", "country": "se", "currency": "SEK", "commission": 15,
        "tiers": [{"price": 0}, {"price": 2.495, "proceeds": "1.7465", "nice": null},
                  {"price": 59, "proceeds": 41.3, "nice": true, "current": true}]})");
    EXPECT_EQ(list.commission, 15);
    EXPECT_EQ(list.tiers[1].price, dec("2.495"));
    EXPECT_EQ(list.tiers[1].proceeds, dec("1.7465"));
    EXPECT_FALSE(list.tiers[1].nice);
    EXPECT_FALSE(list.tiers[0].proceeds);
    ASSERT_NE(list.current(), nullptr);
    EXPECT_EQ(list.current()->price, dec("59"));

    expectRefused<PriceTiers>(R"({"tiers": []})");
    expectRefused<PriceTiers>(R"({"country": "se"})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"price": "cheap"}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"price": true}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"proceeds": 1}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [{"price": 1, "current": 1}]})");
    expectRefused<PriceTiers>(R"({"country": "se", "tiers": [], "commission": 15.5})");
}

TEST(PriceTierModels, TodaysPriceIsTheFirstFlaggedTier) {
    auto two = read<PriceTiers>(R"({"country": "us", "tiers": [{"price": 1}, {"price": 2, "current": true},
                                    {"price": 3, "current": true}]})");
    EXPECT_EQ(two.current()->price, dec("2"));
    EXPECT_EQ(tiersOf({"1", "2"}, std::nullopt).current(), nullptr);
}

TEST(PriceTierModels, ListsHalfToDoubleTodaysPrice) {
    auto tiers = tiersOf({"0", "0.99", "2.49", "2.5", "4.99", "9.98", "9.99", "19.99"}, 4);
    auto window = tiers.range(std::nullopt, std::nullopt);
    EXPECT_EQ(window.low, dec("2.495"));
    EXPECT_EQ(window.high, dec("9.98"));
    EXPECT_EQ(priceTexts(tiers.shown(std::nullopt, std::nullopt, false)),
              (std::vector<std::string>{"2.5", "4.99", "9.98"}));
    EXPECT_EQ(tiers.shown(std::nullopt, std::nullopt, true).size(), 8u);
}

TEST(PriceTierModels, TakesTheGivenBoundsAsTheyAre) {
    auto tiers = tiersOf({"0", "0.99", "1", "4.99", "9.99"}, 3);
    EXPECT_EQ(tiers.range(dec("1"), std::nullopt), (PriceTiers::Window{dec("1"), std::nullopt}));
    EXPECT_EQ(priceTexts(tiers.shown(dec("1"), std::nullopt, false)), (std::vector<std::string>{"1", "4.99", "9.99"}));
    EXPECT_EQ(priceTexts(tiers.shown(std::nullopt, dec("0.99"), false)), (std::vector<std::string>{"0", "0.99"}));
    EXPECT_EQ(tiers.range(dec("5"), dec("2")), (PriceTiers::Window{dec("5"), dec("2")}));
    EXPECT_TRUE(tiers.shown(dec("5"), dec("2"), false).empty());
}

TEST(PriceTierModels, WithoutAPriceTodayThereIsNoWindow) {
    auto tiers = tiersOf({"0", "0.99", "1.99"}, std::nullopt);
    EXPECT_EQ(tiers.range(std::nullopt, std::nullopt), PriceTiers::Window{});
    EXPECT_TRUE(tiers.shown(std::nullopt, std::nullopt, false).empty());
    EXPECT_EQ(tiers.shown(std::nullopt, std::nullopt, true).size(), 3u);
}

TEST(PriceTierModels, AFreeProductListsUpToTheThirtiethPoint) {
    auto twelve = tiersOf(steps(12, 100), 0);
    EXPECT_EQ(twelve.range(std::nullopt, std::nullopt), (PriceTiers::Window{std::nullopt, dec("11")}));
    EXPECT_EQ(twelve.shown(std::nullopt, std::nullopt, false).size(), 12u);

    auto many = tiersOf(steps(200, 50), 0);
    EXPECT_EQ(many.range(std::nullopt, std::nullopt).high, dec("14.5"));
    auto listed = many.shown(std::nullopt, std::nullopt, false);
    ASSERT_EQ(listed.size(), 30u);
    EXPECT_TRUE(listed.front().price.isZero()) << "the free tier itself is listed";
    EXPECT_EQ(PriceTiers::firstWhenFree, 30);
}

} // namespace StoreModelTests
