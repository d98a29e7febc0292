#pragma once
// What the reviews' changes send: the read marks, and replies from the command line or from a
// JSON file of replies, with the words that say how they went.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Fields.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu {

// The body that marks reviews read: the IDs named, or, left out, every review of the app.
struct MarkRead {
    std::optional<std::vector<std::int64_t>> reviewIds;

    static constexpr auto wireFields() { return std::tuple{Field{"reviewIds", &MarkRead::reviewIds}}; }
};

// One reply: the review answered and the reply's text, unchanged.
struct ReplyItem {
    std::int64_t reviewId = 0;
    std::string body;

    static constexpr auto wireFields() {
        return std::tuple{Field{"reviewId", &ReplyItem::reviewId}, Field{"body", &ReplyItem::body}};
    }
};

struct ReplyBody {
    std::vector<ReplyItem> replies;

    static constexpr auto wireFields() { return std::tuple{Field{"replies", &ReplyBody::replies}}; }
};

namespace ReviewReplies {

// The replies of a file: a JSON array of objects each with a whole-number reviewId and a text body
// (other members ignored). A file that can't be read or isn't that fails with "<file as typed>
// isn't a JSON list of replies, each a reviewId and a body." (exit 1).
std::vector<ReplyItem> fromFile(std::string_view typed);

// "✓ Marked every review read." or "✓ Marked 3 reviews read.".
std::string markedRead(std::optional<std::size_t> named);

// The done line once n replies went, and the lines while they wait for approval.
std::string replied(std::size_t n);
std::string waiting(std::size_t n, TextStyle style);

} // namespace ReviewReplies

} // namespace morvu
