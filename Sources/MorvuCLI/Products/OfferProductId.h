#pragma once
// The product-ID rule of every command that names an in-app purchase or a subscription.
#include <optional>
#include <string>
#include <string_view>

namespace morvu {

// Nothing when the whole ID is 1 to 100 ASCII letters, digits, periods and underscores; else the
// refusal "A product ID is letters, digits, periods and underscores, as
// com.quillonworks.brackwater.pro.", for the parser to report (exit 2).
std::optional<std::string> checkProductId(std::string_view id);

} // namespace morvu
