#pragma once
// The checks the products commands run once their line is parsed: a refusal is the parser's
// validation error (exit 2), before anything is signed in, read or sent.
#include <optional>
#include <string>

namespace morvu::commands::products {

// Refuses a product ID that isn't 1 to 100 letters, digits, periods and underscores.
void checkProductId(const std::string& productId);
// Refuses with the text, when there is one.
void refuse(const std::optional<std::string>& refusal);

} // namespace morvu::commands::products
