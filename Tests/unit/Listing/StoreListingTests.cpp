#include <gtest/gtest.h>

#include "MorvuCLI/Listing/StoreListing.h"

namespace StoreListingTests {

using namespace morvu;

TEST(StoreListingModel, ContentRightsFromTheServicesTwoWordsOnly) {
    auto listing = [](Json rights) {
        return decodeValue<StoreListing>(Json{{"versions", Json::array()}, {"infos", Json::array()}, {"contentRights", rights}});
    };
    EXPECT_EQ(listing("doesnotusethirdpartycontent").rights(), ContentRights(ContentRights::notUsed));
    EXPECT_EQ(listing("usesthirdpartycontent").rights(), ContentRights(ContentRights::used));
    EXPECT_FALSE(listing("USES_THIRD_PARTY_CONTENT").rights());
    EXPECT_FALSE(listing(nullptr).rights());
    EXPECT_THROW(listing(true), DecodeError);
    EXPECT_THROW(decodeValue<StoreListing>(Json{{"versions", Json::array()}}), DecodeError) << "infos is required";
}

TEST(StoreListingModel, EditableInfoIsTheFirstNotLiveElseTheFirst) {
    auto listing = [](Json infos) { return decodeValue<StoreListing>(Json{{"versions", Json::array()}, {"infos", infos}}); };
    auto info = [](const char* name, bool live) {
        return Json{{"live", live}, {"texts", {{{"locale", "en-US"}, {"name", name}}}}};
    };
    EXPECT_EQ(listing({info("A", true), info("B", false), info("C", false)}).editableInfo()->texts[0].name, "B");
    EXPECT_EQ(listing({info("A", true), info("B", true)}).editableInfo()->texts[0].name, "A");
    EXPECT_FALSE(listing(Json::array()).editableInfo());
}

TEST(StoreListingModel, TextsJoinTheEditableInfoWithTheVersion) {
    auto listing = decodeValue<StoreListing>(JsonText::parse(R"({
        "primaryLocale": "en-US",
        "versions": [{"versionId": "v", "platform": "ios", "version": "1.0", "state": "readyforsale", "live": true,
                      "texts": [{"locale": "en-US", "description": "Live text", "keywords": "a,b"},
                                {"locale": "en-us", "description": "lower-case code"},
                                {"locale": "fr-FR", "description": "Bonjour"}]}],
        "infos": [
            {"live": true, "texts": [{"locale": "en-US", "name": "Old Name"}]},
            {"texts": [{"locale": "en-US", "name": "Harbor", "subtitle": "Tides",
                        "privacyPolicyUrl": "https://example.com/p"},
                       {"locale": "de-DE", "name": "Hafen", "subtitle": "Gezeiten", "privacyChoicesUrl": "https://example.com/c"},
                       {"locale": "de-DE", "name": "Hafen 2"}]}
        ]
    })"));
    // Without a version: only the editable app information's languages.
    auto infoOnly = listing.texts(std::nullopt);
    ASSERT_EQ(infoOnly.size(), 2u);
    EXPECT_EQ(infoOnly.at("en-US").name, "Harbor");
    EXPECT_FALSE(infoOnly.at("en-US").description);
    // A later entry for the same language stands whole, its missing fields included.
    EXPECT_EQ(infoOnly.at("de-DE").name, "Hafen 2");
    EXPECT_FALSE(infoOnly.at("de-DE").subtitle);
    EXPECT_FALSE(infoOnly.at("de-DE").privacyChoicesUrl);

    // With the live version: still the editable information's names, with the version's texts.
    auto joined = listing.texts(listing.live("ios"));
    ASSERT_EQ(joined.size(), 4u);
    LocaleText en("en-US");
    en.name = "Harbor";
    en.subtitle = "Tides";
    en.privacyPolicyUrl = "https://example.com/p";
    en.description = "Live text";
    en.keywords = "a,b";
    EXPECT_EQ(joined.at("en-US"), en);
    EXPECT_EQ(joined.at("en-us").description, "lower-case code");
    EXPECT_FALSE(joined.at("en-us").name);
    EXPECT_EQ(joined.at("fr-FR").locale, "fr-FR");
    EXPECT_FALSE(joined.at("fr-FR").name);

    // No app information at all: the version's languages alone.
    listing.infos.clear();
    auto versionOnly = listing.texts(listing.live("ios"));
    EXPECT_EQ(versionOnly.size(), 3u);
    EXPECT_FALSE(versionOnly.at("en-US").name || versionOnly.at("en-US").subtitle ||
                 versionOnly.at("en-US").privacyPolicyUrl || versionOnly.at("en-US").privacyChoicesUrl);
}

TEST(StoreListingModel, AVersionWithEmptyTextsAddsNoLanguage) {
    auto listing = decodeValue<StoreListing>(JsonText::parse(
        R"({"versions": [{"versionId": "v", "platform": "ios", "version": "1.0", "state": "x", "editable": true, "texts": []}],
            "infos": []})"));
    EXPECT_TRUE(listing.texts(listing.editable("ios")).empty());
}

} // namespace StoreListingTests
