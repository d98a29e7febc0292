// A page of support email as the list asks for it and pages on: the query and the "More:" line.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Email/EmailListing.h"
#include "support/Moments.h"

namespace EmailListingTests {

using namespace morvu;
using EmailListing::Filters;

// Flattens a Query into name and value pairs in iteration order, so a whole query can be compared
// with one EXPECT_EQ; a value can be absent.
std::vector<std::pair<std::string, std::optional<std::string>>> items(const Query& query) {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    for (const auto& item : query) out.emplace_back(item.name, item.value);
    return out;
}

// Builds a thread with only its last message time set, which is all the More line needs in these
// cases.
EmailThread lastAt(const char* iso) {
    EmailThread thread;
    thread.lastMessageAt = test::at(iso);
    return thread;
}

// The folder goes out lower-cased ("Done" becomes "done") and the items keep the order folder, q,
// before. Unset options add nothing, so empty filters give an empty query.
TEST(EmailListing, QueryPassesTheOptionsOnInOrder) {
    EXPECT_TRUE(EmailListing::query({}).empty());
    using Items = decltype(items({}));
    EXPECT_EQ(items(EmailListing::query({"Done", "refund & more", "2025-03-04T17:05:09.000Z"})),
              (Items{{"folder", "done"}, {"q", "refund & more"}, {"before", "2025-03-04T17:05:09.000Z"}}));
    EXPECT_EQ(items(EmailListing::query({std::nullopt, "", std::nullopt})), (Items{{"q", ""}}))
        << "an empty search is still sent";
    EXPECT_EQ(items(EmailListing::query({std::nullopt, std::nullopt, "not a time"})), (Items{{"before", "not a time"}}))
        << "the service judges --before";
}

TEST(EmailListing, PagingMomentIsUtcWithMilliseconds) {
    // The moment is moved to UTC, so 09:05:09 at -08:00 becomes 17:05:09Z. Three fraction digits
    // are written even when they are zero, so 7 ms becomes .007.
    EXPECT_EQ(EmailListing::pagingMoment(test::at("2025-03-04T09:05:09-08:00")), "2025-03-04T17:05:09.000Z");
    EXPECT_EQ(EmailListing::pagingMoment(test::at("1999-12-31T23:59:59Z") + std::chrono::milliseconds(7)),
              "1999-12-31T23:59:59.007Z");
    // A moment whose year has four digits only west of UTC keeps its offset after the fraction.
    EXPECT_EQ(EmailListing::pagingMoment(*IsoDate::read("9999-12-31T23:30:00-01:00") + std::chrono::milliseconds(250)),
              "9999-12-31T23:30:00.250-01:00");
}

// The --before value is the final thread's time, 17:05:09.000Z, and it replaces any --before in
// the filters. --app comes first and the folder keeps its case. The search uses the --search= form
// so that a value like -x, or an empty one, stays attached; it is quoted when it holds a space or
// is empty.
TEST(EmailListing, MoreLineRepeatsTheOptions) {
    const std::vector<EmailThread> page{lastAt("2025-03-05T10:00:00Z"), lastAt("2025-03-04T17:05:09Z")};
    struct Case {
        Filters filters;
        std::optional<std::int64_t> app;
        const char* line;
    };
    const std::vector<Case> cases{
        {{}, std::nullopt, "More: morvu email --before 2025-03-04T17:05:09.000Z"},
        {{"Done", "refund", "2025-03-06T00:00:00.000Z"},
         1234567,
         "More: morvu email --app 1234567 --folder Done --search=refund --before 2025-03-04T17:05:09.000Z"},
        {{std::nullopt, "two words", std::nullopt}, std::nullopt,
         "More: morvu email --search='two words' --before 2025-03-04T17:05:09.000Z"},
        {{std::nullopt, "-x", std::nullopt}, std::nullopt, "More: morvu email --search=-x --before 2025-03-04T17:05:09.000Z"},
        {{std::nullopt, "", std::nullopt}, std::nullopt, "More: morvu email --search='' --before 2025-03-04T17:05:09.000Z"},
        {{"my folder", std::nullopt, std::nullopt}, std::nullopt,
         "More: morvu email --folder 'my folder' --before 2025-03-04T17:05:09.000Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(EmailListing::more(page, c.filters, c.app), c.line);
    // An empty page gives no More line, whatever the filters.
    EXPECT_EQ(EmailListing::more({}, {"Done", "refund", std::nullopt}, 1), std::nullopt);
}

} // namespace EmailListingTests
