#pragma once
// What the tool did or found with a Daroro answer outside the page: the --check lines and the
// refusal that fails a CI run, the report of a write into the pricing file, and the line that
// says what applying the suggestion gives a price change.
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Prices/DaroroAsk.h"
#include "MorvuCLI/Prices/DaroroWrite.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::DaroroText {

// Every storefront within the tolerance of its target in one line, or the ones off it in rows.
std::vector<std::string> check(const DaroroAnswer& answer, TextStyle style);
// "2 storefronts are more than ±15% off their targets: BR and IN. morvu prices set … sets them."
std::string checkRefusal(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked);
// The report of a write: what was written, replaced and taken out, the storefronts only a set
// price brings back to Apple's match with `command`, and the next command.
std::vector<std::string> written(const DaroroWrite& write, std::string_view productId,
                                 const std::vector<std::string>& toMatch, std::string_view command, TextStyle style);
// "From Daroro, by the morvu Global Price Index: 12 storefronts' own prices, 8 under Apple's
// match and 4 over; BR held at its price now."
std::string applying(const DaroroAnswer& answer, bool priced);

} // namespace morvu::DaroroText
