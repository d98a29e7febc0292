#include "MorvuCLI/Store/TopMarkets.h"

#include <cctype>

namespace morvu::TopMarkets {

std::optional<int> rank(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    char lower[2];
    for (int i = 0; i < 2; ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    std::string_view folded(lower, 2);
    for (std::size_t i = 0; i < bySize.size(); ++i)
        if (bySize[i] == folded) return static_cast<int>(i);
    return std::nullopt;
}

bool before(std::string_view a, std::string_view b) {
    auto ra = rank(a);
    auto rb = rank(b);
    if (ra) return !rb || *ra < *rb;
    if (rb) return false;
    return a < b;
}

} // namespace morvu::TopMarkets
