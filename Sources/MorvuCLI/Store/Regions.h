#pragma once
// The region grammar every store command shares: one country (a storefront such as se, or
// Apple's territory such as SWE), or a list of regions that may also hold the group words. It
// holds no table of countries and expands no group: whether a code exists, and which countries a
// group holds, is the service's to say. Nothing here prints or ends the program; a parse gives
// nothing and the command refuses with its own sentence.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Service/Client.h"

namespace morvu::StoreCountry {

// The group words, in this order: the EU's countries, the euro's, then Apple's five regions.
inline constexpr std::array<std::string_view, 7> groups{
    "eu", "eur", "europe", "asiapacific", "latinamerica", "uscanada", "africamiddleeast"};

// What a region may be, for longer refusals (no final full stop).
inline constexpr std::string_view named =
    "a country (se, or Apple's territory SWE), eu, eur (the euro's) or one of Apple's regions: europe, "
    "asiapacific, latinamerica, uscanada or africamiddleeast";

// The refusal of a region list that doesn't read.
inline constexpr std::string_view regionsRefusal =
    "regions are separated by commas, each a country (se, or Apple's territory SWE), eu, eur (the euro's) or one "
    "of Apple's regions: europe, asiapacific, latinamerica, uscanada or africamiddleeast.";

// Whether the word is one of the group words, exactly as held (lower case).
bool isGroup(std::string_view word);

// A storefront (two ASCII letters, given in lower case) or a territory (three, given in upper
// case), after trimming tabs and space separators; anything else gives nothing.
std::optional<std::string> parse(std::string_view text);

// A group word (any letter case, trimmed, given in lower case), else parse().
std::optional<std::string> parseOrGroup(std::string_view text);

// A comma list of regions in the order typed, duplicates kept; nothing when there is no item or
// any item doesn't read.
std::optional<std::vector<std::string>> regions(std::string_view text);

// The regions for people: group words as they are, codes in upper case, as an English list
// ("eu, SE and NOR").
std::string said(const std::vector<std::string>& regions);

// No item without regions; else the one item `countries` with the regions joined by commas.
Query query(const std::optional<std::vector<std::string>>& regions);

// The refusal of a --country value, which names one country; nothing when the value is fine.
// `overrides` and `regions` say whether the command also takes --override and --regions, which
// the refusal of a group word then suggests.
std::optional<std::string> countryRefusal(std::string_view text, bool overrides, bool regions);

} // namespace morvu::StoreCountry
