/*
 * Orders storefront codes by their index in bySize, lowest first. rank folds letter case and ranks
 * only two-letter codes that are found there. Unranked codes sort after every ranked code and
 * among themselves in plain byte order, with case kept.
 */
#include "MorvuCLI/Store/TopMarkets.h"
#include "MorvuCLI/Core/Unicode.h"


namespace morvu::TopMarkets {

std::optional<int> rank(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    std::string folded = Unicode::asciiLowered(code);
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
