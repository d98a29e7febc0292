/*
 * Unit tests pin down the listing data model. They cover the fixed set of listing fields with
 * their raw names, file names, labels, limits and length rules. They cover LocaleText's split
 * between none and empty, how it layers with over and how it diffs with changes. They cover the
 * service records as decoded, and ReviewInfo's encoding, merging and diffing against a
 * ReviewDetail. They cover the spellings ContentRights accepts and the shapes an AgeRatingAnswer
 * may take. Each test builds its values in place, so the tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Listing/AppInfo.h"
#include "MorvuCLI/Listing/Listing.h"
#include "MorvuCLI/Listing/StoreListing.h"
#include "MorvuCLI/Versions/ReviewDetail.h"
#include "MorvuCLI/Versions/ReviewInfo.h"
#include "MorvuCLI/Versions/StoreVersions.h"

namespace ListingModelTests {

using namespace morvu;
using F = ListingField;

namespace {

// Concatenates piece the given number of times; a count of zero or less yields an empty string. It
// builds inputs whose byte, code point and character counts differ.
std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Maps fields to their raw names in input order, so expected field lists compare as plain strings
// and a failure prints readably.
std::vector<std::string> raws(const std::vector<ListingField>& fields) {
    std::vector<std::string> out;
    for (auto f : fields) out.emplace_back(f.rawValue());
    return out;
}

} // namespace

TEST(ListingFieldModel, RawValuesAreExactAndFileNamesAreNotRawValues) {
    // allCases must yield exactly these ten raw values in this order. fromRaw must round-trip each
    // of them and reject other case, snake case, file names, a trailing space and the empty
    // string.
    EXPECT_EQ(raws({ListingField::allCases().begin(), ListingField::allCases().end()}),
              (std::vector<std::string>{"name", "subtitle", "description", "keywords", "whatsNew", "promotionalText",
                                        "marketingUrl", "supportUrl", "privacyPolicyUrl", "privacyChoicesUrl"}));
    for (auto f : ListingField::allCases()) EXPECT_EQ(ListingField::fromRaw(f.rawValue()), f);
    for (const char* other : {"WhatsNew", "whats_new", "release_notes.txt", "whatsNew ", ""})
        EXPECT_FALSE(ListingField::fromRaw(other)) << other;
    EXPECT_EQ(decodeValue<ListingField>(Json("keywords")), F::keywords);
    // JSON decoding is as strict as fromRaw: a wrong-case word or a non-string raises DecodeError
    // rather than giving an empty result.
    EXPECT_THROW(decodeValue<ListingField>(Json("Keywords")), DecodeError);
    EXPECT_THROW(decodeValue<ListingField>(Json(3)), DecodeError);
    EXPECT_EQ(JsonText::body(encodeValue(ListingField(F::privacyChoicesUrl))), R"("privacyChoicesUrl")");
}

TEST(ListingFieldModel, FactsThatDifferFromThePattern) {
    // File names mostly follow the raw value, as name.txt shows, but privacyPolicyUrl and whatsNew
    // map to names unlike their raw values.
    EXPECT_EQ(ListingField(F::privacyPolicyUrl).fastlaneFile(), "privacy_url.txt");
    EXPECT_EQ(ListingField(F::whatsNew).fastlaneFile(), "release_notes.txt");
    EXPECT_EQ(ListingField(F::name).fastlaneFile(), "name.txt");
    EXPECT_EQ(ListingField(F::whatsNew).label(), "what's new");
    EXPECT_EQ(ListingField(F::supportUrl).label(), "support URL");
    std::vector<std::string> appInfo, urls, unlimited;
    // Collects, in allCases order, the app-info fields, the URL fields and the fields with no
    // limit; the URL fields are expected to be exactly the unlimited ones.
    for (auto f : ListingField::allCases()) {
        if (f.isAppInfo()) appInfo.emplace_back(f.rawValue());
        if (f.isURL()) urls.emplace_back(f.rawValue());
        if (!f.limit()) unlimited.emplace_back(f.rawValue());
    }
    EXPECT_EQ(appInfo, (std::vector<std::string>{"name", "subtitle", "privacyPolicyUrl", "privacyChoicesUrl"}));
    EXPECT_EQ(urls, (std::vector<std::string>{"marketingUrl", "supportUrl", "privacyPolicyUrl", "privacyChoicesUrl"}));
    EXPECT_EQ(unlimited, urls);
    EXPECT_EQ(ListingField(F::promotionalText).limit(), 170u);
}

TEST(ListingFieldModel, LengthsCountBytesForKeywordsAndCharactersOtherwise) {
    // Each 語 is three UTF-8 bytes, so 34 of them are 102 bytes but 34 characters.
    const std::string kanji = repeated("語", 34); // 34 characters, 102 bytes
    // keywords counts bytes, so 102 is reported and exceeds the keywords limit, while description
    // counts the same text as 34.
    EXPECT_EQ(ListingField(F::keywords).length(kanji), 102u);
    EXPECT_GT(ListingField(F::keywords).length(kanji), *ListingField(F::keywords).limit());
    EXPECT_EQ(ListingField(F::description).length(kanji), 34u);
    const std::string accented = repeated("e\xcc\x81", 30); // e with a combining acute, 30 times
    // Each e plus combining acute is one character, so 30 pairs count 30, not 60 code points or 90
    // bytes, and stay within the name limit.
    EXPECT_EQ(ListingField(F::name).length(accented), 30u);
    EXPECT_LE(ListingField(F::name).length(accented), *ListingField(F::name).limit());
    // The family emoji, built from several code points joined by zero-width joiners, counts as one
    // character; with the space, o and k that gives 4.
    EXPECT_EQ(ListingField(F::subtitle).length("👨‍👩‍👧‍👦 ok"), 4u);
}

TEST(LocaleTextModel, NoneIsNotGivenAndEmptyIsGiven) {
    // A text with only a locale encodes to just that key and reports no given fields.
    LocaleText fr("fr-FR");
    EXPECT_EQ(JsonText::body(fr.encode()), R"({"locale":"fr-FR"})");
    EXPECT_TRUE(fr.given().empty());

    // Decoding keeps an empty string as given, treats null as absent and ignores unknown keys.
    auto en = decodeValue<LocaleText>(
        JsonText::parse(R"({"keywords": "", "subtitle": null, "locale": "en-US", "unknown": 1})"));
    EXPECT_FALSE(en.subtitle);
    EXPECT_EQ(en.keywords, "");
    EXPECT_EQ(raws(en.given()), std::vector<std::string>{"keywords"});
    // Encoding writes locale first, then only the given fields.
    EXPECT_EQ(JsonText::body(en.encode()), R"({"locale":"en-US","keywords":""})");

    // Indexing by field gives read-write access to the matching member: assigning a value gives
    // the field, and assigning nullopt takes it out of given().
    en[F::supportUrl] = "https://example.com";
    EXPECT_EQ(en.supportUrl, "https://example.com");
    en[F::keywords] = std::nullopt;
    EXPECT_EQ(raws(en.given()), std::vector<std::string>{"supportUrl"});

    // locale is required, and a field must be a string or null.
    EXPECT_THROW(decodeValue<LocaleText>(Json({{"name", "x"}})), DecodeError);
    EXPECT_THROW(decodeValue<LocaleText>(Json({{"locale", "en-US"}, {"name", 5}})), DecodeError);
}

TEST(LocaleTextModel, OverKeepsWhatThisTextGivesEmptyIncluded) {
    LocaleText top("de-DE");
    top.name = "A";
    top.subtitle = "";
    LocaleText base("en-US");
    base.name = "B";
    base.subtitle = "Sub";
    base.description = "D";
    // over takes from base only what this text leaves none. An empty subtitle counts as given and
    // is kept, the locale stays this text's, and base is left as it was.
    auto laid = top.over(base);
    EXPECT_EQ(laid.locale, "de-DE");
    EXPECT_EQ(laid.name, "A");
    EXPECT_EQ(laid.subtitle, "");
    EXPECT_EQ(laid.description, "D");
    EXPECT_FALSE(laid.keywords);
    EXPECT_EQ(base.name, "B") << "the base is unchanged";
}

// changes yields a text holding only the fields this one gives that differ from the current
// record, or nullopt when none differ. Against no record, an empty value is no change, but a
// non-empty one is.
TEST(LocaleTextModel, ChangesAreWhatDiffersFromAppStoreConnect) {
    LocaleText emptyKeywords("en-US");
    emptyKeywords.keywords = "";
    EXPECT_FALSE(emptyKeywords.changes(std::nullopt)) << "clearing what isn't there is no change";

    LocaleText named("en-US");
    named.name = "Harbor";
    auto change = named.changes(std::nullopt);
    ASSERT_TRUE(change);
    EXPECT_EQ(raws(change->given()), std::vector<std::string>{"name"});

    LocaleText current("en-US");
    current.description = "Old";
    current.subtitle = "Kept";
    current.name = "Cafe\xcc\x81"; // decomposed
    LocaleText clearing("en-US");
    clearing.description = "";
    // Only description is given, so subtitle and name on the current record play no part and the
    // change holds description alone.
    change = clearing.changes(current);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->description, "");
    EXPECT_EQ(raws(change->given()), std::vector<std::string>{"description"});

    LocaleText same("en-US");
    same.name = "Caf\xc3\xa9"; // precomposed: the same text
    same.description = "Old";
    // Fields this text leaves none are not compared, and the name equals the decomposed one under
    // Unicode equality, so nothing changes.
    EXPECT_FALSE(same.changes(current)) << "App Store Connect's other fields are no change";

    // The locale is never compared; the change carries this text's locale as written.
    LocaleText other("EN-us"); // the locale is never compared
    other.description = "New";
    change = other.changes(current);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->locale, "EN-us");
    EXPECT_EQ(change->description, "New");
}

// Equality compares each field with unicodeEqual, so composed and decomposed forms match, while
// none and an empty string still differ. unicodeEqual neither folds case nor drops accents.
TEST(LocaleTextModel, EqualityComparesUnicodeTextAndKeepsNoneApartFromEmpty) {
    LocaleText a("en-US"), b("en-US");
    a.name = "Caf\xc3\xa9";
    b.name = "Cafe\xcc\x81";
    EXPECT_EQ(a, b);
    b.subtitle = "";
    EXPECT_NE(a, b);
    EXPECT_TRUE(unicodeEqual("Å", "A\xcc\x8a"));
    EXPECT_FALSE(unicodeEqual("Å", "A"));
    EXPECT_FALSE(unicodeEqual("a", "A"));
}

TEST(StoreTextModels, ReadTheServicesRecords) {
    // StoreAppInfo requires texts, and live defaults to false when missing. Each text requires a
    // locale, and its fields accept strings or null but not arrays.
    auto info = decodeValue<StoreAppInfo>(JsonText::parse(R"({"texts": [{"locale": "en-US", "name": "Harbor"}]})"));
    EXPECT_FALSE(info.live);
    EXPECT_EQ(info.texts[0].name, "Harbor");
    EXPECT_FALSE(info.texts[0].subtitle);
    EXPECT_THROW(decodeValue<StoreAppInfo>(Json({{"live", true}})), DecodeError);
    EXPECT_THROW(decodeValue<StoreAppInfoText>(Json({{"name", "x"}})), DecodeError);
    auto text = decodeValue<StoreVersionText>(Json({{"locale", "de-DE"}, {"promotionalText", ""}, {"supportUrl", nullptr}}));
    EXPECT_EQ(text.promotionalText, "");
    EXPECT_FALSE(text.supportUrl);
    EXPECT_THROW(decodeValue<StoreVersionText>(Json({{"locale", "de-DE"}, {"keywords", Json::array()}})), DecodeError);
}

TEST(ReviewInfoModel, FromTheServicesRecordFalseBecomesNone) {
    // An empty record decodes with demoAccountRequired false, and converting it gives an empty
    // ReviewInfo. A false flag from the service becomes none, a true one stays true, and
    // contactPhone must be a string.
    auto empty = decodeValue<ReviewDetail>(Json::object());
    EXPECT_FALSE(empty.demoAccountRequired);
    EXPECT_EQ(ReviewInfo(empty), ReviewInfo());

    auto required = decodeValue<ReviewDetail>(Json({{"demoAccountRequired", true}, {"notes", "Tap twice"}}));
    EXPECT_EQ(ReviewInfo(required).demoAccountRequired, true);
    EXPECT_EQ(ReviewInfo(required).notes, "Tap twice");
    auto notRequired = decodeValue<ReviewDetail>(Json({{"demoAccountRequired", false}}));
    EXPECT_FALSE(ReviewInfo(notRequired).demoAccountRequired);
    EXPECT_THROW(decodeValue<ReviewDetail>(Json({{"contactPhone", 5551234}})), DecodeError);
}

TEST(ReviewInfoModel, WritesOnlyWhatIsSet) {
    ReviewInfo notes;
    notes.notes = "";
    // encode writes only the fields that are set, empty strings included. fields() holds just the
    // string fields, so demoAccountRequired never appears there, and encoding then decoding gives
    // back an equal value.
    EXPECT_EQ(JsonText::compact(notes.encode()), R"({"notes":""})");
    EXPECT_EQ(notes.fields(), (std::map<std::string, std::string>{{"notes", ""}}));
    EXPECT_EQ(JsonText::compact(ReviewInfo().encode()), "{}");

    ReviewInfo full;
    full.contactEmail = "ada@example.com";
    full.demoAccountRequired = false;
    EXPECT_EQ(JsonText::compact(full.encode()), R"({"contactEmail":"ada@example.com","demoAccountRequired":false})");
    EXPECT_EQ(full.fields(), (std::map<std::string, std::string>{{"contactEmail", "ada@example.com"}}));
    EXPECT_EQ(decodeValue<ReviewInfo>(full.encode()), full);
    EXPECT_THROW(decodeValue<ReviewInfo>(Json({{"demoAccountRequired", "yes"}})), DecodeError);
}

TEST(ReviewInfoModel, MergingLetsTheArgumentWin) {
    ReviewInfo a, b;
    a.contactEmail = "a@example.com";
    a.contactPhone = "1";
    a.demoAccountRequired = true;
    b.contactPhone = "2";
    b.notes = "";
    b.demoAccountRequired = false;
    // Every field the argument sets wins, even an empty string or false, and the rest come from
    // this value; merging an empty ReviewInfo changes nothing.
    auto merged = a.merging(b);
    EXPECT_EQ(merged.contactEmail, "a@example.com");
    EXPECT_EQ(merged.contactPhone, "2");
    EXPECT_EQ(merged.notes, "");
    EXPECT_EQ(merged.demoAccountRequired, false);
    EXPECT_EQ(b.merging(ReviewInfo()), b);
}

TEST(ReviewInfoModel, ChangesAgainstAppStoreConnect) {
    ReviewInfo saysFalse;
    saysFalse.demoAccountRequired = false;
    // With no record, false matches the none that a record's false becomes, so it is no change.
    // Against a record saying true, it is the only change.
    EXPECT_FALSE(saysFalse.changes(std::nullopt));

    ReviewDetail connect;
    connect.demoAccountRequired = true;
    connect.contactPhone = "+1 555 0100";
    connect.notes = "Old notes";
    auto change = saysFalse.changes(connect);
    ASSERT_TRUE(change);
    ReviewInfo onlyFlag;
    onlyFlag.demoAccountRequired = false;
    EXPECT_EQ(*change, onlyFlag);

    ReviewInfo samePhone;
    samePhone.contactPhone = "+1 555 0100";
    // An equal phone is no change, and fields left none are never compared.
    EXPECT_FALSE(samePhone.changes(connect));

    ReviewInfo wanted;
    wanted.notes = "";           // clears App Store Connect's notes
    wanted.contactEmail = "";    // App Store Connect has none: no change
    wanted.demoAccountRequired = true; // already true: no change
    change = wanted.changes(connect);
    ASSERT_TRUE(change);
    ReviewInfo clearing;
    clearing.notes = "";
    EXPECT_EQ(*change, clearing);

    ReviewInfo needsDemo;
    needsDemo.demoAccountRequired = true;
    // true against no record is a change, because no record reads as none.
    change = needsDemo.changes(std::nullopt);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->demoAccountRequired, true);
}

TEST(ContentRightsModel, ThreeFormsOfTheDeclaration) {
    using CR = ContentRights;
    // ContentRights has three spellings. rawValue is lower case without separators, and fromRaw
    // matches it only exactly. apple() is upper case with underscores, and fromApple matches it in
    // any case but requires the underscores.
    EXPECT_EQ(CR(CR::used).apple(), "USES_THIRD_PARTY_CONTENT");
    EXPECT_EQ(CR(CR::notUsed).rawValue(), "doesnotusethirdpartycontent");
    EXPECT_EQ(CR::fromRaw("usesthirdpartycontent"), CR(CR::used));
    EXPECT_FALSE(CR::fromRaw("USESTHIRDPARTYCONTENT"));
    EXPECT_EQ(CR::fromApple("uses_third_party_content"), CR(CR::used));
    EXPECT_EQ(CR::fromApple("Does_Not_Use_Third_Party_Content"), CR(CR::notUsed));
    EXPECT_FALSE(CR::fromApple("USES THIRD PARTY CONTENT"));
    EXPECT_FALSE(CR::fromApple("usesthirdpartycontent"));
    // fromTyped takes yes and no words such as Y, Yes, TRUE, False, n and no in any case. It
    // rejects other words, surrounding spaces and the empty string.
    const std::pair<const char*, std::optional<CR>> typed[] = {
        {"Y", CR::used},   {"Yes", CR::used},      {"TRUE", CR::used},  {"False", CR::notUsed}, {"n", CR::notUsed},
        {"no", CR::notUsed}, {"maybe", std::nullopt}, {"yes ", std::nullopt}, {" yes", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [word, rights] : typed) EXPECT_EQ(CR::fromTyped(word), rights) << word;
}

TEST(AppInfoModel, AnswersAreBareStringsOrBooleans) {
    // An answer is either a flag or a text, so true and "true" differ. Numbers, null, arrays and
    // objects are rejected, and a map of answers encodes each one bare.
    auto flag = decodeValue<AgeRatingAnswer>(Json(true));
    auto text = decodeValue<AgeRatingAnswer>(Json("true"));
    EXPECT_EQ(flag, AgeRatingAnswer::ofFlag(true));
    EXPECT_EQ(text, AgeRatingAnswer::ofText("true"));
    EXPECT_NE(flag, text);
    EXPECT_NE(AgeRatingAnswer::ofFlag(false), AgeRatingAnswer::ofFlag(true));
    for (Json bad : {Json(3), Json(nullptr), Json::array(), Json::object()})
        EXPECT_THROW(decodeValue<AgeRatingAnswer>(bad), DecodeError) << bad.dump();

    std::map<std::string, AgeRatingAnswer> answers{{"gambling", AgeRatingAnswer::ofFlag(false)},
                                                   {"violenceCartoonOrFantasy", AgeRatingAnswer::ofText("infrequentormild")}};
    EXPECT_EQ(JsonText::compact(encodeValue(answers)), R"({"gambling":false,"violenceCartoonOrFantasy":"infrequentormild"})");
}

TEST(AppInfoModel, ReadsCategoriesAndOptionalAnswers) {
    // Every category member is optional and may be null. answers, state and ageRating are optional
    // too.
    auto info = decodeValue<AppInfo>(JsonText::parse(R"({
        "appInfoId": "ai1", "state": "readyfordistribution", "ageRating": "4+",
        "categories": {"primary": "GAMES", "primarySubcategories": ["GAMES_PUZZLE"], "secondary": null},
        "answers": {"gambling": false, "violenceRealistic": "none"}
    })"));
    EXPECT_EQ(info.ageRating, "4+");
    EXPECT_EQ(info.categories.primarySubcategories, std::vector<std::string>{"GAMES_PUZZLE"});
    EXPECT_FALSE(info.categories.secondary);
    ASSERT_TRUE(info.answers);
    EXPECT_EQ(info.answers->at("violenceRealistic"), AgeRatingAnswer::ofText("none"));

    auto bare = decodeValue<AppInfo>(Json({{"appInfoId", "ai2"}, {"categories", Json::object()}}));
    EXPECT_FALSE(bare.answers || bare.state || bare.ageRating);
    EXPECT_FALSE(bare.categories.primary || bare.categories.primarySubcategories || bare.categories.secondary ||
                 bare.categories.secondarySubcategories);

    // categories is required and must be an object, and each answer must be a flag or a text.
    EXPECT_THROW(decodeValue<AppInfo>(Json({{"appInfoId", "ai3"}})), DecodeError);
    EXPECT_THROW(decodeValue<AppInfo>(Json({{"appInfoId", "ai3"}, {"categories", nullptr}})), DecodeError);
    EXPECT_THROW(decodeValue<AppInfo>(Json({{"appInfoId", "ai3"}, {"categories", Json::object()}, {"answers", {{"q", 1}}}})),
                 DecodeError);
}

} // namespace ListingModelTests
