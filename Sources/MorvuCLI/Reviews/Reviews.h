#pragma once
// Customer reviews as the service answers them. Only read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

// The developer's reply to a review.
struct ReviewReply {
    std::string body;
    std::string state; // the service's own word, shown as it comes

    static ReviewReply decode(const Json& j);
};

struct Review {
    std::int64_t reviewId = 0; // read as a whole 64-bit number, never through a double
    std::string storefront;
    std::int64_t rating = 0; // as Apple gives it; no range is enforced
    std::optional<std::string> title;
    std::string body;
    std::string author;
    std::optional<std::string> version;
    Moment writtenAt;
    WhenTrue read;
    std::optional<ReviewReply> response;

    static Review decode(const Json& j);
};

// One page of reviews, newest first.
struct ReviewPage {
    std::vector<Review> reviews;
    WhenTrue hasMore; // older reviews lie beyond this page

    static ReviewPage decode(const Json& j);
};

} // namespace morvu
