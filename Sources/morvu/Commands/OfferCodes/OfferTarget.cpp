/*
 * Provides the argument and option helpers shared by the offer-codes commands, and `OfferTarget`,
 * which names one offer of a product. `add` registers the product ID, `--offer` and the app
 * option, and checks the product ID's format after parsing. `resolve` resolves the app, fetches
 * the product's offers, picks the one `--offer` names, and builds that offer's service path. Every
 * call to `resolve` makes a fresh GET.
 */
#include "morvu/Commands/OfferCodes/OfferTarget.h"

#include <CLI/CLI.hpp>

#include "MorvuCLI/Products/OfferChoice.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Products/ProductId.h"
#include "morvu/Frame/Command.h"

namespace morvu::commands::offercodes {

const char* const productIdHelp = "The in-app purchase's or subscription's product ID.";

// The argument is positional and writes straight into the caller's string. `required` decides
// whether CLI11 itself demands it.
void addProductId(CLI::App& cli, std::string& into, bool required) {
    auto* option = cli.add_option("product-id", into, productIdHelp);
    if (required) option->required();
}

// Any message from `ProductId::refusal` becomes a CLI validation error.
void checkProductIdOption(const std::string& productId) {
    if (auto refused = ProductId::refusal(productId)) throw CLI::ValidationError(*refused);
}

void OfferTarget::add(CLI::App& cli) {
    addProductId(cli, productId, true);
    cli.add_option("--offer", offer, "The offer: its name, as morvu offer-codes list shows it, or its ID.")
        ->required()
        ->option_text("<offer>");
    target.add(cli);
    // The format check runs after parsing, once `productId` holds the typed value.
    addValidation(cli, [this] { checkProductIdOption(productId); });
}

// Errors in choosing an offer come from `OfferChoice::offer`. The path is built only from the
// offer it returns.
ResolvedOffer OfferTarget::resolve(const Client& client, bool active) const {
    ResolvedOffer resolved;
    resolved.appId = target.resolve(client);
    const auto list = client.get<OfferList>(OfferPaths::offers(resolved.appId, productId));
    resolved.offer = OfferChoice::offer(list.value, productId, offer, active);
    resolved.path = OfferPaths::offer(resolved.appId, productId, resolved.offer.offerId);
    return resolved;
}

} // namespace morvu::commands::offercodes
