/*
 * Tests decoding of StoreJob and PricesJob from JSON through the read and expectRefused helpers. A
 * job needs id, state, done and total, and the optional fields come back empty when absent or
 * null. The ID is lowered, times are parsed and normalized to UTC, and prices and adjustments are
 * read as Decimal from either numbers or strings. Wrong types and malformed values refuse the
 * whole job. finished() is false only for the exact states "running" and "undoing".
 */
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "support/Decoding.h"

namespace StoreModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

// Shorthand that takes the parsed Decimal directly, for literals that are valid decimals.
Decimal dec(std::string_view text) { return Decimal::parse(text).value(); }

} // namespace

// --- jobs ---

TEST(StoreJobModels, ReadsARunningJobWithOnlyItsRequiredFields) {
    // Only the four required fields are given, so each optional comes back empty and canUndo
    // false.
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

// The comparison is exact and case-sensitive, so "Running" and "running " count as finished, and
// so does an unknown state like "paused".
TEST(StoreJobModels, OnlyRunningAndUndoingAreStillMoving) {
    for (auto [state, finished] : std::initializer_list<std::pair<const char*, bool>>{
             {"running", false}, {"undoing", false}, {"done", true}, {"failed", true},
             {"undone", true}, {"paused", true}, {"Running", true}, {"running ", true}}) {
        // A default job with only state set, so finished() depends on state alone.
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
    // The upper-case ID in the input is stored lowered.
    EXPECT_EQ(job.id.text, "1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    EXPECT_TRUE(job.finished());
    // An impossible day of the month is kept as given, because day fields are plain text.
    EXPECT_EQ(job.startsOn, "2026-02-30") << "days stay text, unchecked";
    // undoUntil is parsed as a time and formats back in UTC with a trailing Z.
    EXPECT_EQ(IsoDate::format(*job.undoUntil), "2026-03-01T09:00:00Z");
    ASSERT_TRUE(job.details);
    const auto& d = *job.details;
    EXPECT_TRUE(d.existingSubscribers);
    EXPECT_EQ(d.countries, 175);
    ASSERT_EQ(d.ownPrices->size(), 2u);
    // An own price by "given" has no by, and one by "percent" has by but no price; both are
    // accepted.
    EXPECT_FALSE(d.ownPrices->at(0).by);
    EXPECT_EQ(d.ownPrices->at(1).by, dec("-12.5"));
    EXPECT_FALSE(d.ownPrices->at(1).price);
    EXPECT_EQ(d.changes->at(0).from, "3.99");
    // by is read from the string "0.1" here and from the number -12.5 above, so both JSON forms
    // decode to Decimal.
    EXPECT_EQ(d.changes->at(1).by, dec("0.1"));
    EXPECT_FALSE(d.changes->at(1).from);
    EXPECT_EQ(d.discount, -25);
    // An empty array stays an empty vector, not an absent value.
    EXPECT_EQ(d.removedCountries, std::vector<std::string>{});
    // The +02:00 offset is moved to UTC, so 09:00 becomes 07:00.
    EXPECT_EQ(IsoDate::format(*d.publishStart), "2026-03-01T07:00:00Z");
    EXPECT_EQ(d.newCountries, "off");
}

TEST(StoreJobModels, ReadsEmptyAndNullDetails) {
    auto empty = read<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "running",
                                    "done": 1, "total": 2, "details": {}, "canUndo": null})");
    // An empty details object is present with every field empty, and a null canUndo reads as
    // false.
    ASSERT_TRUE(empty.details);
    EXPECT_FALSE(empty.details->existingSubscribers);
    EXPECT_FALSE(empty.details->product);
    EXPECT_FALSE(empty.details->ownPrices);
    EXPECT_FALSE(empty.details->publishStart);
    EXPECT_FALSE(empty.canUndo);

    auto none = read<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "running",
                                   "done": 1, "total": 2, "details": null})");
    // A null details reads as absent, unlike the empty object above.
    EXPECT_FALSE(none.details);
}

TEST(StoreJobModels, RefusesAJobThatIsNotWhatItShouldBe) {
    // The shared start of each refused job, with the remaining fields varied per case.
    const std::string head = R"({"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "state": "done", )";
    // Missing done is refused, and the next line covers missing total.
    expectRefused<StoreJob>(head + R"("total": 2})");
    expectRefused<StoreJob>(head + R"("done": 1})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "canUndo": "yes"})");
    // Fractional seconds in a time are refused, as is a word in place of a time on the next line.
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "undoUntil": "2026-03-01T09:00:00.5Z"})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "undoUntil": "tomorrow"})");
    // Nested values are checked too: a count as a string, an own price with only a storefront, and
    // a by that is not a decimal.
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "details": {"countries": "12"}})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "details": {"ownPrices": [{"storefront": "se"}]}})");
    expectRefused<StoreJob>(head + R"("done": 1, "total": 2, "details": {"changes": [{"storefront": "se", "to": "1", "how": "given", "by": "lots"}]}})");
    // A truncated ID and a numeric ID are both refused.
    expectRefused<StoreJob>(R"({"id": "1b4e28ba-2fa1-11d2-883f", "state": "done", "done": 1, "total": 2})");
    expectRefused<StoreJob>(R"({"id": 12, "state": "done", "done": 1, "total": 2})");
}

TEST(StoreJobModels, ReadsAPricesJobWhateverTheCaseOfItsID) {
    auto upper = read<PricesJob>(R"({"jobId": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427", "total": 175})");
    auto lower = read<PricesJob>(R"({"jobId": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "total": 175})");
    // IDs differing only in case compare equal once read.
    EXPECT_EQ(upper.jobId, lower.jobId);
    EXPECT_EQ(upper.total, 175);
    // Both jobId and total are required.
    expectRefused<PricesJob>(R"({"jobId": "1b4e28ba-2fa1-11d2-883f-0016d3cca427"})");
    expectRefused<PricesJob>(R"({"total": 3})");
}

} // namespace StoreModelTests
