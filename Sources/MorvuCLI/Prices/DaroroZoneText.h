#pragma once
// The storefronts a Daroro suggestion moves, grouped by the zone it put them in: a bold header
// with the zone's share of Apple's match and its count, then the storefronts two to a line
// where that fits in 80 columns, and the legend of the confidence bars. The row builders also
// make the rows of the --check text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::DaroroText {

using Cells = std::vector<std::string>;

// One block a zone, in zone order with the storefronts without a zone last.
std::vector<std::vector<std::string>> zoneGroups(const DaroroAnswer& answer, TextStyle style);
// The two legend lines of the bars, when a storefront that moves carries a confidence.
std::vector<std::string> legend(const DaroroAnswer& answer, TextStyle style);

// The code cell (dimmed) and the English name, cut to 20 characters.
std::pair<std::string, std::string> named(std::string_view storefront, TextStyle style);
// "$9.99 → $5.99": today's price to the target (or "≈" Apple's match times the share).
std::string move(const DaroroStorefront& storefront, TextStyle style);
// The storefront's own change ("-18%"), or its own percentage "of match" without a change.
std::string change(const DaroroStorefront& storefront, TextStyle style);
// Green for a price that goes down, amber for one that goes up, as it is otherwise.
std::function<std::string(std::string_view)> tint(std::optional<std::int64_t> percent, TextStyle style);
// "▮▮▮▯▯" for 1 to 5, coloured by how sure; empty otherwise.
std::string confidence(std::optional<std::int64_t> level, TextStyle style);
// Rows two across when every line fits in 80 columns, else one across; no trailing blanks.
std::vector<std::string> rows(const std::vector<Cells>& rows);

} // namespace morvu::DaroroText
