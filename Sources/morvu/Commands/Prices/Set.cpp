/*
 * Defines and runs `prices set`. The options fill a `SetPriceLine` that is checked once parsing
 * ends. `run()` then turns it into `PriceChangeFacts` and a `PriceChangeBody`, which are sent as a
 * PUT through `askFirst`. The target is chosen by `--product`: the app's own price when it is
 * absent, the subscription prices for an auto-renewable product, or an in-app purchase's price for
 * any other kind. Countries of their own come from `--override`/`--keep`, the pricing file and,
 * with `--daroro`, a Daroro suggestion fetched from the service. Only a subscription's change goes
 * on to `startedJob`, which reports the job or follows it with `--wait`.
 */
#include "morvu/Commands/Prices/Set.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Apps/Project.h"
#include "MorvuCLI/Core/CLIError.h"
#include "MorvuCLI/Core/Unicode.h"
#include "MorvuCLI/Prices/Daroro.h"
#include "MorvuCLI/Prices/DaroroOptions.h"
#include "MorvuCLI/Prices/DaroroText.h"
#include "MorvuCLI/Prices/PriceChange.h"
#include "MorvuCLI/Prices/PriceChangeText.h"
#include "MorvuCLI/Prices/PricesPaths.h"
#include "MorvuCLI/Prices/PricingFile.h"
#include "MorvuCLI/Prices/SetPriceChecks.h"
#include "MorvuCLI/Products/Products.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/Days.h"
#include "MorvuCLI/Store/PriceAmounts.h"
#include "MorvuCLI/Store/Regions.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Prices/Daroro.h"
#include "morvu/Commands/Prices/JobOptions.h"
#include "morvu/Commands/Prices/PricesJobs.h"
#include "morvu/Frame/AskFirst.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/OverrideOptions.h"

namespace morvu::commands::prices::set {

// State filled by CLI11 while parsing. `line` gathers what `SetPriceLine::refusal` checks; the
// other option groups are read directly in `run()`.
struct SetPrice : Command {
    SetPriceLine line;
    // Kept as text so the `--multiplier` check can word its own message. It is parsed into
    // `line.multiplier` only in the validation.
    std::optional<std::string> multiplierText;
    OverrideOptions own;
    // Set by `--daroro` and by its hidden twin `--parity` alike.
    bool useDaroro = false;
    DaroroOptions daroro;
    LandingOptions landing;
    bool all = false;
    JobWaitOptions waiting;
    YesOption confirm;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("price", line.price,
                       "The price, as customers in the country pay it: 4.99, or 0 for a free app. Left out, only the "
                       "countries overridden change.");
        cli.add_option("--product", line.product,
                       "An in-app purchase's or a subscription's product ID. The app's own price when left out.")
            ->option_text("<product>");
        cli.add_option("--country", line.country,
                       "The one country where customers pay it, never several: a storefront (se) or Apple's "
                       "territory (SWE). Defaults to the United States when not provided.")
            ->option_text("<country>");
        cli.add_option("--from", line.from,
                       "The date it starts, within a year, as 2026-11-02; soonest when left out: the first date that "
                       "hasn't begun anywhere yet, tomorrow or the day after.")
            ->option_text("<from>");
        cli.add_option("--until", line.until,
                       "A temporary price's end, as 2026-12-26: from then each country is back to what it had, its "
                       "own price or Apple's match. The app's and an in-app purchase's; a subscription's sale is an "
                       "introductory offer or an offer code.")
            ->option_text("<until>");
        cli.add_option("--derived-from", line.derivedFrom,
                       "Another subscription's product ID, in place of a price: each country's is its price there "
                       "times --multiplier.")
            ->option_text("<derived-from>");
        cli.add_option("--multiplier", multiplierText,
                       "What --derived-from's price in each country is multiplied by, with a point for a part: 7.5.")
            ->option_text("<multiplier>")
            ->check([](const std::string& text) -> std::string {
                if (StoreMultiplier::parse(text)) return "";
                return "--multiplier is a number above 0 and " + StoreMultiplier::most.text() +
                       " at most, with a point for a part: 7.5.";
            });
        own.add(cli);
        cli.add_flag("--daroro", useDaroro,
                     "A subscription's Daroro suggestion as its countries of their own: each storefront's share of "
                     "Apple's match. Without a price only those change; with one, the rest go to Apple's match of it.");
        // The texts suggest "--parity": the same switch under a word the help leaves out.
        cli.add_flag("--parity", useDaroro)->group("");
        // The same two option groups `prices daroro` registers, so `set` accepts the same Daroro
        // and landing options with the same post-parse checks.
        prices::daroro::addOptions(cli, daroro);
        prices::daroro::addOptions(cli, landing);
        cli.add_flag("--all", all,
                     "List every country whose price moves, not only the top markets of those at Apple's price.");
        cli.add_flag("--existing-too", line.existingToo,
                     "Apply price increase to existing subscribers, rather than preserve current price for them.");
        waiting.add(cli);
        confirm.add(cli);
        target.add(cli);
        options.add(cli);
        // Runs after parsing. It copies the values held outside `line` (wait, daroro, the Daroro
        // options and the parsed multiplier) into it, so `refusal()` judges the whole request
        // against the current time. Any refusal exits as a validation error before `run()`.
        addValidation(cli, [this] {
            line.wait = waiting.wait;
            line.daroro = useDaroro;
            line.daroroOptions = daroro.given();
            if (multiplierText) line.multiplier = StoreMultiplier::parse(*multiplierText);
            if (auto refused = line.refusal(Clock::now())) throw CLI::ValidationError(*refused);
        });
    }

    void run() override;
};

void SetPrice::run() {
    const auto client = Client::signedIn();
    const auto appId = target.resolve(client);
    // `now` is taken once and used for the start day, the end day and both texts, so they all
    // agree on what "tomorrow" is.
    const auto now = Clock::now();

    PriceChangeFacts facts;
    // `.value()` takes for granted that `--from` parses against `now`, since `line.refusal` was
    // checked first in the validation.
    facts.startDay = StoreDay::parse(line.from, now).value();
    if (line.country) facts.territory = StoreCountry::parse(*line.country);
    if (line.price) facts.price = StorePrice::parse(*line.price);
    facts.existingToo = line.existingToo;

    const std::filesystem::path root = Project::root(std::filesystem::current_path());
    // A derived price lands by the command line alone: the file's rounding is for Apple's match.
    const PriceLanding landed = line.derivedFrom ? landing.typed() : landing.landing(root);
    // The Daroro query carries the same landing the price change uses, so the suggestion's prices
    // and the change land the same way.
    DaroroAsk asked = daroro.asked();
    asked.landing = landed;
    std::optional<DaroroAnswer> suggestion;
    // The suggestion is fetched only when `--product` is given. With `--daroro` on the app's own
    // price, `suggestion` stays empty and `merged` gets `nullptr`.
    if (useDaroro && line.product) {
        suggestion = client.get<DaroroAnswer>(DaroroPaths::daroro(appId), asked.query(*line.product)).value;
        (void)morvu::Daroro::usable(*suggestion);
    }
    // Combines the flags, the pricing file's entry for the product (`PricingFile::appKey` for the
    // app's own price) and any suggestion into per-country overrides. Whether a price was given,
    // the landing and the derived source are passed along so it can reckon steps and percentages
    // from the right base.
    facts.overrides = own.exceptions.merged(root, line.product.value_or(std::string(PricingFile::appKey)), false,
                                            suggestion ? &*suggestion : nullptr, facts.price.has_value(), landed,
                                            line.derivedFrom, options);
    if (suggestion && line.product && !facts.price) {
        // The storefronts only a set price brings back to Apple's match.
        const auto toMatch = DaroroText::toMatchLines(
            suggestion->toMatch(), DaroroText::priceSet(*suggestion, *line.product, asked, true),
            options.json() ? TextStyle{} : TextStyle::current());
        // Joins the lines with newlines and says them as one message, and only when there is at
        // least one line. JSON output gets no styling.
        std::string said;
        for (const auto& text : toMatch) said += (said.empty() ? "" : "\n") + text;
        if (!toMatch.empty()) options.say(said);
    }
    // There is nothing to send when there is no price, no country of its own and no derived price.
    // The message differs when Daroro was asked and gave no storefront a price of its own.
    if (!facts.price && facts.overrides.empty() && !line.derivedFrom) {
        if (suggestion)
            throw CLIError(CLIError::Kind::failed, "Daroro gives no storefront a price of its own, so with no price or "
                                                   "countries given there's nothing to change.");
        throw CLIError(CLIError::Kind::failed,
                       "Give the new price, or countries to override: --override, --keep or " +
                           std::string(PricingFile::path) + ".");
    }
    // The derived price uses the multiplier parsed in the validation and the same `landed` value,
    // which for `--derived-from` comes from the command line alone.
    if (line.derivedFrom) facts.derived = PriceChangeDerived(*line.derivedFrom, *line.multiplier, landed);
    if (line.until) facts.endDay = StoreDay::parse(*line.until, now);

    // `body` is what the PUT carries. `facts` stays alive alongside it for the summary and done
    // texts, which need the label and road set below.
    PriceChangeBody body;
    body.price = facts.price;
    body.territory = facts.territory;
    body.startDate = facts.startDay;
    body.endDate = facts.endDay;
    body.existingToo(line.existingToo);
    body.overridesFrom(facts.overrides);
    body.derived = facts.derived;

    // Starts as the app's price path; a product replaces it once the product list says which kind
    // the product is.
    std::string path = PricesPaths::appPrice(appId);
    if (line.product) {
        const std::string& product = *line.product;
        // The list is fetched for the product's kind and name. An ID it doesn't hold ends the
        // command as `notFound` before anything is sent.
        const auto list = client.get<ProductList>(PricesPaths::products(appId));
        const StoreProduct* found = list.value.product(product);
        if (!found)
            throw CLIError(CLIError::Kind::notFound,
                           "The app has no product " + product + ". morvu products lists them.");
        // The name is the service's text and reaches the terminal.
        facts.label = Unicode::onOneLine(found->name.value_or(found->productId));
        // Only the kind `"autorenewable"` counts as a subscription; any other kind is taken as an
        // in-app purchase. Each road refuses the options that belong to the other: `--until` for a
        // subscription, and `--existing-too`, `--wait` and `--derived-from` for the rest.
        if (found->kind == "autorenewable") {
            facts.road = PriceRoad::subscription;
            path = PricesPaths::subscriptionPrices(appId, product);
            if (line.until)
                throw CLIError(CLIError::Kind::failed,
                               product +
                                   " is a subscription, whose prices run until they change: its sale is an "
                                   "introductory offer (morvu intro-offers create) or an offer code (morvu "
                                   "offer-codes create).");
        } else {
            facts.road = PriceRoad::inAppPurchase;
            path = PricesPaths::productPrice(appId, product);
            if (line.existingToo || line.wait || line.derivedFrom)
                throw CLIError(CLIError::Kind::failed,
                               product +
                                   " isn't a subscription: --existing-too, --wait and --derived-from are a "
                                   "subscription's.");
        }
    }

    // Bundles the PUT with its texts for `askFirst`. `describe` and `done` get `nullptr` when
    // there is no preview answer, and then word the change from `facts` alone. They capture locals
    // by reference, which is sound because `askFirst` is called within `run()`.
    AskFirst road;
    road.change.method = "PUT";
    road.change.path = path;
    road.change.body = body.encode();
    road.change.all = all;
    road.describe = [&](const ChangeAnswer* preview) {
        return PriceChangeText::summary(facts, preview ? preview->details : std::nullopt, confirm.yes, now);
    };
    road.done = [&](const ChangeAnswer* preview) {
        return PriceChangeText::done(facts, preview ? preview->details : std::nullopt, now);
    };
    const bool subscription = facts.road == PriceRoad::subscription;
    // `follows` is set only for a subscription with `--wait`, since only a subscription's change
    // runs as a job.
    road.follows = subscription && waiting.wait;
    const auto answer = askFirst(client, road, options, confirm);
    // No answer, or a change that isn't a subscription's, ends here. The app's and an in-app
    // purchase's prices need nothing further.
    if (!answer || !subscription) return;

    // Carries `--wait` and `--timeout` to `startedJob`. `hints` maps the new job's ID to
    // `PriceChangeText`'s hint for it.
    JobAfter after;
    after.wait = waiting.wait;
    after.timeout = waiting.timeout;
    after.hints = [](std::string_view id) -> std::optional<std::string> {
        return PriceChangeText::jobHint(std::string(id));
    };
    startedJob(client, appId, *answer, pricesJobs, after, options);
}

// The options bind to the fields of this one shared `SetPrice`, which `addCommand` receives and
// `command->add` registers on the node.
void add(CLI::App& group) {
    auto command = std::make_shared<SetPrice>();
    CLI::App* node = addCommand(group, "set",
                                "Set a price, starting on a date you choose, as customers in one country pay it; "
                                "Apple works out every other country's. Waits for your approval.",
                                command);
    node->footer(
        "Without --product the price is the app's; with it, an in-app purchase's or a subscription's. Every "
        "country follows Apple's match of the price, as in App Store Connect, except the countries overridden by "
        "--override and --keep or by the product's entry in the repository's metadata/pricing.json (the entry "
        "\"app\" for the app's own price), a flag taking the file's place for its country. Without a price "
        "only those countries change, their steps and percentages taken from Apple's match of the current price (a "
        "subscription's in the US or in --country, the app's and an in-app purchase's in their base country). A "
        "percentage lands on one of Apple's prices at least that far, --round at-most or closest otherwise, and "
        "with --nice a percentage's or steps' price is the nearest nice one within 5%, as the file's \"rounding\" "
        "says too. With --until the app's or an in-app purchase's price is temporary, a sale, after which each "
        "country is back to what it had. A subscription's price is set country by country by a job morvu runs "
        "within the hour the App Store Connect key allows: --wait follows it, and morvu prices undo takes the "
        "prices back until they start in the first country (10:00 UTC the day before). Existing subscribers keep "
        "their current price unless --existing-too applies the increase to them. Every country whose price moves "
        "is shown first, from what to what and why, and asked about; --yes sends without asking. With "
        "--derived-from in place of a price, each of a subscription's countries gets another subscription's price "
        "there times --multiplier (a yearly at 7.5 times the monthly), landed on Apple's prices the closest way "
        "unless --round says otherwise and the nearest nice one with --nice, while --override and --keep still give "
        "countries their own (steps and percentages reckoned from the derived price) and the file contributes its "
        "exact prices and keeps, never its steps and percentages, which are off Apple's match.");
    command->add(*node);
}

} // namespace morvu::commands::prices::set
