/*
 * Checks the sentences AvailabilityChange shows before and after changing where the app or a
 * product is on sale, the request body it sends, and the count of countries a finished job
 * changed. It also checks the paths AvailabilityPaths builds, and that ids which would name
 * another path are refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Availability/AvailabilityChange.h"
#include "MorvuCLI/Availability/AvailabilityPaths.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Service/Client.h"

namespace morvu::AvailabilityChangeTests {

using Regions = std::vector<std::string>;

TEST(AvailabilityChange, SentencesNameTheTargetAndTheRegionsAsSaid) {
    struct Case {
        StoreAvailabilityHow how;
        std::optional<std::string> product;
        Regions regions;
        const char* description;
        const char* done;
    };
    // Regions are joined with commas and a final "and". set adds "and nowhere else" and add says
    // "too", and with no product the target is "the app". se, no and us show upper-cased, while
    // eu, NOR and europe keep the case they were given.
    const std::vector<Case> cases{
        {StoreAvailabilityHow::set, std::nullopt, {"se", "no"}, "Puts the app on sale in SE and NO, and nowhere else",
         "Put the app on sale in SE and NO, and nowhere else"},
        {StoreAvailabilityHow::add, "pro.monthly", {"eu"}, "Puts pro.monthly on sale in eu too",
         "Put pro.monthly on sale in eu too"},
        {StoreAvailabilityHow::remove, "pro.monthly", {"us", "eu"}, "Takes pro.monthly off sale in US and eu",
         "Took pro.monthly off sale in US and eu"},
        {StoreAvailabilityHow::set, std::nullopt, {"se", "NOR", "europe"},
         "Puts the app on sale in SE, NOR and europe, and nowhere else",
         "Put the app on sale in SE, NOR and europe, and nowhere else"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AvailabilityChange::description(c.how, c.product, c.regions), c.description);
        EXPECT_EQ(AvailabilityChange::doneSentence(c.how, c.product, c.regions), c.done);
    }
}

TEST(AvailabilityChange, BodyKeepsTheRegionsAsReadAndNewCountriesOnlyWhenGiven) {
    // The body is encoded as the client sends it and then parsed back, so comparisons are of JSON
    // values, not text layout.
    auto sent = [](StoreAvailabilityHow how, Regions regions, std::optional<bool> newCountries) {
        return Json::parse(Client::encode(AvailabilityChange::body(how, regions, newCountries)));
    };
    EXPECT_EQ(sent(StoreAvailabilityHow::set, {"se", "no"}, std::nullopt),
              Json::parse(R"({"how":"set","countries":["se","no"]})"));
    // Duplicates and mixed forms are sent as given, and newCountries appears whenever it is given,
    // false included.
    EXPECT_EQ(sent(StoreAvailabilityHow::add, {"se", "se", "SWE", "eu"}, false),
              Json::parse(R"({"how":"add","countries":["se","se","SWE","eu"],"newCountries":false})"));
    EXPECT_EQ(sent(StoreAvailabilityHow::remove, {"us"}, true),
              Json::parse(R"({"how":"remove","countries":["us"],"newCountries":true})"));
}

TEST(AvailabilityChange, CountsTheCountriesAddedAndRemovedWhenTheDetailsListThem) {
    // With no details, or with details that list neither side, the count is unknown rather than
    // zero.
    EXPECT_EQ(AvailabilityChange::countriesChanged(std::nullopt), std::nullopt);
    JobDetails details;
    EXPECT_EQ(AvailabilityChange::countriesChanged(details), std::nullopt);
    // One list given, even an empty one, makes the count known: zero.
    details.removedCountries = Regions{};
    EXPECT_EQ(AvailabilityChange::countriesChanged(details), 0);
    details.addedCountries = Regions{"se", "no"};
    details.removedCountries = Regions{"dk"};
    // Added and removed countries add up: two plus one gives 3.
    EXPECT_EQ(AvailabilityChange::countriesChanged(details), 3);
}

TEST(AvailabilityPaths, ProductIdsGoInAsOneSegmentAndDotsAreRefused) {
    // Without a product, the path is the app's own availability.
    EXPECT_EQ(AvailabilityPaths::availability(1234567, std::nullopt), "/v1/apps/1234567/availability");
    // The product id goes in whole, dots and all, as one path segment.
    EXPECT_EQ(AvailabilityPaths::availability(1234567, std::string("com.quillonworks.brackwater.pro")),
              "/v1/apps/1234567/products/com.quillonworks.brackwater.pro/availability");
    EXPECT_EQ(AvailabilityPaths::introOffers(1234567, "pro_monthly"), "/v1/apps/1234567/subscriptions/pro_monthly/intro-offers");
    // "." and ".." pass the product-ID rule but would name another path.
    EXPECT_THROW(AvailabilityPaths::introOffers(1234567, ".."), CLIError);
    // Both builders refuse such ids with a CLIError.
    EXPECT_THROW(AvailabilityPaths::availability(1234567, std::string(".")), CLIError);
}

} // namespace morvu::AvailabilityChangeTests
