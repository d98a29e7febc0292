#pragma once
// Which offer a user means, and which of its batches of one-time codes to download when none is
// named. Both choose from the service's answer only; nothing here sends a request.
#include <string_view>

#include "MorvuCLI/Products/Offers.h"

namespace morvu::OfferChoice {

// The offer `typed` names among the product's offers: the first whose ID is exactly the typed
// text (trimmed of tabs and space separators, never of line breaks); else every offer whose name,
// trimmed the same way, equals it ignoring letter case (never a prefix). Of several matches the
// one that is on is taken when `active` and exactly one is; an offer that is off is never refused
// for that alone. Throws CLIError: notFound (7) "<productId> has no offer code <typed>: morvu
// offer-codes list <productId> shows them.", or failed (1) "<productId> has <n> offer codes named
// <typed>: give --offer one's ID, <id> (on) and <id> (off)."
const StoreOffer& offer(const OfferList& list, std::string_view productId, std::string_view typed, bool active);

// The offer's newest batch of one-time codes that is on (custom codes are never batches): a live
// one before any sandbox one, then the greatest `created` text (absent counts as empty), the
// first of equal ones. Nothing when the offer has no batch on.
const OfferCodes* newestBatch(const StoreOffer& offer);

} // namespace morvu::OfferChoice
