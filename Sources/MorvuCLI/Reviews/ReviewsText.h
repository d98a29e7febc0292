#pragma once
// Customer reviews for people: each review a block of its stars, title and ID, its facts with the
// read mark, its text wrapped to the page and the developer's reply. What the customer wrote is
// shown without control characters, so no review can move the cursor or restyle the terminal.
#include <string>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Reviews/Reviews.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::ReviewsText {

// The blocks of the reviews in their order, one empty line between two of them.
std::vector<std::string> lines(const std::vector<Review>& reviews, TextStyle style, Clock::Moment now);

// The block of one review; it never holds an empty line.
std::vector<std::string> review(const Review& review, TextStyle style, Clock::Moment now);

} // namespace morvu::ReviewsText
