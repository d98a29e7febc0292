/*
 * Adds the `create` subcommand, which makes an offer code with no codes yet. `add` binds every
 * option to the fields of `typed` and registers a check that runs once parsing is done. `run` then
 * resolves the app, POSTs the encoded body to the product's offers path through `ChangeOptions`,
 * and reads the new offer's ID from the answer. When it finds that ID, it prints a suggested
 * `generate` command. The namespace-level `add` builds one shared `Create` that the CLI node and
 * the returned `Subcommand` both point at, so the values parsed into it are the ones `run` reads.
 */
#include "morvu/Commands/OfferCodes/Create.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Products/ProductsPaths.h"
#include "MorvuCLI/Products/OfferRequests.h"
#include "MorvuCLI/Products/Offers.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Periods.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Store/StoreText.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/OfferCodes/OfferTarget.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::offercodes::create {

// Holds the parsed command line. `typed` collects the offer's terms, `target` picks the app, and
// `options` carries the change's shared flags, such as the dry run.
struct Create : Command {
    OfferCreate typed;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        // The product ID is a required positional argument. Its format is checked by the helper's
        // own validation, not here.
        addProductId(cli, typed.productId, true);
        cli.add_option("--name", typed.name, "Its reference name, up to 64 characters.")->required()->option_text("<name>");
        cli.add_option("--for", typed.eligible,
                       "Who can redeem it, several separated by commas, or all: a subscription's new, existing or "
                       "expired; an in-app purchase's nonspender, activespender or churnedspender.")
            ->required()
            ->option_text("<who>");
        cli.add_option("--mode", typed.mode, "A subscription's offer: freetrial, payasyougo or payupfront.")
            ->option_text("<mode>");
        cli.add_option("--duration", typed.duration,
                       "A subscription's offer: how long each period lasts, " + std::string(StorePeriod::durations) + ".")
            ->option_text("<duration>");
        cli.add_option("--periods", typed.periods, "A subscription's offer: how many periods, 1 to start with.")
            ->option_text("<n>");
        cli.add_flag("--replace-intro", typed.replaceIntro,
                     "A subscription's offer: in place of an introductory offer, rather than after it.");
        cli.add_flag("--no-auto-renew", typed.noAutoRenew,
                     "A subscription's offer: the subscription ends with the offer, rather than renewing at its price.");
        cli.add_option("--price", typed.price,
                       "What it costs (a subscription's a period), as customers in --country pay it; an in-app "
                       "purchase's 0 for free.")
            ->option_text("<price>");
        cli.add_option("--country", typed.country,
                       "The one country where customers pay --price, never several: a storefront (se) or Apple's "
                       "territory (SWE). Defaults to the United States when not provided.")
            ->option_text("<country>");
        // `--regions` is parsed as soon as it is read. `StoreCountry::regions` gives no value for
        // text it can't read, and that becomes a validation error naming the option. Left out,
        // `typed.regions` keeps its default.
        cli.add_option_function<std::string>(
               "--regions",
               [this](const std::string& text) {
                   auto regions = StoreCountry::regions(text);
                   if (!regions) throw CLI::ValidationError("--regions", std::string(StoreCountry::regionsRefusal));
                   typed.regions = std::move(*regions);
               },
               "Only in these regions, separated by commas: countries (se,no), eu, eur or Apple's regions (europe), "
               "mixed as you like (us,eu). Every country the product is sold in when left out.")
            ->option_text("<regions>");
        target.add(cli);
        options.add(cli);
        // This runs only after every option is parsed, so `OfferCreate::refusal` sees all the
        // fields together. Any message it returns fails the command line before anything is sent.
        addValidation(cli, [this] {
            if (auto refused = typed.refusal()) throw CLI::ValidationError(*refused);
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        // The app ID is resolved at run time with the signed-in client, not while parsing.
        const auto appId = target.resolve(client);
        Change change;
        change.method = "POST";
        change.path = OfferPaths::offers(appId, typed.productId);
        change.body = typed.body().encode();
        // `done` is the line reported once the change has gone through.
        change.done = typed.done();
        // `ChangeOptions::change` carries out the POST, or only previews it in a dry run. Its
        // answer is needed below for the new offer's ID.
        const auto answer = options.change(client, change);
        // A dry run makes nothing, so there is no ID to read or hint at.
        if (options.dryRun) return;

        std::optional<std::string> id;
        // The offer already exists at this point, so a decode failure must not fail the command.
        // It only drops the follow-up hint.
        try {
            const auto applied = Client::decode<Applied<Made>>(answer.body);
            if (applied.result) id = applied.result->id;
        } catch (const std::exception&) {
            // An answer without the new offer's ID is still a done change: the line is printed.
        }
        // Without an ID there is nothing to point the user at.
        if (!id) return;
        const TextStyle style = TextStyle::current();
        // `onOneLine` keeps an ID with line breaks from splitting the message. `shellWord` quotes
        // the typed name, for example one with spaces, so the suggested command can be pasted as
        // it is.
        options.say(StoreText::dim("Its ID is " + Unicode::onOneLine(*id) + ".", style) + "\n" +
                    StoreText::hint("Next",
                                    "morvu offer-codes generate " + typed.productId + " --offer " +
                                        Format::shellWord(typed.name) + " --count 500",
                                    style) +
                    "\n" + StoreText::dim("A custom code of your own takes --code LAUNCH50 in place of a batch.", style));
    }
};

// The command object is shared: the node fills its fields while parsing, and the returned
// `Subcommand` runs it.
Subcommand add(CLI::App& family) {
    auto create = std::make_shared<Create>();
    CLI::App* node = addCommand(family, "create",
                                "Make an offer code: a subscription's free trial or price for some periods, or an "
                                "in-app purchase's price. No codes yet.",
                                create);
    // Options are attached only after `addCommand` has made the node they belong to.
    create->add(*node);
    node->footer("A subscription's offer takes --mode and --duration, and who can redeem it is new, existing or "
                 "expired; an in-app purchase's takes --price (0 for free), and who can redeem it is nonspender, "
                 "activespender or churnedspender. Its price is set in one country and Apple's equal everywhere else. "
                 "Apple allows 10 active offers per subscription, and per app for in-app purchases; once made, an "
                 "offer can only be turned off.");
    return {node, create};
}

} // namespace morvu::commands::offercodes::create
