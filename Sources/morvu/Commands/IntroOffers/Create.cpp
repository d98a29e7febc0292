/*
 * Implements `morvu intro-offers create`, which makes one introductory offer for a subscription.
 * Parsing fills `typed`, and a validation step then copies the override flags into it and refuses
 * bad combinations before `run` starts. `run` merges any override countries for a paid offer and
 * fixes the terms once. It then builds an ask-first POST whose summary and done text come from
 * those terms and from the preview, when there is one. An accepted change starts a job, which is
 * followed or pointed at with status and undo hints.
 */
#include "morvu/Commands/IntroOffers/Create.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Availability/AvailabilityPaths.h"
#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Availability/IntroOfferCreate.h"
#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "MorvuCLI/Store/Periods.h"
#include "MorvuCLI/Store/PriceLanding.h"
#include "morvu/Commands/IntroOffers/IntroOffers.h"
#include "morvu/Commands/Prices/JobOptions.h"
#include "morvu/Frame/AskFirst.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/OverrideOptions.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::introoffers::create {

// Every option binds straight into a member here, and `add` must run on the node before parsing so
// the validation lambda can read them.
struct Create : Command {
    IntroOfferTyped typed;
    RegionsOption regions;
    OverrideOptions own;
    prices::JobWaitOptions waiting;
    YesOption confirm;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("product-id", typed.productId, productHelp)->required();
        cli.add_option("--mode", typed.mode,
                       "freetrial, payasyougo (a price each period) or payupfront (one price for the whole).")
            ->required()
            ->option_text("<mode>");
        cli.add_option("--duration", typed.duration,
                       "How long it lasts: " + std::string(StorePeriod::durations) + ".")
            ->option_text("<duration>");
        // The help gives the rule: only pay as you go takes more than one period, up to 12, and
        // every other mode keeps 1.
        cli.add_option("--periods", typed.periods,
                       "Pay as you go's periods, the subscription's own, up to 12; 1 to start with, and always for "
                       "the others.")
            ->option_text("<periods>");
        // Takes the next word whatever it looks like, so "-25%" is a value.
        cli.add_option("--price", typed.price,
                       "A paid one's price, as customers in --country pay it (each period's, or the whole for "
                       "payupfront), or -25% for at least 25% off each country's own price.")
            ->option_text("<price>");
        cli.add_option("--country", typed.country,
                       "The one country where customers pay --price, never several: a storefront (se) or Apple's "
                       "territory (SWE). Defaults to the United States when not provided.")
            ->option_text("<country>");
        // Left out, the start is the soonest date: the first that hasn't begun anywhere yet.
        cli.add_option("--from", typed.from,
                       "The date it starts, within a year, as 2026-11-02; soonest when left out: the first date that "
                       "hasn't begun anywhere yet, tomorrow or the day after.")
            ->option_text("<from>");
        cli.add_option("--until", typed.until, "The date it ends, as 2026-12-31; left out, it doesn't end.")
            ->option_text("<until>");
        regions.add(cli, "Only these regions, separated by commas: countries (se,no), eu, eur or Apple's regions "
                         "(europe), mixed as you like (us,eu). Every country the subscription is sold in when left out.");
        own.add(cli);
        waiting.add(cli);
        confirm.add(cli);
        target.add(cli);
        options.add(cli);
        // This runs after CLI11 has filled the members. It sets `overridesTyped` and `overrides`
        // before `refusal` is asked, so the check sees the override flags. Throwing
        // `ValidationError` makes the parse fail with that refusal, and `run` never starts.
        addValidation(cli, [this] {
            typed.overridesTyped = own.exceptions.any();
            typed.overrides = own.exceptions.given();
            if (auto refused = IntroOfferCreate::refusal(typed)) throw CLI::ValidationError(*refused);
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // A paid offer's countries of their own: the subscription's "intro-offers" entry of the
        // pricing file with the flags laid over it. A free trial has none, and the file isn't read.
        std::vector<PriceOverride> overrides;
        // The mode is parsed, not compared as typed, so any accepted spelling of a free trial
        // skips the pricing file.
        if (StoreMode::parse(typed.mode) != "freetrial")
            overrides = own.exceptions.merged(Project::root(std::filesystem::current_path()), typed.productId, true,
                                              nullptr, false, PriceLanding{}, std::nullopt, options);
        // The terms are computed once from the typed values, the chosen regions, the merged
        // overrides and the current time. The body and the summary both read this same value, so
        // what is shown always matches what is sent.
        const auto terms = IntroOfferCreate::terms(typed, regions.regions(), std::move(overrides), Clock::now());

        AskFirst road;
        road.change.method = "POST";
        road.change.path = AvailabilityPaths::introOffers(appId, typed.productId);
        road.change.body = terms.body();
        // The lambda captures by reference. This works because `askFirst` calls it within `run`,
        // while `terms` and `typed` still live. With no preview, the summary gets no details.
        road.describe = [&](const ChangeAnswer* preview) -> std::optional<std::string> {
            return IntroOfferCreate::summary(terms, typed.productId, preview ? preview->details : std::nullopt);
        };
        // The country count comes only from a preview's details; without them, `underWay` gets
        // `nullopt` in its place.
        road.done = [](const ChangeAnswer* preview) {
            std::optional<std::int64_t> countries;
            if (preview && preview->details) countries = preview->details->countries;
            return underWay("makes it", countries);
        };
        // With `--wait`, the ask-first step is told the job will be followed.
        road.follows = waiting.wait;

        const auto answer = askFirst(client, road, options, confirm);
        // No answer means nothing was started, so there is no job to follow or hint at.
        if (!answer) return;
        JobAfter after;
        after.wait = waiting.wait;
        after.timeout = waiting.timeout;
        // Both hints are built from the family's `jobs.command` and the job's ID, so they name
        // this family's `status` and `undo` commands for that one job.
        after.hints = [](std::string_view id) -> std::optional<std::string> {
            const std::string command = "morvu " + std::string(jobs.command);
            return "Next: " + command + " status " + std::string(id) + "\nUndo: " + command + " undo " + std::string(id);
        };
        // The wait flag and timeout are copied into `after` so `startedJob` either follows the job
        // or prints the hints.
        startedJob(client, appId, *answer, jobs, after, options);
    }
};

void add(CLI::App& family) {
    auto command = std::make_shared<Create>();
    CLI::App* node = addCommand(family, "create",
                                "Make a subscription's introductory offer, starting on a date you choose, in every "
                                "country or some: a free trial, or a price for some periods. Waits for your approval.",
                                command);
    command->add(*node);
    node->footer(
        "A paid one's price is set in one country and Apple's match everywhere else, or with --price -25% at least 25% "
        "off each country's own price, but the countries overridden (a percentage then off its own price): --override "
        "and --keep, or the subscription's entry under \"intro-offers\" in the repo's metadata/pricing.json, a flag "
        "taking the file's place for its country. A kept country gets no offer. Apple allows one introductory offer "
        "at a time in a country, so the one there then ends as this one starts, as in App Store Connect, and one "
        "still to come is refused. morvu makes it country by country as your App Store Connect key's hour allows: "
        "--wait follows it, and morvu intro-offers undo takes it back until it starts in the first country (10:00 "
        "UTC the day before), the one it ended ending as it did. What it makes is shown first and asked about; --yes "
        "sends it without asking.");
}

} // namespace morvu::commands::introoffers::create
