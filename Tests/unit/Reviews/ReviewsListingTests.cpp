// The list's query, rows, empty-page line and "More:" line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Reviews/ReviewsListing.h"
#include "support/Decoding.h"

namespace ReviewsListingTests {

using namespace morvu;
using ReviewsListing::Filters;

std::vector<std::pair<std::string, std::string>> items(const Query& query) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& item : query) out.emplace_back(item.name, item.value.value_or("<none>"));
    return out;
}

TEST(ReviewsListing, QueryHoldsTheGivenFiltersInOrder) {
    // Default filters send nothing.
    EXPECT_TRUE(ReviewsListing::query(Filters{}).empty());
    // Filters are given as unread only, search, countries and before. The query puts before ahead
    // of countries and joins the countries with commas.
    const Filters all{true, "two words", std::vector<std::string>{"se", "eu"}, 9007199254740993LL};
    EXPECT_EQ(items(ReviewsListing::query(all)), (std::vector<std::pair<std::string, std::string>>{
                                                     {"unread", "true"},
                                                     {"q", "two words"},
                                                     {"before", "9007199254740993"},
                                                     {"countries", "se,eu"},
                                                 }));
    // An unread flag of false is left out, while an empty search is still sent.
    EXPECT_EQ(items(ReviewsListing::query(Filters{false, "", std::nullopt, std::nullopt})),
              (std::vector<std::pair<std::string, std::string>>{{"q", ""}}))
        << "an empty search is still sent";
}

// Countries decide the wording first, then unread; neither search nor a before ID changes it.
TEST(ReviewsListing, EmptyPageLineDependsOnRegionsAndUnreadOnly) {
    const std::vector<std::string> se{"se"};
    EXPECT_EQ(ReviewsListing::emptyPage(Filters{true, std::nullopt, se, std::nullopt}), "No unread reviews from those countries.");
    EXPECT_EQ(ReviewsListing::emptyPage(Filters{false, std::nullopt, se, std::nullopt}), "No reviews from those countries.");
    EXPECT_EQ(ReviewsListing::emptyPage(Filters{true, std::nullopt, std::nullopt, std::nullopt}), "No unread reviews.");
    EXPECT_EQ(ReviewsListing::emptyPage(Filters{false, "refund", std::nullopt, 5}), "No reviews yet.");
}

TEST(ReviewsListing, MoreLineRepeatsTheFiltersWithTheLastId) {
    const auto page = test::read<ReviewPage>(R"({"hasMore": true, "reviews": [
        {"reviewId": 7, "storefront": "se", "rating": 4, "body": "b", "author": "a", "writtenAt": "2026-03-01T09:00:00Z"},
        {"reviewId": 5, "storefront": "se", "rating": 4, "body": "b", "author": "a", "writtenAt": "2026-03-01T08:00:00Z"}]})");
    // The last review's ID, 5, becomes --before; with no app and no suffix, nothing else is added.
    EXPECT_EQ(ReviewsListing::more(page, Filters{}, std::nullopt, ""), "More: morvu reviews --before 5");
    // The page's last ID replaces the filters' before of 99. The search containing a space is
    // shell-quoted inside --search=, the app follows, and then the suffix is added as given,
    // leading space included.
    const Filters all{true, "two words", std::vector<std::string>{"se", "eu"}, 99};
    EXPECT_EQ(ReviewsListing::more(page, all, 1234567, " --output csv"),
              "More: morvu reviews --before 5 --unread --regions se,eu --search='two words' --app 1234567 --output csv");
    // A one-word search needs no quotes.
    EXPECT_EQ(ReviewsListing::more(page, Filters{false, "refund", std::nullopt, std::nullopt}, std::nullopt, " --json"),
              "More: morvu reviews --before 5 --search=refund --json");

    auto last = page;
    // When the service says there is no more, there is no line.
    last.hasMore = false;
    EXPECT_FALSE(ReviewsListing::more(last, all, 1, ""));
    auto empty = page;
    empty.reviews.clear();
    EXPECT_FALSE(ReviewsListing::more(empty, all, 1, "")) << "an empty page has no last review to page from";
}

TEST(ReviewsListing, RowsKeepCustomerTextAsSent) {
    // Customer text containing an escape byte and a newline, and a second review with no title,
    // version or reply.
    const auto page = test::read<ReviewPage>(R"({"reviews": [
        {"reviewId": 9007199254740993, "storefront": "se", "rating": 5, "title": "T\u001b[31m", "body": "a\nb",
         "author": "Ada", "version": "2.1", "writtenAt": "2025-03-04T17:05:09Z", "read": true,
         "response": {"body": "Thanks", "state": "published"}},
        {"reviewId": 2, "storefront": "us", "rating": 1, "body": "", "author": "Bo", "writtenAt": "2025-03-04T17:05:09Z"}]})");
    const Table table = ReviewsListing::table(page.reviews);
    EXPECT_EQ(table.header, (std::vector<std::string>{"Review ID", "Written", "Country", "Stars", "Version", "Author",
                                                      "Title", "Review", "Read", "Reply", "Reply State"}));
    ASSERT_EQ(table.rows.size(), 2u);
    // The storefront is upper-cased and read is shown as yes or no, while the title and body keep
    // their escape byte and newline as sent.
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"9007199254740993", "2025-03-04T17:05:09Z", "SE", "5", "2.1", "Ada",
                                                       "T\x1b[31m", "a\nb", "yes", "Thanks", "published"}));
    // Absent values become empty cells, so the row keeps all eleven columns.
    EXPECT_EQ(table.rows[1], (std::vector<std::string>{"2", "2025-03-04T17:05:09Z", "US", "1", "", "Bo", "", "", "no", "", ""}));
}

} // namespace ReviewsListingTests
