#pragma once
// Price changes put into words: the one-sentence summaries that `prices set` prints, the fate of
// existing subscribers, where a storefront's price comes from, and the per-storefront tables that
// a change waiting for approval and a dry run show. Prices arrive as decimal texts and stay exact.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Format/Decimal.h"
#include "MorvuCLI/Store/StoreJobs.h"
#include "MorvuCLI/Store/StorePrices.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::Format {

// A model's optional text as the optional view these renderers take.
inline std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// A price as the store writes it: digits, optionally a point and one or two digits ("4.99",
// "0"). Anything else, signs and spaces included, gives nothing.
std::optional<Decimal> storePrice(std::string_view text);

// Whether a country stands for the United States: absent, "us" or "usa" in any letter case.
bool isUS(std::optional<std::string_view> country);
// A country for a sentence: "the US" for the United States, else its code upper-cased ("DE").
std::string place(std::optional<std::string_view> country);
// A storefront code as people read it: upper-cased.
std::string storefrontCode(std::string_view code);
// An amount in a sentence: money in the currency; without one, money in USD in the United
// States and the plain decimal text elsewhere.
std::string amountIn(const Decimal& price, std::optional<std::string_view> currency,
                     std::optional<std::string_view> country);

// The own price that sets a price of its own (its `how` is not "kept"), when exactly one does.
const OwnPrice* onlyOwnPrice(const std::optional<std::vector<OwnPrice>>& own);

// "Pro costs $4.99 in the US from Mar 1" or "Pro is free in DE from Mar 1".
std::string priceFrom(std::string_view name, const Decimal& price, std::optional<std::string_view> currency,
                      std::optional<std::string_view> country, std::string_view day, Clock::Moment now);
// "Family costs 1.5 times Pro's price in each country from Mar 1".
std::string derived(std::string_view name, std::string_view from, const Decimal& times, std::string_view day,
                    Clock::Moment now);
// Where steps and percentages start when no price was given.
std::string matchedFrom(std::optional<std::string_view> country, bool subscription);
// The one own price as a `priceFrom` sentence, or "Pro's price in <place> from Mar 1".
std::string pricesIn(std::string_view name, std::string_view placePhrase,
                     const std::optional<std::vector<OwnPrice>>& own, std::string_view day, Clock::Moment now);
// What existing subscribers do: "pay the new price too", "keep their current price", or "get
// the lower price too, …" when every line is a decrease.
std::string existingSubscribers(bool pay, const std::optional<std::vector<PriceChangeLine>>& changes);
// The amount of a decimal text: money in the currency, else the plain decimal text; nothing for
// no text or a text that is not a number.
std::optional<std::string> price(std::optional<std::string_view> text, std::optional<std::string_view> currency);
// Where a storefront's price comes from, in a word: "base", "auto", "exact", "kept", "×1.5",
// "+10%", "+2".
std::string why(std::string_view how, const std::optional<Decimal>& by);
// A whole percentage with its sign: "+15%", "0%", "-30%"; the empty text for none.
std::string discount(std::optional<std::int64_t> percent);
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
