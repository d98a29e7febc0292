/*
 * Tests StoreCountry's reading and wording of storefront codes, territory codes and region group
 * words. parse trims blanks, including a tab and a no-break space, then takes a two-letter
 * storefront in lower case or a three-letter territory in upper case. parseOrGroup tries the group
 * words first and lowers them. regions splits a comma list, drops empty items and keeps order and
 * duplicates, but one bad item refuses the whole list. said, query and countryRefusal turn the
 * parsed values into people's text, one query item and refusal messages for --country.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Store/Regions.h"

namespace morvu::RegionsTests {

using Regions = std::optional<std::vector<std::string>>;

TEST(StoreCountry, ParsesStorefrontsAndTerritories) {
    // One row per input, paired with what parse returns, where nullopt means refused.
    struct Case {
        const char* in;
        std::optional<std::string> out;
    };
    // The cases show the case rule: "SE" lowers to "se", while "swe" is raised to "SWE".
    for (auto c : std::initializer_list<Case>{
             {" se ", "se"},
             {"SE", "se"},
             {"swe", "SWE"},
             {"\tNo\u00a0", "no"},         // a tab and a no-break space are blanks
             {"s", std::nullopt},
             {"sweden", std::nullopt},
             {"", std::nullopt},
             {"s1", std::nullopt},
             {"s\u00e9", std::nullopt},     // an accented letter
             {"se\r\n", std::nullopt},      // line breaks are not trimmed
             {"se\n", std::nullopt},
             {"s e", std::nullopt},
             {"eu", "eu"},                  // a two-letter group reads as a storefront here
             {"europe", std::nullopt},
         }) {
        // The input is streamed on failure, so the failing row is named.
        EXPECT_EQ(StoreCountry::parse(c.in), c.out) << c.in;
    }
}

// "EUR" has the shape of a three-letter territory, yet it comes back as the group "eur" rather
// than "EUR", because group words are tried before codes.
TEST(StoreCountry, ParsesGroupsBeforeCodes) {
    EXPECT_EQ(StoreCountry::parseOrGroup("EUR"), "eur");
    EXPECT_EQ(StoreCountry::parseOrGroup("Europe "), "europe");
    EXPECT_EQ(StoreCountry::parseOrGroup("AfricaMiddleEast"), "africamiddleeast");
    EXPECT_EQ(StoreCountry::parseOrGroup("Eu"), "eu");
    EXPECT_EQ(StoreCountry::parseOrGroup(" SE"), "se");
    EXPECT_EQ(StoreCountry::parseOrGroup("nordics"), std::nullopt);
    EXPECT_EQ(StoreCountry::parseOrGroup(""), std::nullopt);
}

// The cases show the list rules. " , " leaves no items and so gives nullopt. "xx1" refuses the
// whole list. Territories keep upper case while groups are lowered, as in "SWE, Europe ,jp" giving
// SWE, europe, jp.
TEST(StoreCountry, ReadsRegionListsInTheOrderTyped) {
    struct Case {
        const char* in;
        Regions out;
    };
    for (auto c : std::initializer_list<Case>{
             {"se,,no", Regions{{"se", "no"}}},
             {" , ", std::nullopt},
             {"", std::nullopt},
             {"se,xx1", std::nullopt},
             {"eu,se,eu", Regions{{"eu", "se", "eu"}}},
             {"SWE, Europe ,jp", Regions{{"SWE", "europe", "jp"}}},
             {"se\n,no", std::nullopt},
         }) {
        EXPECT_EQ(StoreCountry::regions(c.in), c.out) << c.in;
    }
}

// Codes are upper-cased for display. Two items join with "and", and more items take commas with a
// final "and" before the last, without a comma before it. An empty list gives "".
TEST(StoreCountry, SaysRegionsForPeople) {
    EXPECT_EQ(StoreCountry::said({"eu", "se", "NOR"}), "eu, SE and NOR");
    EXPECT_EQ(StoreCountry::said({"se"}), "SE");
    EXPECT_EQ(StoreCountry::said({"se", "no"}), "SE and NO");
    EXPECT_EQ(StoreCountry::said({}), "");
    // Only the held (lower-case) group words stay as they are.
    EXPECT_EQ(StoreCountry::said({"EU", "uscanada"}), "EU and uscanada");
}

// With no regions there is no query item at all. A list goes out as one "countries" value joined
// by commas, with its case kept.
TEST(StoreCountry, SendsRegionsAsOneQueryItem) {
    EXPECT_TRUE(StoreCountry::query(std::nullopt).empty());
    auto query = StoreCountry::query(Regions{{"se", "eur", "SWE"}});
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].name, "countries");
    EXPECT_EQ(query[0].value, "se,eur,SWE");
}

// Each row gives the input, the overrides and regions flags, and the expected message, where
// nullopt means accepted. A group adds the override hint only when overrides is true and the
// --regions hint only when regions is true. " EU " appears trimmed and lowered in its hint. A
// malformed code or an empty string gets the storefront-or-territory message instead.
TEST(StoreCountry, RefusesAGroupOrABadCodeForOneCountry) {
    const std::string group =
        "--country is one country, whose price Apple matches everywhere else: never eu, eur or one of Apple's regions.";
    struct Case {
        const char* in;
        bool overrides;
        bool regions;
        std::optional<std::string> out;
    };
    for (auto c : std::initializer_list<Case>{
             {"eur", true, false, group + " For one price in every euro country: --country de --override eur=4.99."},
             {"europe", true, true,
              group + " Its countries take --override, as europe=-10%, or --keep europe." +
                  " For an offer only in its countries: --regions europe."},
             {" EU ", false, true, group + " For an offer only in its countries: --regions eu."},
             {"asiapacific", false, false, group},
             {"de", true, true, std::nullopt},
             {"DEU", false, false, std::nullopt},
             {"deu1", true, true, "--country is a storefront (se) or Apple's territory (SWE)."},
             {"", false, false, "--country is a storefront (se) or Apple's territory (SWE)."},
         }) {
        EXPECT_EQ(StoreCountry::countryRefusal(c.in, c.overrides, c.regions), c.out) << c.in;
    }
}

// The refusal text is built from named and groups, so changing either word list shows up here.
TEST(StoreCountry, RefusalTextsNameTheSameWords) {
    EXPECT_EQ(std::string(StoreCountry::regionsRefusal),
              "regions are separated by commas, each " + std::string(StoreCountry::named) + ".");
    EXPECT_EQ(StoreCountry::groups.front(), "eu");
    EXPECT_EQ(StoreCountry::groups.back(), "africamiddleeast");
}

} // namespace morvu::RegionsTests
