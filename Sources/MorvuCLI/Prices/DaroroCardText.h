#pragma once
// The Daroro insight cards in words (one message each, starting with its marker), the summary of
// what a suggestion does to the storefronts, and the number forms they use. Nothing is styled
// here; the page wraps and colours the messages.
#include <optional>
#include <string>

#include "MorvuCLI/Prices/Daroro.h"

namespace morvu::DaroroText {

// The card's message; none for a kind without a text or a card without the fields it needs.
std::optional<std::string> card(const DaroroCard& card, const DaroroAnswer& answer);
// "8 storefronts lower, 3 higher, 1 to Apple's match once a price is set, 163 keep their price".
std::string counts(const DaroroAnswer& answer);

// A fraction in whole percent with "+" from 1 up: "+15%", "0%", "-20%".
std::string signedPercent(double fraction);
// US dollars: "$5", "$2.10".
std::string dollars(double amount);
// "4% → 6%", with "–" for a share not given.
std::string rates(const std::optional<double>& before, const std::optional<double>& after);
// The change between two amounts in whole percent ("+12%"); none without both or from 0.
std::optional<std::string> perDownload(const std::optional<double>& before, const std::optional<double>& after);

} // namespace morvu::DaroroText
