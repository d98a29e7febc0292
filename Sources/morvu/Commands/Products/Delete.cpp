/*
 * Deletes one product with a single DELETE to its path, sent through options.change. The product
 * ID is checked at validation, before anything is signed in or sent.
 */
#include "morvu/Commands/Products/Delete.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::remove {

struct Delete : Command {
    std::string productId;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, "Its product ID.")->required();
        target.add(cli);
        options.add(cli);
        // A malformed ID is refused as a parser error, exit 2, before the sign-in.
        addValidation(cli, [this] { checkProductId(productId); });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        Change change;
        change.method = "DELETE";
        change.path = ProductsPaths::product(appId, productId);
        // The done text echoes the ID exactly as typed.
        change.done = "\u2713 Deleted " + productId + ".";
        options.change(client, change);
    }
};

Subcommand add(CLI::App& products) {
    auto remove = std::make_shared<Delete>();
    CLI::App* node = addCommand(products, "delete",
                                "Delete an in-app purchase or a subscription Apple hasn't approved. Can't be undone, so "
                                "it waits for your approval.",
                                remove);
    remove->add(*node);
    // Returns the node and the command, for the family's list of subcommands.
    return {node, remove};
}

} // namespace morvu::commands::products::remove
