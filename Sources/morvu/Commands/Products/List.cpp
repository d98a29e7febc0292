/*
 * Fetches the app's product list with one GET and prints it in one of three forms: as table rows,
 * as JSON with suggested next commands for each product, or as text lines. Products.cpp hands the
 * same List object to the family as its default and to this subcommand, so `products` alone and
 * `products list` run this same run().
 */
#include "morvu/Commands/Products/List.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Products/ProductNext.h"
#include "MorvuCLI/Products/ProductTable.h"
#include "MorvuCLI/Products/ProductText.h"
#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"

namespace morvu::commands::products::list {

void List::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    const auto answer = client.get<ProductList>(ProductsPaths::products(appId));
    if (options.rows()) {
        options.printRows(ProductTable::rows(answer.value));
        return;
    }
    if (options.json()) {
        // One entry per product, built in the order of answer.value.products.
        std::vector<Next::Commands> each;
        for (const auto& product : answer.value.products) each.push_back(NextFor::product(product, appId));
        printLine(Format::json(answer.body, Next({}, "products", std::move(each))));
        return;
    }
    for (const auto& line : Format::products(answer.value, TextStyle::current())) printLine(line);
}

// Takes its command from the caller instead of making one, because that object is shared with the
// family default. It only adds the node and registers the options.
Subcommand add(CLI::App& products, const std::shared_ptr<List>& list) {
    CLI::App* node = addCommand(products, "list",
                                "The app's in-app purchases and subscriptions, and where App Store Connect has each.", list);
    list->add(*node);
    return {node, list};
}

} // namespace morvu::commands::products::list
