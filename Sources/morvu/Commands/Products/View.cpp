/*
 * Implements `products view`. `add` binds the product ID, the app choice and the global options,
 * and checks the ID at validation. `run` fetches the product's details from the app's product
 * path. It prints either the raw JSON answer with suggested next commands, or the formatted text
 * lines in the current style.
 */
#include "morvu/Commands/Products/View.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/ProductNext.h"
#include "MorvuCLI/Products/ProductText.h"
#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::view {

struct View : Command {
    std::string productId;
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, "Its product ID.")->required();
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] { checkProductId(productId); });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The answer holds both the raw response body, used for JSON, and the decoded
        // `ProductDetails` value that the text and the next commands are built from.
        const auto answer = client.get<ProductDetails>(ProductsPaths::product(appId, productId));
        // The JSON branch returns early so the text lines are never printed after it; JSON output
        // echoes the service's body rather than re-encoding the value.
        if (options.json()) {
            printLine(Format::json(answer.body, Next(NextFor::productDetails(answer.value, appId))));
            return;
        }
        for (const auto& line : Format::productDetails(answer.value, TextStyle::current())) printLine(line);
    }
};

Subcommand add(CLI::App& products) {
    auto view = std::make_shared<View>();
    CLI::App* node = addCommand(
        products, "view",
        "One in-app purchase or subscription in full: its languages, review screenshot and image, and what App Review "
        "still needs.",
        view);
    view->add(*node);
    return {node, view};
}

} // namespace morvu::commands::products::view
