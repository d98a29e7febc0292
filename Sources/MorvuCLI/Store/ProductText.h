#pragma once
// In-app purchases and subscriptions put into words: kinds, states, uploaded files, subscription
// and offer lengths, prices per period, and the page of one product.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Store/StoreProducts.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// Laid-out text (a table, records side by side) cut back into lines at line feeds, empty pieces
// dropped.
std::vector<std::string> nonEmptyLines(std::string_view text);

// "nonconsumable" → "non-consumable", "autorenewable" → "auto-renewable subscription"; any
// other kind word comes back unchanged.
std::string productKind(std::string_view kind);
// "readytosubmit" → "ready to submit", "developeractionneeded" → "needs your action"; any other
// state word comes back unchanged.
std::string productState(std::string_view state);
// The file's name and its upload's state, joined by ", ": "icon.png, ready". Either part may be
// missing; a file with neither is the empty text.
std::string fileText(const ProductFile& file);

// A subscription or offer length word read as a count of one unit ("sixmonths" is 6 month).
struct Length {
    std::int64_t count = 0;
    std::string_view unit; // day, week, month or year
};
std::optional<Length> length(std::string_view word);

// A length for people: "1 month", "6 months", "3 days"; an unknown word comes back unchanged.
std::string period(std::string_view word);
// How long an offer of `periods` such lengths lasts ("3 months"); fewer than one period counts as
// one. `billed` adds how often it is paid: ", billed monthly", ", billed every 3 months".
std::string offerLength(std::string_view word, std::int64_t periods, bool billed);
// A price text per period: "$4.99 a month", "$9.99 every 6 months", "$1 a period" without one.
std::string perPeriod(std::string_view price, std::optional<std::string_view> word);

// The page of one product: its facts, its languages (sorted by locale), its group's languages,
// then what App Review still needs with the commands that supply it, or the line that it is
// ready to submit.
std::vector<std::string> productDetails(const ProductDetails& details, TextStyle style);

} // namespace morvu::Format
