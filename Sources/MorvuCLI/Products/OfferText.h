#pragma once
// A subscription's offer codes put into words: who may redeem an offer, the one sentence that sums
// up an offer's terms, and the offers as cards with their code batches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// "nonspender" → "non-spenders" and the like; "new", "existing", "expired" and unknown words
// unchanged.
std::string eligibility(std::string_view word);
// new, existing, expired, then the spender groups; unknown words last, in their given order.
std::vector<std::string> eligibilitiesInOrder(std::vector<std::string> words);

// One sentence that sums up an offer code's terms; none when there is nothing to say.
std::optional<std::string> offerTerms(const StoreOffer& offer);
// The offer codes of one subscription: a card per offer with its terms and its code batches.
std::vector<std::string> offers(const OfferList& list, std::string_view productId, TextStyle style);

} // namespace morvu::Format
