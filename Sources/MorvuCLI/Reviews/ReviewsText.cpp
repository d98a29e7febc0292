#include "MorvuCLI/Reviews/ReviewsText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "MorvuCLI/Account/AccountText.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Terminal/TextLayout.h"

namespace morvu::ReviewsText {
namespace {

constexpr std::int64_t pageWidth = 80;
// Five stars and two spaces: the facts, text and reply start under the title.
constexpr std::string_view indent = "       ";
constexpr std::int64_t textWidth = pageWidth - 7;
constexpr std::int64_t replyWidth = pageWidth - 7 - 2;
constexpr std::string_view replyIndent = "         ";

// A title, a fact or a paragraph is one line: a line break or a tab in it shows as a space.
std::string shown(std::string_view text) { return Unicode::onOneLine(text); }

std::int64_t characters(std::string_view text) { return static_cast<std::int64_t>(Unicode::graphemeCount(text)); }

std::string repeated(std::string_view text, std::int64_t times) {
    std::string out;
    for (std::int64_t i = 0; i < times; ++i) out += text;
    return out;
}

// Always five stars: a rating outside 1 to 5 neither adds stars nor takes them away.
std::string stars(std::int64_t rating) {
    const std::int64_t filled = std::clamp<std::int64_t>(rating, 0, 5);
    return repeated("\u2605", filled) + repeated("\u2606", 5 - filled);
}

std::string heading(const Review& review, TextStyle style) {
    const std::string shownStars = stars(review.rating);
    const std::string title = shown(review.title.value_or(""));
    const std::string id = std::to_string(review.reviewId);
    const std::int64_t gap =
        std::max<std::int64_t>(3, pageWidth - characters(shownStars) - 2 - characters(title) - characters(id));
    return shownStars + "  " + style.bold(title) + std::string(static_cast<std::size_t>(gap), ' ') + style.dim(id);
}

std::string facts(const Review& review, TextStyle style, Clock::Moment now) {
    std::vector<std::string> parts{shown(Unicode::asciiUppered(review.storefront))};
    if (review.version) parts.push_back(shown(*review.version));
    parts.push_back(shown(review.author));
    parts.push_back(Format::ago(review.writtenAt, now));
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : " \u00B7 ") + part;
    if (review.read) return std::string(indent) + style.dim(joined);
    return std::string(indent) + style.dim(joined + " \u00B7") + " " + style.bold("unread");
}

void addText(std::vector<std::string>& block, std::string_view body) {
    for (std::string_view paragraph : Unicode::nonEmptyLines(body))
        for (const auto& line : wrapped(shown(paragraph), textWidth)) block.push_back(std::string(indent) + line);
}

void addReply(std::vector<std::string>& block, const ReviewReply& reply, TextStyle style) {
    const std::string header = "\u21B3 Your reply (" + shown(reply.state) + "):";
    // A line feed in the reply stays inside its word, as the wrap keeps it; every other control
    // character goes.
    const auto lines = wrapped(header + " " + Unicode::withoutControls(reply.body, "\n"), replyWidth);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i > 0) {
            block.push_back(std::string(replyIndent) + line);
        } else if (line.starts_with(header)) {
            block.push_back(std::string(indent) + style.dim(header) + line.substr(header.size()));
        } else {
            // A state too long for one line: the header's first part stands dim on its own.
            block.push_back(std::string(indent) + style.dim(line));
        }
    }
}

} // namespace

std::vector<std::string> review(const Review& review, TextStyle style, Clock::Moment now) {
    std::vector<std::string> block{heading(review, style), facts(review, style, now)};
    addText(block, review.body);
    if (review.response) addReply(block, *review.response, style);
    return block;
}

std::vector<std::string> lines(const std::vector<Review>& reviews, TextStyle style, Clock::Moment now) {
    std::vector<std::vector<std::string>> blocks;
    blocks.reserve(reviews.size());
    for (const auto& each : reviews) blocks.push_back(review(each, style, now));
    return TextLayout::joined(blocks);
}

} // namespace morvu::ReviewsText
