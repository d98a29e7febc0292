/*
 * Suggests commands for one review, each aimed at the given app: "reply" always, and "markRead"
 * only while the review is unread.
 */
#include "MorvuCLI/Reviews/ReviewNext.h"

#include <string>

namespace morvu::NextFor {

Next::Commands review(const Review& review, std::int64_t app) {
    const std::string i = std::to_string(review.reviewId);
    Next::Commands map{{"reply", Next::command(Next::words("reviews reply", {i}, "--text <reply>"), app)}};
    if (!review.read) map["markRead"] = Next::command(Next::words("reviews mark-read", {i}), app);
    return map;
}

} // namespace morvu::NextFor
