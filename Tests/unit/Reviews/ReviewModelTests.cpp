// Customer reviews as the service sends them.
#include <gtest/gtest.h>

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Reviews/Reviews.h"
#include "support/Decoding.h"

namespace ReviewModelTests {

using namespace morvu;

namespace {

using morvu::test::read;
using morvu::test::expectRefused;

} // namespace

TEST(ReviewModels, ReadsAPageOfReviews) {
    // The first review fills every field. The second tries edge cases: a negative ID, a rating of
    // 7, empty strings, no version, a null read and response, and a date with an offset.
    auto page = read<ReviewPage>(R"({"reviews": [
        {"reviewId": 9007199254740993, "storefront": "se", "rating": 5, "title": "Lovely", "body": "Line one\nLine two",
         "author": "Ada", "version": "2.1", "writtenAt": "2026-03-01T09:00:00Z", "read": true,
         "response": {"body": "Thanks!", "state": "published"}, "helpful": 3},
        {"reviewId": -4, "storefront": "US", "rating": 7, "title": "", "body": "", "author": "",
         "writtenAt": "2026-03-01T10:00:00-05:00", "read": null, "response": null}
    ], "hasMore": true})");
    ASSERT_EQ(page.reviews.size(), 2u);
    EXPECT_TRUE(page.hasMore);
    const auto& first = page.reviews[0];
    EXPECT_EQ(first.reviewId, 9007199254740993LL) << "a 64-bit ID is read exactly, not through a double";
    EXPECT_EQ(first.body, "Line one\nLine two");
    EXPECT_TRUE(first.read);
    EXPECT_EQ(first.response->state, "published");

    const auto& second = page.reviews[1];
    EXPECT_EQ(second.rating, 7);
    EXPECT_EQ(second.title, "") << "an empty title is present";
    EXPECT_FALSE(second.version);
    EXPECT_FALSE(second.read);
    EXPECT_FALSE(second.response);
    // 10:00 at -05:00 is 15:00 UTC, and the date is written back in UTC.
    EXPECT_EQ(IsoDate::format(second.writtenAt), "2026-03-01T15:00:00Z");

    // hasMore that is absent or null reads as false.
    EXPECT_FALSE(read<ReviewPage>(R"({"reviews": []})").hasMore);
    EXPECT_FALSE(read<ReviewPage>(R"({"reviews": [], "hasMore": null})").hasMore);
}

TEST(ReviewModels, RefusesAPageWithOneUnreadableReview) {
    // Holds only the keys a review needs, so each change below breaks exactly one thing.
    const Json good = JsonText::parse(
        R"({"reviewId": 1, "storefront": "se", "rating": 4, "body": "b", "author": "a", "writtenAt": "2026-03-01T09:00:00Z"})");
    // The bad review sits after a good one, so a single unreadable review refuses the whole page.
    auto page = [&good](const Json& review) { return Json{{"reviews", Json::array({good, review})}}; };
    EXPECT_NO_THROW(decodeValue<ReviewPage>(page(good)));
    // Each of these is refused: wrong types, a reply missing its body or its state, a fractional
    // rating, a date with fractional seconds, and a null body.
    for (const char* change : {
             R"({"read": "yes"})",
             R"({"response": {"body": "Thanks"}})",
             R"({"response": {"state": "pending"}})",
             R"({"title": 3})",
             R"({"reviewId": "1"})",
             R"({"rating": 4.5})",
             R"({"writtenAt": "2026-03-01T09:00:00.000Z"})",
             R"({"body": null})",
         }) {
        Json review = good;
        review.update(JsonText::parse(change));
        EXPECT_THROW(decodeValue<ReviewPage>(page(review)), DecodeError) << change;
    }
    // Removing any one required key refuses the page too.
    for (const char* key : {"reviewId", "storefront", "rating", "body", "author", "writtenAt"}) {
        Json review = good;
        review.erase(key);
        EXPECT_THROW(decodeValue<ReviewPage>(page(review)), DecodeError) << key;
    }
    // A page needs its reviews array, and hasMore, when present, must be a boolean or null.
    expectRefused<ReviewPage>(R"({"hasMore": false})");
    expectRefused<ReviewPage>(R"({"reviews": [], "hasMore": "no"})");
}

} // namespace ReviewModelTests
