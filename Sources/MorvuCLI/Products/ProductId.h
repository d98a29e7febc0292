#pragma once
// The form of a product ID as users type it: ASCII letters, digits, periods and underscores.
#include <optional>
#include <string>
#include <string_view>

namespace morvu::ProductId {

// The refusal of a product ID that isn't 1 to 100 ASCII letters, digits, periods and
// underscores; nothing when it is one.
std::optional<std::string> refusal(std::string_view text);

} // namespace morvu::ProductId
