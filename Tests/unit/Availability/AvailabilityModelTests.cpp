#include <gtest/gtest.h>

#include "MorvuCLI/Availability/Availability.h"
#include "MorvuCLI/Core/Json.h"
#include "support/Decoding.h"

namespace AvailabilityModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

} // namespace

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

} // namespace AvailabilityModelTests
