#pragma once
// Customer reviews as the service answers them. Only read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Core/Fields.h"

namespace morvu {

// The developer's reply to a review.
struct ReviewReply {
    std::string body;
    std::string state; // the service's own word, shown as it comes

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"body", &ReviewReply::body},
            Field{"state", &ReviewReply::state},
        };
    }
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

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"reviewId", &Review::reviewId},
            Field{"storefront", &Review::storefront},
            Field{"rating", &Review::rating},
            Field{"title", &Review::title},
            Field{"body", &Review::body},
            Field{"author", &Review::author},
            Field{"version", &Review::version},
            Field{"writtenAt", &Review::writtenAt},
            Field{"read", &Review::read},
            Field{"response", &Review::response},
        };
    }
};

// One page of reviews, newest first.
struct ReviewPage {
    std::vector<Review> reviews;
    WhenTrue hasMore; // older reviews lie beyond this page

    static constexpr auto wireFields() {
        return std::tuple{
            Field{"reviews", &ReviewPage::reviews},
            Field{"hasMore", &ReviewPage::hasMore},
        };
    }
};

} // namespace morvu
