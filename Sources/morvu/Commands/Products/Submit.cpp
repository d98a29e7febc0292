/*
 * Registers `products submit`, which sends one POST that puts an in-app purchase or a subscription
 * into App Review. `add` binds the product ID, an optional platform, the `--with-version` flag,
 * the app choice and the change options, and checks the product ID at validation. `run` signs in
 * and resolves the app ID first. It then builds the path, body and done message from the products
 * helpers and passes the finished change to `options.change`. Nothing is sent when the app cannot
 * be resolved.
 */
#include "morvu/Commands/Products/Submit.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Products/ProductSubmission.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Products/ProductCheck.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::products::submit {

struct Submit : Command {
    std::string productId;
    std::optional<BuildPlatform> platform;
    bool withVersion = false;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, "Its product ID.")->required();
        addBuildPlatform(cli, platform,
                         "The platform whose App Review submission it goes in: ios (to start with), macos, tvos or "
                         "visionos.");
        cli.add_flag("--with-version", withVersion,
                     "Go to App Review with the version being prepared, when morvu submit sends it.");
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] { checkProductId(productId); });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        Change change;
        change.method = "POST";
        change.path = ProductsPaths::submit(appId, productId);
        // `chosenPlatform` supplies a platform when `--platform` was not typed, so the body always
        // carries one alongside the with-version choice.
        change.body = ProductSubmission::body(chosenPlatform(platform), withVersion);
        // The done message is built from the same `withVersion` flag as the body, so what it
        // reports matches the way the product was sent.
        change.done = ProductSubmission::done(productId, withVersion);
        options.change(client, change);
    }
};

Subcommand add(CLI::App& products) {
    auto submit = std::make_shared<Submit>();
    CLI::App* node = addCommand(products, "submit",
                                "Send an in-app purchase or a subscription to App Review: on its own, which waits for "
                                "your approval in the morvu app, or with the version.",
                                submit);
    node->footer("An app's first in-app purchase or subscription goes to App Review with a version: --with-version adds "
                 "it to the version's submission, and it goes when morvu submit sends the version, so it doesn't wait "
                 "for approval here. A subscription's group goes with it while App Review hasn't approved the group.");
    // `add` binds the options on the node that `addCommand` made; `run` sees only what parsing
    // stored in these fields.
    submit->add(*node);
    return {node, submit};
}

} // namespace morvu::commands::products::submit
