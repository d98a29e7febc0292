#pragma once
// One page of an app's reviews as the list asks for it and passes it on: the query of the filters,
// the rows for other programs, the line of an empty page and the "More:" line that fetches the
// next, older page with the same filters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Reviews/Reviews.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Table.h"

namespace morvu::ReviewsListing {

struct Filters {
    bool unread = false;
    std::optional<std::string> search;                 // passed on as typed, empty included
    std::optional<std::vector<std::string>> regions;   // region words as the regions grammar read them
    std::optional<std::int64_t> before;                // a review ID: the page older than it
};

// unread=true, q, before and countries, each only when its filter is given, in that order.
Query query(const Filters& filters);

// Eleven columns, one row per review in the page's order; customer text is kept as sent.
Table table(const std::vector<Review>& reviews);

// The one line of a page without reviews; only --regions and --unread choose it.
std::string emptyPage(const Filters& filters);

// "More: morvu reviews --before <last ID>" with the filters, the app (when one was named: its
// App Store ID) and the output form repeated; nothing when the page is empty or the last one.
std::optional<std::string> more(const ReviewPage& page, const Filters& filters, std::optional<std::int64_t> app,
                                std::string_view again);

} // namespace morvu::ReviewsListing
