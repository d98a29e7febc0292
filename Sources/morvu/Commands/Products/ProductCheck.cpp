/*
 * Turns a product-ID check and a ready-made refusal into CLI11 validation errors, so a bad command
 * line stops during parsing.
 */
#include "morvu/Commands/Products/ProductCheck.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Products/ProductId.h"

namespace morvu::commands::products {

void checkProductId(const std::string& productId) {
    if (!ProductId::valid(productId)) throw CLI::ValidationError(std::string(ProductId::rule));
}

void refuse(const std::optional<std::string>& refusal) {
    if (refusal) throw CLI::ValidationError(*refusal);
}

} // namespace morvu::commands::products
