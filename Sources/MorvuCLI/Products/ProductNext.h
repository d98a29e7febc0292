#pragma once
// The follow-up commands that travel with these answers (see Next).
#include <cstdint>
#include <string_view>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/Products.h"

namespace morvu::NextFor {

// What the product still lacks before App Review, in the order of its `missing` list.
std::vector<Next::Need> needs(const ProductDetails& details);
Next::Commands product(const StoreProduct& product, std::int64_t app);
Next::Commands productDetails(const ProductDetails& details, std::int64_t app);

} // namespace morvu::NextFor
