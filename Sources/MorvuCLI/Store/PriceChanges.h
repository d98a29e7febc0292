#pragma once
// A price change in words, as a change waiting for approval, a dry run and a store job show it: a
// price as the store writes it, where each storefront's price comes from, what existing
// subscribers pay, and the per-storefront table. Prices arrive as decimal texts and stay exact.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Service/ChangeDetails.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// A price as the store writes it: digits, optionally a point and one or two digits ("4.99",
// "0"). Anything else, signs and spaces included, gives nothing.
std::optional<Decimal> storePrice(std::string_view text);

// The own price that sets a price of its own (its `how` is not "kept"), when exactly one does.
const OwnPrice* onlyOwnPrice(const std::optional<std::vector<OwnPrice>>& own);

// What existing subscribers do: "pay the new price too", "keep their current price", or "get
// the lower price too, …" when every line is a decrease.
std::string existingSubscribers(bool pay, const std::optional<std::vector<PriceChangeLine>>& changes);
// The amount of a decimal text: money in the currency, else the plain decimal text; nothing for
// no text or a text that is not a number.
std::optional<std::string> price(std::optional<std::string_view> text, std::optional<std::string_view> currency);
// Where a storefront's price comes from, in a word: "base", "auto", "exact", "kept", "×1.5",
// "+10%", "+2".
std::string why(std::string_view how, const std::optional<Decimal>& by);
// ", Apple's match in 174 other countries", or the empty text for no other country.
std::string andMatch(std::int64_t others);

// One row a storefront: the code, its price and where the price comes from, aligned.
std::vector<std::string> ownRows(const std::vector<OwnPrice>& own, TextStyle style);
// The heading "Overridden" over a table of own prices; no lines for none.
std::vector<std::string> ownPrices(const std::vector<OwnPrice>& own, TextStyle style);
// The per-storefront view of a price change: own lines first, then Apple's matches with the
// largest storefronts first (beyond 25 only those, unless `all`), the note on existing
// subscribers, and the storefronts that keep their price.
std::vector<std::string> priceChanges(const JobDetails& details, bool all, TextStyle style);

} // namespace morvu::Format
