/*
 * Tests a product ID's length and characters, and returns a refusal sentence when the ID doesn't
 * fit.
 */
#include "MorvuCLI/Products/OfferProductId.h"

namespace morvu {

std::optional<std::string> checkProductId(std::string_view id) {
    // An empty ID or one longer than 100 bytes fails here; the loop below can only make it fail,
    // never pass.
    bool fits = !id.empty() && id.size() <= 100;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
            fits = false;
    if (fits) return std::nullopt;
    return "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro.";
}

} // namespace morvu
