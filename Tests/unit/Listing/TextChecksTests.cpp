#include <gtest/gtest.h>

#include "MorvuCLI/Listing/TextChecks.h"

namespace morvu::TextChecksTests {
namespace {

using Level = Finding::Level;

std::string times(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// A language that App Review would take as it is: every required field set, nothing to warn of.
LocaleText complete(const std::string& locale) {
    LocaleText text(locale);
    text.name = "Koala Notes";
    text.description = "Notes for koalas.";
    text.keywords = "eucalyptus,trees";
    text.supportUrl = "https://example.com/support";
    return text;
}

std::vector<Finding> checkOne(const LocaleText& text) { return TextChecks::texts({{text.locale, text}}, std::nullopt, false); }

std::vector<std::string> messages(const std::vector<Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(f.message);
    return out;
}

TEST(TextChecks, CountsCharactersAsPeopleSeeThemAndKeywordsInBytes) {
    const std::string eAcute = "\xC3\xA9";          // é, two bytes
    const std::string eCombining = "e\xCC\x81";     // e and a combining accent: one character
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // one character
    struct Case {
        ListingField field;
        std::string text;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {ListingField::name, times(eCombining, 30), std::nullopt},
        {ListingField::name, times(eCombining, 31), "en-US: name is 31 characters, 30 at most."},
        {ListingField::subtitle, times(family, 30), std::nullopt},
        {ListingField::subtitle, times(family, 31), "en-US: subtitle is 31 characters, 30 at most."},
        {ListingField::description, times("a", 4000), std::nullopt},
        {ListingField::description, times("a", 4001), "en-US: description is 4001 characters, 4000 at most."},
        {ListingField::whatsNew, times(eAcute, 4001), "en-US: what's new is 4001 characters, 4000 at most."},
        {ListingField::promotionalText, times(eAcute, 170), std::nullopt},
        {ListingField::promotionalText, times("b", 171), "en-US: promotional text is 171 characters, 170 at most."},
        {ListingField::keywords, times("k", 100), std::nullopt},
        {ListingField::keywords, times(eAcute, 50), std::nullopt},
        {ListingField::keywords, times(eAcute, 51), "en-US: keywords are 102 bytes, 100 at most."},
        {ListingField::keywords, times("k", 101), "en-US: keywords are 101 bytes, 100 at most."},
    };
    for (const auto& c : cases) {
        LocaleText text = complete("en-US");
        text[c.field] = c.text;
        std::vector<Finding> expected;
        if (c.message) expected.push_back({Level::error, "limit", "en-US", *c.message});
        EXPECT_EQ(checkOne(text), expected) << c.field.rawValue() << " of " << c.text.size() << " bytes";
    }
}

TEST(TextChecks, RefusesANameOfOneCharacterButLeavesAnEmptyOneToTheRequiredRule) {
    LocaleText text = complete("en-US");
    text.name = "\xF0\x9F\x90\xA8"; // one emoji, four bytes
    EXPECT_EQ(checkOne(text), (std::vector<Finding>{{Level::error, "limit", "en-US", "en-US: name is under 2 characters."}}));
    text.name = "";
    EXPECT_EQ(messages(checkOne(text)), (std::vector<std::string>{"en-US: no name, which App Review needs."}));
}

TEST(TextChecks, NamesWhatIsNotAWebAddress) {
    struct Case {
        const char* text;
        bool web;
    };
    const Case cases[] = {
        {"https://example.com", true},
        {"HTTP://EXAMPLE.COM/Help?a=1&b=%20#top", true},
        {"https://user:pass@example.com:8443/p", true},
        {"http://[::1]:8080/", true},
        {"https://b\xC3\xBC" "cher.de/\xC3\xBC", true},
        {"example.com", false},
        {"www.example.com/help", false},
        {"mailto:help@example.com", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {"ftp://example.com", false},
        {"javascript:alert(1)", false},
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com:80a/", false},
        {"https://example.com/%zz", false},
        {" https://example.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TextChecks::isWebAddress(c.text), c.web) << c.text;

    LocaleText text = complete("en-US");
    text.supportUrl = "example.com/help";
    text.privacyChoicesUrl = "ftp://example.com";
    EXPECT_EQ(checkOne(text),
              (std::vector<Finding>{
                  {Level::error, "url", "en-US", "en-US: support URL isn't a web address: example.com/help"},
                  {Level::error, "url", "en-US", "en-US: privacy choices URL isn't a web address: ftp://example.com"},
              }))
        << "a support URL that is set, even badly, satisfies the required rule";
}

TEST(TextChecks, WarnsOfPlaceholderTextQuotingItAsWritten) {
    struct Case {
        const char* subtitle;
        std::optional<std::string> quoted;
    };
    const Case cases[] = {
        {"Lorem Ipsum dolor", "Lorem Ipsum"},
        {"Put YOUR TEXT here", "YOUR TEXT"},
        {"FIXME: write", "FIXME"},
        {"TBD, then placeholder", "placeholder"},
        {"fixme later", std::nullopt},
        {"Placeholders galore", std::nullopt},
        {"lorem  ipsum", std::nullopt},
        {"TODOs", std::nullopt},
    };
    for (const auto& c : cases) {
        LocaleText text = complete("en-US");
        text.subtitle = c.subtitle;
        std::vector<Finding> expected;
        if (c.quoted)
            expected.push_back(
                {Level::warning, "placeholder", "en-US", "en-US: subtitle has \"" + *c.quoted + "\", which reads as placeholder text."});
        EXPECT_EQ(checkOne(text), expected) << c.subtitle;
    }

    LocaleText text = complete("en-US");
    text.marketingUrl = "https://example.com/TODO";
    text.description = "TODO";
    EXPECT_EQ(messages(checkOne(text)),
              (std::vector<std::string>{"en-US: description has \"TODO\", which reads as placeholder text.",
                                        "en-US: marketing URL has \"TODO\", which reads as placeholder text."}));
}

TEST(TextChecks, RequiresWhatAppReviewNeedsAndWhatsNewForAnUpdate) {
    LocaleText sparse("de-DE");
    sparse.name = "Koala";
    sparse.description = " "; // spaces are not empty
    EXPECT_EQ(TextChecks::texts({{"de-DE", sparse}}, std::nullopt, false),
              (std::vector<Finding>{{Level::error, "required", "de-DE", "de-DE: no keywords and support URL, which App Review needs."}}));
    EXPECT_EQ(messages(TextChecks::texts({{"de-DE", sparse}}, std::nullopt, true)),
              (std::vector<std::string>{"de-DE: no keywords, support URL and what's new, which App Review needs."}));
    LocaleText updated = complete("de-DE");
    updated.whatsNew = "Neu";
    EXPECT_TRUE(TextChecks::texts({{"de-DE", updated}}, std::nullopt, true).empty());
}

TEST(TextChecks, WarnsOfWhatATranslationLacksBesideThePrimaryLanguage) {
    LocaleText primary = complete("en-US");
    primary.subtitle = "Notes";
    primary.marketingUrl = "https://example.com";
    LocaleText german = complete("de-DE");
    german.subtitle = " ";
    LocaleText french = complete("fr-FR");
    const std::map<std::string, LocaleText> texts{{"en-US", primary}, {"de-DE", german}, {"fr-FR", french}};

    EXPECT_EQ(TextChecks::texts(texts, "en-US", false),
              (std::vector<Finding>{
                  {Level::warning, "missing", "de-DE", "de-DE: no marketing URL, which en-US has."},
                  {Level::warning, "missing", "fr-FR", "fr-FR: no subtitle and marketing URL, which en-US has."},
              }))
        << "languages in code order; the primary language is never blamed";
    EXPECT_TRUE(TextChecks::texts(texts, "ja", false).empty()) << "a primary language without texts compares nothing";
    EXPECT_TRUE(TextChecks::texts(texts, std::nullopt, false).empty());
    EXPECT_TRUE(TextChecks::texts({}, "en-US", true).empty());
}

TEST(TextChecks, WarnsOfKeywordsThatWasteBytes) {
    struct Case {
        const char* name;
        const char* keywords;
        std::vector<std::string> messages;
    };
    const std::string spaces = "en-US: keywords have spaces after commas, which use up bytes of the 100.";
    const Case cases[] = {
        {"Koala", "a, b,c", {spaces}},
        {"Koala", "a,b,\tc", {spaces}},
        {"Koala", "a,b,,c", {}},
        {"Koala", "a,b, ", {spaces}},
        {"Koala", " a,b", {}},
        {"Koala", "Photo,photo,PHOTO", {"en-US: the keywords have \"photo\" twice."}},
        {"Koala", "b,a,a,b,c", {"en-US: the keywords have \"a\" and \"b\" twice."}},
        {"Foto-Fix Studio", "fix,studio tools,foto",
         {"en-US: the keywords repeat \"fix\" and \"foto\" from the name or subtitle, which the App Store searches anyway."}},
        {"Caf\xC3\xA9 K\xC3\xB6ln", "K\xC3\x96LN,cafe\xCC\x81,caf\xC3\xA9",
         {"en-US: the keywords have \"caf\xC3\xA9\" twice.",
          "en-US: the keywords repeat \"k\xC3\xB6ln\", \"cafe\xCC\x81\" and \"caf\xC3\xA9\" from the name or subtitle, "
          "which the App Store searches anyway."}},
    };
    for (const auto& c : cases) {
        LocaleText text = complete("en-US");
        text.name = c.name;
        text.keywords = c.keywords;
        EXPECT_EQ(messages(TextChecks::keywords(text, "en-US")), c.messages) << c.keywords;
        for (const auto& f : TextChecks::keywords(text, "en-US")) {
            EXPECT_EQ(f.level, Level::warning);
            EXPECT_EQ(f.rule, "keywords");
            EXPECT_EQ(f.locale, "en-US");
        }
    }
    LocaleText subtitled = complete("en-US");
    subtitled.subtitle = "Trees and more";
    EXPECT_EQ(messages(TextChecks::keywords(subtitled, "en-US")),
              (std::vector<std::string>{"en-US: the keywords repeat \"trees\" from the name or subtitle, which the App "
                                        "Store searches anyway."}));
    subtitled.keywords = "";
    EXPECT_TRUE(TextChecks::keywords(subtitled, "en-US").empty());
}

TEST(TextChecks, OrdersOneLanguagesFindingsFieldByFieldThenByRule) {
    LocaleText text("en-US");
    text.name = "X";
    text.subtitle = times("s", 31) + " TODO";
    text.keywords = "x, y";
    text.supportUrl = "support";
    EXPECT_EQ(TextChecks::texts({{"en-US", text}}, std::nullopt, false),
              (std::vector<Finding>{
                  {Level::error, "limit", "en-US", "en-US: subtitle is 36 characters, 30 at most."},
                  {Level::warning, "placeholder", "en-US", "en-US: subtitle has \"TODO\", which reads as placeholder text."},
                  {Level::error, "url", "en-US", "en-US: support URL isn't a web address: support"},
                  {Level::error, "limit", "en-US", "en-US: name is under 2 characters."},
                  {Level::error, "required", "en-US", "en-US: no description, which App Review needs."},
                  {Level::warning, "keywords", "en-US", "en-US: keywords have spaces after commas, which use up bytes of the 100."},
                  {Level::warning, "keywords", "en-US",
                   "en-US: the keywords repeat \"x\" from the name or subtitle, which the App Store searches anyway."},
              }));
}

} // namespace
} // namespace morvu::TextChecksTests
