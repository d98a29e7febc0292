#include "MorvuCLI/Products/ProductId.h"

namespace morvu::ProductId {

bool valid(std::string_view text) {
    if (text.empty() || text.size() > 100) return false;
    for (char c : text) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.' && c != '_') return false;
    }
    return true;
}

std::optional<std::string> refusal(std::string_view text) {
    if (valid(text)) return std::nullopt;
    return std::string(rule);
}

} // namespace morvu::ProductId
