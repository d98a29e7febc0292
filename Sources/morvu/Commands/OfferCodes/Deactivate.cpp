/*
 * Adds the `deactivate` subcommand. It turns off a whole offer, one batch of its one-time codes,
 * or one custom code. `OfferTarget` supplies the product ID, `--offer` and the app; `--batch` and
 * `--code` narrow the target, and their combination is checked after parsing. `run` resolves the
 * offer, chooses one of three deactivate paths under the offer's service path, and hands a POST
 * with its done line to `ChangeOptions`.
 */
#include "morvu/Commands/OfferCodes/Deactivate.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Products/OfferRequests.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/OfferCodes/OfferTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::offercodes::deactivate {

struct Deactivate : Command {
    OfferTarget offer;
    std::optional<std::string> batch;
    std::optional<std::string> code;
    ChangeOptions options;

    void add(CLI::App& cli) {
        offer.add(cli);
        cli.add_option("--batch", batch,
                       "Only this batch of one-time use codes, by its ID, as morvu offer-codes list shows it.")
            ->option_text("<batch>");
        cli.add_option("--code", code, "Only this custom code, as LAUNCH50.")->option_text("<code>");
        options.add(cli);
        // `deactivateRefusal` gets both optionals at once, so it can judge them together. Its
        // message becomes a validation error before any request is made.
        addValidation(cli, [this] {
            if (auto refused = OfferCodeRules::deactivateRefusal(batch, code)) throw CLI::ValidationError(*refused);
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        // Passing `true` prefers the offer that is on when several share the name given to
        // `--offer`.
        const auto resolved = offer.resolve(client, true);
        // The offer's shown name is put on one line so it can sit inside the done message.
        const std::string label = Unicode::onOneLine(resolved.offer.shownName());
        Change change;
        change.method = "POST";
        // `--batch` is checked before `--code`, so if validation lets both through, the batch is
        // the one turned off.
        if (batch) {
            change.path = OfferPaths::batchDeactivate(resolved.path, *batch);
            change.done = "\u2713 Turned off " + label + "'s batch " + *batch + " for good.";
        } else if (code) {
            change.path = OfferPaths::customDeactivate(resolved.path, *code);
            change.done = "\u2713 Turned off " + *code + " for good.";
        } else {
            change.path = OfferPaths::deactivate(resolved.path);
            change.done = "\u2713 Turned " + label + " off for good.";
        }
        options.change(client, change);
    }
};

Subcommand add(CLI::App& family) {
    auto deactivate = std::make_shared<Deactivate>();
    CLI::App* node = addCommand(family, "deactivate",
                                "Turn an offer off for good, or only one batch of its codes or one custom code. Can't "
                                "be undone, so it waits for your approval.",
                                deactivate);
    deactivate->add(*node);
    return {node, deactivate};
}

} // namespace morvu::commands::offercodes::deactivate
