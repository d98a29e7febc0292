/*
 * Turns the reviews command's filters into the service query and into its output: a page's table,
 * the line for an empty page, and the command that fetches the next page. more() repeats the same
 * filters and sets --before to the last review's ID, so paging continues from where the page
 * ended.
 */
#include "MorvuCLI/Reviews/ReviewsListing.h"

#include "MorvuCLI/Core/Json.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Store/Regions.h"

namespace morvu::ReviewsListing {
namespace {

// Commas with no spaces: {"us", "gb"} gives "us,gb".
std::string commaJoined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& word : words) out += (out.empty() ? "" : ",") + word;
    return out;
}

} // namespace

// Parameters go in a fixed order, unread, q, before, then whatever StoreCountry::query builds from
// the regions.
Query query(const Filters& filters) {
    Query items;
    if (filters.unread) items.push_back({"unread", "true"});
    if (filters.search) items.push_back({"q", *filters.search});
    if (filters.before) items.push_back({"before", std::to_string(*filters.before)});
    for (auto& item : StoreCountry::query(filters.regions)) items.push_back(std::move(item));
    return items;
}

Table table(const std::vector<Review>& reviews) {
    Table out{{"Review ID", "Written", "Country", "Stars", "Version", "Author", "Title", "Review", "Read", "Reply",
               "Reply State"},
              {}};
    for (const auto& review : reviews) {
        // One row per review, in the header's order. A missing title, version or reply becomes an
        // empty cell, and the storefront is upper-cased in ASCII.
        out.rows.push_back({
            std::to_string(review.reviewId),
            IsoDate::format(review.writtenAt),
            Unicode::asciiUppered(review.storefront),
            std::to_string(review.rating),
            review.version.value_or(""),
            review.author,
            review.title.value_or(""),
            review.body,
            review.read ? "yes" : "no",
            review.response ? review.response->body : "",
            review.response ? review.response->state : "",
        });
    }
    return out;
}

std::string emptyPage(const Filters& filters) {
    // Four messages, chosen by whether regions were given and whether only unread reviews were
    // asked for.
    if (filters.regions) return filters.unread ? "No unread reviews from those countries." : "No reviews from those countries.";
    return filters.unread ? "No unread reviews." : "No reviews yet.";
}

std::optional<std::string> more(const ReviewPage& page, const Filters& filters, std::optional<std::int64_t> app,
                                std::string_view again) {
    // No line when the service reports nothing more, or when the page is empty and so has no last
    // ID to page from.
    if (!page.hasMore || page.reviews.empty()) return std::nullopt;
    std::string line = "More: morvu reviews --before " + std::to_string(page.reviews.back().reviewId);
    if (filters.unread) line += " --unread";
    if (filters.regions) line += " --regions " + commaJoined(*filters.regions);
    // The search text is quoted as one shell word and joined to its option with "=".
    if (filters.search) line += " --search=" + Format::shellWord(*filters.search);
    if (app) line += " --app " + std::to_string(*app);
    // `again` is appended as given, after every filter and the app.
    line += again;
    return line;
}

} // namespace morvu::ReviewsListing
