/*
 * Sets or removes one language of a product or of a subscription group. ProductLocalize holds the
 * parsed options, refuses bad combinations at validation, and builds the single request: its
 * method, path, body and done text. That request is sent as one change. The language is checked as
 * a path segment before signing in.
 */
#include "morvu/Commands/Products/Localize.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "MorvuCLI/Products/ProductLocalize.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::localize {

struct Localize : Command {
    ProductLocalize asked;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // Not required here, because --group stands in for a product. Whether a product ID or a
        // group is present, and which of the name flags fit with it, is left to asked.refusal().
        cli.add_option("product-id", asked.productId, "The product's ID; with --group, none.");
        cli.add_option("--group", asked.group, "A subscription group, by its name, in place of a product.")
            ->option_text("<name>");
        cli.add_option("--language", asked.language, "The language, as App Store Connect writes it: en-US, sv, de-DE.")
            ->required()
            ->option_text("<code>");
        cli.add_option("--display-name", asked.displayName, "The name customers see, 2 to 30 characters.")
            ->option_text("<text>");
        cli.add_option("--description", asked.description, "A product's description, up to 45 characters.")
            ->option_text("<text>");
        cli.add_option("--custom-name", asked.customName,
                       "A group's: a name shown above it in place of the app's, 2 to 30 characters (App Store "
                       "Connect's Use Custom Name).")
            ->option_text("<text>");
        cli.add_flag("--use-app-name", asked.useAppName,
                     "A group's: show the app's own name above it again (Use App Name).");
        cli.add_flag("--remove", asked.remove, "Take this language off the product.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] { refuse(asked.refusal()); });
    }

    void run() override {
        // The language is one segment of the request's path: one that can't be is refused first.
        Client::segment(asked.language);
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The request decides the method and the path, whether the language is being set or
        // removed. Its fields are copied into the change one by one, and last keeps the Change
        // default.
        const auto request = asked.request(appId);
        Change change;
        change.method = request.method;
        change.path = request.path;
        change.body = request.body;
        change.done = request.done;
        options.change(client, change);
    }
};

Subcommand add(CLI::App& products) {
    auto localize = std::make_shared<Localize>();
    CLI::App* node = addCommand(
        products, "localize",
        "A product's language: its display name and description, or with --group a subscription group's; only "
        "what's given changes.",
        localize);
    node->footer("Add a language or change one: morvu products localize pro.monthly --language sv --display-name Pro "
                 "--description \"Allt, varje m\u00E5nad\". A subscription group, each of its languages, shows its "
                 "display name, and above it the app's name (App Store Connect's Use App Name) or --custom-name (Use "
                 "Custom Name); --use-app-name goes back to the app's: morvu products localize --group Pro --language "
                 "en-US --display-name \"Brackwater Pro\". Each name is 2 to 30 characters, a description up to 45.");
    localize->add(*node);
    // Returns the node and the command, for the family's list of subcommands.
    return {node, localize};
}

} // namespace morvu::commands::products::localize
