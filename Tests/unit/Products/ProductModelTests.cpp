/*
 * Checks that service JSON decodes through read into the product and offer models, and that
 * expectRefused rejects documents whose required fields are missing or of the wrong type. It
 * covers ProductList and its lookup, the optional parts of ProductDetails, FileReservation upload
 * parts, ProductKind's typed words, raw values, service words and phrases, OfferList with its
 * codes, shownName and Made. Null and absent optional fields both read as unset.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Products/Products.h"
#include "support/Decoding.h"

namespace ProductModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

} // namespace

// --- products ---

TEST(StoreProductModels, ReadsAProductListAsTheServiceSendsIt) {
    // Fields the model lacks, like extra, are ignored, and a null name reads as an absent one.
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

    // isSubscription holds for autorenewable, while nonrenewingsubscription is not counted.
    EXPECT_TRUE(list.products[1].isSubscription());
    EXPECT_FALSE(list.products[2].isSubscription()) << "a non-renewing subscription is no subscription here";

    // product() matches the ID exactly, case and spaces included, and gives nullptr when none
    // matches.
    ASSERT_NE(list.product("pro.monthly"), nullptr);
    EXPECT_EQ(list.product("pro.monthly")->name, "Pro Monthly");
    EXPECT_EQ(list.product("Pro.Monthly"), nullptr);
    EXPECT_EQ(list.product(" pro.monthly"), nullptr);
}

TEST(StoreProductModels, RefusesAListWithAMissingOrMistypedField) {
    // groups is required even when products is empty.
    expectRefused<ProductList>(R"({"products": []})");
    // A product needs a string productId, a name must be a string or null, a group needs its
    // groupId, and the top level must be an object.
    expectRefused<ProductList>(R"({"products": [{"kind": "consumable"}], "groups": []})");
    expectRefused<ProductList>(R"({"products": [{"productId": 7, "kind": "consumable"}], "groups": []})");
    expectRefused<ProductList>(R"({"products": [{"productId": "a", "kind": "consumable", "name": 3}], "groups": []})");
    expectRefused<ProductList>(R"({"products": [], "groups": [{"name": "Pro"}]})");
    expectRefused<ProductList>(R"([])");
}

TEST(StoreProductModels, ReadsProductDetailsWithAndWithoutItsOptionalParts) {
    // Every optional part is present, and an image given as an empty object still decodes, with no
    // file name or state.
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

    // reviewScreenshot may be null and group and groupLocalizations may be absent, while images
    // and missing are required lists, as the refusals below show.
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
    // A localization needs its locale.
    expectRefused<ProductDetails>(R"({"product": {"productId": "c", "kind": "consumable"},
        "localizations": [{"name": "no locale"}], "images": [], "missing": []})");
}

TEST(StoreProductModels, ReadsAFileReservationWithItsParts) {
    // Each upload part carries its method, URL, byte offset and length, and a header map; a part
    // without headers is refused, as is a reservation without parts.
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
    // typed ignores case, hyphens and underscores and treats a trailing subscription as optional,
    // but spaces are not ignored, so "non renewing" fails; plurals and the empty word give
    // nullopt.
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
    // fromRawValue takes only the enum's own lower-case names, so the service's autorenewable and
    // a capitalised word are both refused.
    EXPECT_FALSE(ProductKind::fromRawValue("autorenewable")) << "the wire word is no raw value";
    EXPECT_FALSE(ProductKind::fromRawValue("Consumable"));

    std::vector<std::string> api, said;
    // allCases runs consumable, nonconsumable, nonrenewing, subscription; api() gives each its
    // service word and said() a phrase with its article.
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
    // o1 sets every field and o2 only the required ones; a null flag such as noAutoRenew or a
    // code's active reads as unset, like a missing one.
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
    // created is kept as text and is not parsed as a date.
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
    // Offers need both eligibilities and codes lists, active must be a boolean and periods an
    // integer, and a code's count must be a number and its id present.
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "codes": []}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": []}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [], "active": "true"}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [], "periods": 1.5}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [{"id": "b", "count": "3"}]}]})");
    expectRefused<OfferList>(R"({"offers": [{"offerId": "o", "eligibilities": [], "codes": [{"count": 3}]}]})");
}

// shownName falls back to the offer ID only when the name is absent, so an empty name is kept and
// shows as empty.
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
    // A change's id is optional but must be a string when present.
    EXPECT_EQ(read<Made>(R"({"id": "b7"})").id, "b7");
    EXPECT_FALSE(read<Made>(R"({})").id);
    expectRefused<Made>(R"({"id": 7})");
}

} // namespace ProductModelTests
