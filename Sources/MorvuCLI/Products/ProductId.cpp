/*
 * Checks a typed product ID against its form: 1 to 100 characters, each an ASCII letter, digit,
 * period or underscore.
 */
#include "MorvuCLI/Products/ProductId.h"

namespace morvu::ProductId {

std::optional<std::string> refusal(std::string_view text) {
    bool fits = !text.empty() && text.size() <= 100;
    // Every character is checked, even after a bad one; any character outside the set, such as the
    // hyphen in "a-b", refuses the whole ID.
    for (char c : text) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!allowed) fits = false;
    }
    if (fits) return std::nullopt;
    return "A product ID is letters, digits, periods and underscores, as com.quillonworks.brackwater.pro.";
}

} // namespace morvu::ProductId
