/*
 * Declares --regions with a validator that reads its text as regions, and adds checks of a
 * required or optional product ID that run after the parse.
 */
#include "morvu/Frame/StoreOptions.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Products/ProductId.h"
#include "MorvuCLI/Store/Regions.h"
#include "morvu/Frame/Command.h"

namespace morvu {

CLI::Option* RegionsOption::add(CLI::App& cli, const std::string& help) {
    return cli.add_option("--regions", typed, help)
        ->option_text("<regions>")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The parser's validator convention: an empty string accepts the text, and any
                // other string is the refusal shown to the user.
                return StoreCountry::regions(text) ? std::string() : std::string(StoreCountry::regionsRefusal);
            },
            "REGIONS"));
}

std::optional<std::vector<std::string>> RegionsOption::regions() const {
    if (!typed) return std::nullopt;
    return StoreCountry::regions(*typed);
}

void checkProductId(CLI::App& cli, const std::string& productId) {
    // The ID is captured by reference, so the check sees the value the parse filled in, and the
    // string must outlive the parse.
    addValidation(cli, [&productId] {
        if (auto refused = ProductId::refusal(productId)) throw CLI::ValidationError(*refused);
    });
}

void checkProductId(CLI::App& cli, const std::optional<std::string>& productId) {
    addValidation(cli, [&productId] {
        if (!productId) return;
        if (auto refused = ProductId::refusal(*productId)) throw CLI::ValidationError(*refused);
    });
}

} // namespace morvu
