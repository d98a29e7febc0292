/*
 * Implements `morvu intro-offers delete`, which takes a subscription's introductory offers off, in
 * every country or in chosen regions. `run` builds an ask-first DELETE on the offers path, with
 * the regions as its query. `description` supplies the text shown before asking. When the change
 * is accepted, the job it starts is followed or given a status hint only.
 */
#include "morvu/Commands/IntroOffers/Delete.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Availability/AvailabilityPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/IntroOffers/IntroOffers.h"
#include "morvu/Commands/Prices/JobOptions.h"
#include "morvu/Frame/AskFirst.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::introoffers::remove {

struct Delete : Command {
    // One product ID is both the path's subject and the name used in the description.
    std::string productId;
    RegionsOption regions;
    prices::JobWaitOptions waiting;
    YesOption confirm;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", productId, productHelp)->required();
        regions.add(cli, "Only these regions, separated by commas: countries (se,no), eu, eur or Apple's regions "
                         "(europe), mixed as you like (us,eu). Every country when left out.");
        waiting.add(cli);
        confirm.add(cli);
        target.add(cli);
        options.add(cli);
        // `checkProductId` is attached to the same node and bound to the same `productId` member
        // as the positional argument.
        checkProductId(cli, productId);
    }

    // What it takes off, and, dimmed, that it can't be taken back; an empty line after it.
    std::string description() const {
        const auto list = regions.regions();
        // Without regions the text says "everywhere"; with them, the same list is handed to `said`
        // to word the countries.
        const std::string place = list ? "in " + StoreCountry::said(*list) : std::string("everywhere");
        const std::string warning = "Those running now and those still to come, and it can't be undone.";
        // Said on standard error with JSON output, where no style belongs.
        return "Takes " + productId + "'s introductory offers off " + place + ".\n" +
               (options.json() ? warning : TextStyle::current().dim(warning)) + "\n";
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);

        AskFirst road;
        road.change.method = "DELETE";
        road.change.path = AvailabilityPaths::introOffers(appId, productId);
        // The query comes from the same optional region list that `description` words, so the text
        // and the request cover the same countries.
        road.change.query = StoreCountry::query(regions.regions());
        // The description ignores the preview and depends only on the product and regions.
        // Capturing `this` works because `askFirst` runs within `run`.
        road.describe = [this](const ChangeAnswer*) -> std::optional<std::string> { return description(); };
        // Same as in create: the country count appears only when a preview with details came back.
        road.done = [](const ChangeAnswer* preview) {
            std::optional<std::int64_t> countries;
            if (preview && preview->details) countries = preview->details->countries;
            return underWay("takes them off", countries);
        };
        road.follows = waiting.wait;

        const auto answer = askFirst(client, road, options, confirm);
        if (!answer) return;
        // It can't be undone, so the job has no undo to point at.
        JobAfter after;
        after.wait = waiting.wait;
        after.timeout = waiting.timeout;
        // Only a status hint is given, unlike create's hints, which also name `undo`.
        after.hints = [](std::string_view id) -> std::optional<std::string> {
            return "Next: morvu " + std::string(jobs.command) + " status " + std::string(id);
        };
        startedJob(client, appId, *answer, jobs, after, options);
    }
};

void add(CLI::App& family) {
    auto command = std::make_shared<Delete>();
    CLI::App* node = addCommand(
        family, "delete",
        "Take a subscription's introductory offers off, in every country or some: those running and those to come.",
        command);
    command->add(*node);
    node->footer("It can't be undone, so it waits for your approval; morvu then takes them off country by country as "
                 "your App Store Connect key's hour allows, and new subscribers in each stop getting them as it does. "
                 "What it takes off is said first and asked about; --yes sends it without asking.");
}

} // namespace morvu::commands::introoffers::remove
