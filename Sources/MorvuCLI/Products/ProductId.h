#pragma once
// The rule every command that names a product checks before it sends anything: a product ID is
// 1 to 100 ASCII letters, digits, periods and underscores, as StoreKit names it.
#include <optional>
#include <string>
#include <string_view>

namespace morvu::ProductId {

// The refusal of an ID that breaks the rule, for the parser to report (exit 2).
inline constexpr std::string_view rule =
    "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro.";

// Whether the whole text keeps the rule (no trimming; an empty text does not).
bool valid(std::string_view text);

// Nothing when the text keeps the rule; else `rule`.
std::optional<std::string> refusal(std::string_view text);

} // namespace morvu::ProductId
