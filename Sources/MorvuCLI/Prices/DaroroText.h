#pragma once
// The Daroro page for people: the head (index, settings, base price, what the suggestion does),
// an explanation where there is nothing to suggest, the insight cards, the zone groups of the
// storefronts that move, the storefronts only a set price brings back to Apple's match, and the
// hint that writes it all down. Wrapping is to fixed widths from 80 columns, whatever the
// terminal's width. Pure functions of their arguments; service texts come through without
// control characters.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Prices/DaroroAsk.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::DaroroText {

using Lines = std::vector<std::string>;

inline constexpr std::string_view noSubscriptionLine = "The app has no subscription on sale for Daroro to price.";

// The whole page of `prices daroro`; `hint` adds the command that writes the suggestion down.
Lines lines(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool hint,
            TextStyle style);

// A message wrapped at 80 columns: after a marker ("! ", "· ", "✓ ", "✗ ") at 78 with further
// lines indented by two blanks, the marker coloured; no line for an empty message.
Lines marked(std::string_view text, TextStyle style);
// Labels and values, each value wrapped to what the labels leave of 80 columns.
Lines wrappedLabelled(const std::vector<std::pair<std::string, std::string>>& pairs, TextStyle style);

// The index the suggestion follows, for a worked answer; none otherwise.
std::optional<std::string> indexLine(const DaroroAnswer& answer);
// "strength 60%, floor 50%, cap 125%, tolerance ±15%, in zones".
std::string settingsLine(const DaroroSettings& settings, const std::optional<std::string>& only);
// Why the service can't work from App Store Connect.
std::string connectLine(std::string_view connect);
// Why there is nothing to suggest yet for the product of that name.
std::string unworkedLine(std::string_view name);

// The `prices set` command line that applies the suggestion: the base price (or "<price>"),
// then with `parity` the switch and the asked options.
std::string priceSet(const DaroroAnswer& answer, std::string_view productId, const DaroroAsk& asked, bool parity);
// The storefronts only a set price brings back to Apple's match, and the command that does it.
Lines toMatchLines(const std::vector<std::string>& codes, std::string_view command, TextStyle style);

// Service text made safe for a terminal (control characters removed).
std::string shown(std::string_view text);
// A storefront code as shown: upper case, without control characters.
std::string code(std::string_view storefront);

} // namespace morvu::DaroroText
