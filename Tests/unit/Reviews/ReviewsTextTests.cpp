// Reviews for people: the heading's gap, the facts and read mark, the wrapped text and reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Reviews/ReviewsText.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "support/Decoding.h"
#include "support/Moments.h"

namespace ReviewsTextTests {

using namespace morvu;
using Lines = std::vector<std::string>;

// Two days after the sample's writtenAt, so its facts line ends with "2 days ago".
const Moment now = test::at("2026-03-10T12:00:00Z");

// What the terminal gets of rendered lines: the marks of our styles as their escape sequences.
std::vector<std::string> terminal(std::vector<std::string> lines) {
    for (auto& line : lines) line = TextStyle::forTerminal(line);
    return lines;
}

// Rated 4 and read, with a title and one line of body but no version or reply, so it renders as
// three lines.
Review sample() {
    return test::read<Review>(R"({"reviewId": 12345, "storefront": "se", "rating": 4, "title": "Great app",
        "body": "Works well.", "author": "Ada", "writtenAt": "2026-03-08T12:00:00Z", "read": true})");
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

TEST(ReviewsText, HeadingEndsTheIdAtTheEightiethCharacter) {
    const auto review = sample();
    const Lines block = ReviewsText::review(review, TextStyle{false}, now);
    ASSERT_EQ(block.size(), 3u);
    // 5 stars, 2 spaces, the 9-character title, a 59-space gap and the 5-digit ID add up to 80.
    EXPECT_EQ(block[0], "\u2605\u2605\u2605\u2605\u2606  Great app" + spaces(59) + "12345");
    EXPECT_EQ(Unicode::graphemeCount(block[0]), 80u);
    // Indented seven, under the title, with the upper-cased storefront, the author and the age
    // joined by middle dots.
    EXPECT_EQ(block[1], "       SE \u00B7 Ada \u00B7 2 days ago");
    EXPECT_EQ(block[2], "       Works well.");
}

TEST(ReviewsText, StarsTitlesAndGaps) {
    struct Case {
        std::int64_t rating;
        const char* title; // nullptr: no title
        std::string heading;
    };
    const std::string long75(75, 't');
    // A rating above 5 fills all the stars, and 0 or below fills none. With no title the gap grows
    // to 68, so the ID still ends at 80; a 75-character title pushes the ID past 80, with a gap of
    // three spaces.
    const std::vector<Case> cases{
        {7, "Hi", "\u2605\u2605\u2605\u2605\u2605  Hi" + spaces(66) + "12345"},
        {0, "Hi", "\u2606\u2606\u2606\u2606\u2606  Hi" + spaces(66) + "12345"},
        {-2, "Hi", "\u2606\u2606\u2606\u2606\u2606  Hi" + spaces(66) + "12345"},
        {3, nullptr, "\u2605\u2605\u2605\u2606\u2606  " + spaces(68) + "12345"},
        {5, long75.c_str(), "\u2605\u2605\u2605\u2605\u2605  " + long75 + "   12345"},
    };
    for (const auto& c : cases) {
        auto review = sample();
        review.rating = c.rating;
        review.title = c.title ? std::optional<std::string>(c.title) : std::nullopt;
        EXPECT_EQ(ReviewsText::review(review, TextStyle{false}, now)[0], c.heading) << c.rating;
    }
}

TEST(ReviewsText, UnreadMarkVersionAndStyles) {
    auto review = sample();
    review.read = false;
    review.version = "2.1";
    // The version follows the storefront, and an unread review ends with an unread mark.
    EXPECT_EQ(ReviewsText::review(review, TextStyle{false}, now)[1], "       SE \u00B7 2.1 \u00B7 Ada \u00B7 2 days ago \u00B7 unread");
    const Lines styled = terminal(ReviewsText::review(review, TextStyle{true}, now));
    // The facts up to the last dot share one style, and the unread mark has another. The title
    // shares the unread mark's style, and the ID the facts' style.
    EXPECT_EQ(styled[1], "       \x1b[2mSE \u00B7 2.1 \u00B7 Ada \u00B7 2 days ago \u00B7\x1b[22m \x1b[1munread\x1b[22m");
    EXPECT_EQ(styled[0], "\u2605\u2605\u2605\u2605\u2606  \x1b[1mGreat app\x1b[22m" + spaces(59) + "\x1b[2m12345\x1b[22m");
}

TEST(ReviewsText, TextDropsEmptyLinesAndWrapsAtSeventyThree) {
    auto review = sample();
    const std::string word(80, 'w');
    // CRLF and U+2028 both end a line, and the empty line between paragraphs is dropped. The
    // 80-character word, longer than the width, keeps a line of its own.
    review.body = "First paragraph.\r\n\r\nSecond\u2028" + word + " end";
    const Lines block = ReviewsText::review(review, TextStyle{false}, now);
    EXPECT_EQ(Lines(block.begin() + 2, block.end()),
              (Lines{"       First paragraph.", "       Second", "       " + word, "       end"}));

    std::string many;
    for (int i = 0; i < 30; ++i) many += "word ";
    review.body = many;
    const Lines wrappedBlock = ReviewsText::review(review, TextStyle{false}, now);
    ASSERT_GT(wrappedBlock.size(), 3u);
    for (std::size_t i = 2; i < wrappedBlock.size(); ++i) EXPECT_LE(Unicode::graphemeCount(wrappedBlock[i]), 80u);
    // Fourteen four-letter words and 13 spaces make 69. A fifteenth word would need 74, past 73,
    // so with the indent of 7 the line holds 76.
    EXPECT_EQ(Unicode::graphemeCount(wrappedBlock[2]), 7u + 69u) << "fourteen words of four and their spaces";

    review.body = "";
    // An empty body leaves only the heading and the facts.
    EXPECT_EQ(ReviewsText::review(review, TextStyle{false}, now).size(), 2u);
}

TEST(ReviewsText, ReplyWrapsAtSeventyOneUnderTheWordAfterTheArrow) {
    auto review = sample();
    review.response = ReviewReply{"Thank you so much for the kind words, we are glad the new version works well for "
                                  "you and your family.",
                                  "published"};
    const Lines block = ReviewsText::review(review, TextStyle{false}, now);
    // The reply adds two lines after the body's one; the continuation is indented 9, under the
    // word after the arrow.
    ASSERT_EQ(block.size(), 5u);
    EXPECT_EQ(block[3], "       \u21B3 Your reply (published): Thank you so much for the kind words, we are");
    EXPECT_EQ(block[4], "         glad the new version works well for you and your family.");
    const Lines styled = terminal(ReviewsText::review(review, TextStyle{true}, now));
    // Only the arrow and its label are styled; the wrapped continuation carries no style.
    EXPECT_EQ(styled[3], "       \x1b[2m\u21B3 Your reply (published):\x1b[22m Thank you so much for the kind words, we are");
    EXPECT_EQ(styled[4], block[4]);
}

TEST(ReviewsText, CustomerTextCannotReachTheTerminal) {
    // Escape bytes, an OSC sequence, a C1 control, a backspace and, below, bytes that are not
    // valid UTF-8 are spread over every field that is shown.
    auto review = test::read<Review>(
        "{\"reviewId\": 1, \"storefront\": \"s\\u001be\", \"rating\": 1, \"title\": \"\\u001b[2JBad\","
        "\"body\": \"Line\\u001b]0;owned\\u0007 one\\u009b31m\", \"author\": \"\\u001b[31mEve\", \"version\": \"1\\u0008\","
        "\"writtenAt\": \"2026-03-08T12:00:00Z\", \"read\": true,"
        "\"response\": {\"body\": \"ok\\u001b[5m\", \"state\": \"pub\\u001blished\"}}");
    review.body += "\xff\xfe tail";
    for (const auto& line : ReviewsText::review(review, TextStyle{false}, now)) {
        EXPECT_FALSE(Unicode::hasControls(line)) << line;
    }
    const Lines block = ReviewsText::review(review, TextStyle{false}, now);
    // Control bytes are dropped but the printable text after them stays: "s", ESC, "e" becomes SE,
    // and the author keeps "[31mEve".
    EXPECT_EQ(block[1], "       SE \u00B7 1 \u00B7 [31mEve \u00B7 2 days ago");
}

TEST(ReviewsText, PageOfBlocks) {
    // Blocks are joined by one empty line, with none before the first block or after the last.
    EXPECT_TRUE(ReviewsText::lines({}, TextStyle{false}, now).empty());
    const auto one = ReviewsText::review(sample(), TextStyle{false}, now);
    EXPECT_EQ(ReviewsText::lines({sample()}, TextStyle{false}, now), one);
    Lines two = one;
    two.push_back("");
    two.insert(two.end(), one.begin(), one.end());
    EXPECT_EQ(ReviewsText::lines({sample(), sample()}, TextStyle{false}, now), two);
}

} // namespace ReviewsTextTests
