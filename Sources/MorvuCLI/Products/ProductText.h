#pragma once
// In-app purchases and subscriptions put into words: kinds, states, uploaded files, the products
// list and the page of one product. Their periods in words are Store/PeriodText.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// "nonconsumable" → "non-consumable", "autorenewable" → "auto-renewable subscription"; any
// other kind word comes back unchanged.
std::string productKind(std::string_view kind);
// "readytosubmit" → "ready to submit", "developeractionneeded" → "needs your action"; any other
// state word comes back unchanged.
std::string productState(std::string_view state);
// The file's name and its upload's state, joined by ", ": "icon.png, ready". Either part may be
// missing; a file with neither is the empty text.
std::string fileText(const ProductFile& file);

// A product's state as one marker: green, amber or red for states that matter, else hollow and dim.
std::string productDot(const std::optional<std::string>& state, TextStyle style);
// The products of `products list`: subscriptions per group first, then the in-app purchases, in
// one table so the columns line up across sections.
std::vector<std::string> products(const ProductList& list, TextStyle style);
// The page of one product: its facts, its languages (sorted by locale), its group's languages,
// then what App Review still needs with the commands that supply it, or the line that it is
// ready to submit.
std::vector<std::string> productDetails(const ProductDetails& details, TextStyle style);

} // namespace morvu::Format
