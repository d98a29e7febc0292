#pragma once
// The words that the texts of every store family share: places and storefront codes, and an amount
// in a sentence.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Decimal.h"

namespace morvu::Format {

// A model's optional text as the optional view these renderers take.
inline std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// Whether a country stands for the United States: absent, "us" or "usa" in any letter case.
bool isUS(std::optional<std::string_view> country);
// A country for a sentence: "the US" for the United States, else its code upper-cased ("DE").
std::string place(std::optional<std::string_view> country);
// A storefront code as people read it: upper-cased.
std::string storefrontCode(std::string_view code);
// The English (en_US) name of a region code ("br" → "Brazil"), or the code upper-cased where
// there is none; control characters never come through.
std::string regionName(std::string_view code);
// An amount in a sentence: money in the currency; without one, money in USD in the United
// States and the plain decimal text elsewhere.
std::string amountIn(const Decimal& price, std::optional<std::string_view> currency,
                     std::optional<std::string_view> country);

} // namespace morvu::Format
