/*
 * Registers `availability set`, `add` and `remove` as one ChangeRegions command type, with `how`
 * choosing the word, the help line and the body sent. Parsing fills its option members, and a
 * validation callback then rejects flag pairings that fit only the app or only a product. run
 * resolves the target, hands AskFirst a PUT to the target's path with describe and done callbacks,
 * and gets an answer back. Only for the app does it go on to follow the resulting job through
 * startedJob, using the family's shared `jobs` texts.
 */
#include "morvu/Commands/Availability/Change.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Store/JobFollow.h"
#include "morvu/Commands/Availability/Availability.h"
#include "morvu/Commands/Availability/Target.h"
#include "morvu/Commands/Prices/JobOptions.h"
#include "morvu/Frame/AskFirst.h"
#include "morvu/Frame/Command.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/StoreOptions.h"

namespace morvu::commands::availability::change {

// One command for all three words: `how` is fixed at construction and picks the change body, the
// description and the finished sentence.
struct ChangeRegions : Command {
    StoreAvailabilityHow how;
    RegionsOption regions;
    AvailabilityTarget of;
    std::optional<bool> newCountries;
    prices::JobWaitOptions waiting;
    YesOption confirm;
    ChangeOptions options;

    explicit ChangeRegions(StoreAvailabilityHow h) : how(h) {}

    void add(CLI::App& cli) {
        // Required, so run can count on a region list being given; the help text is passed here
        // rather than set on the option afterwards.
        regions
            .add(cli, "Regions, separated by commas: countries (se,no), eu, eur or Apple's regions (europe), mixed as "
                      "you like (us,eu).")
            ->required();
        of.add(cli);
        // One choice with one help text, shown by the first of the pair. Both flags may be given;
        // the last one wins.
        cli.add_flag_callback("--new-countries", [this] { newCountries = true; },
                              "A product's: whether Apple puts it on sale in countries it opens. As it is when left "
                              "out; App Store Connect sets the app's.")
            ->trigger_on_parse();
        // Has no help text of its own and writes the same optional as --new-countries; when
        // neither flag is given, newCountries stays empty and reaches the body as nullopt.
        cli.add_flag_callback("--no-new-countries", [this] { newCountries = false; })->trigger_on_parse();
        waiting.add(cli);
        confirm.add(cli);
        options.add(cli);
        // Runs after parsing. `newCountries` tests whether the optional holds a value, not what
        // that value is, so `--no-new-countries` without `--product` is refused just as
        // `--new-countries` is.
        addValidation(cli, [this] {
            if (!of.product && newCountries)
                throw CLI::ValidationError("--new-countries is a product's: whether the app goes on sale in countries "
                                           "Apple opens is set in App Store Connect.");
            // `--wait` only has something to follow for the app's job, which is why a product
            // cannot take it.
            if (of.product && waiting.wait)
                throw CLI::ValidationError("--wait is the app's: a product's availability changes in one go.");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto where = of.resolve(client);
        // value_or only guards the type; the option is required, so the empty fallback stands in
        // for nothing the user could give.
        const auto list = regions.regions().value_or(std::vector<std::string>{});

        AskFirst road;
        road.change.method = "PUT";
        road.change.path = where.path;
        road.change.body = AvailabilityChange::body(how, list, newCountries);
        // A null preview is the --yes path; the app's change is still described there, but a
        // product's is not.
        road.describe = [&](const ChangeAnswer* preview) -> std::optional<std::string> {
            // With --yes a product's change goes without a word before it.
            if (!preview && of.product) return std::nullopt;
            return AvailabilityChange::description(how, of.product, list) + ".\n";
        };
        // A product's change is reported as done at once; the app's is reported as under way, with
        // the countries taken from the preview's details when there was a preview, else nullopt.
        road.done = [&](const ChangeAnswer* preview) {
            if (of.product) return "\u2713 " + AvailabilityChange::doneSentence(how, of.product, list) + ".";
            return underWay("changes it",
                            AvailabilityChange::countriesChanged(preview ? preview->details : std::nullopt));
        };
        road.follows = waiting.wait;

        // When askFirst gives no answer, nothing follows; a product never has a job, so it stops
        // here too.
        const auto answer = askFirst(client, road, options, confirm);
        // A product's availability changes in one go: there is no job to point at.
        if (!answer || of.product) return;
        JobAfter after;
        after.wait = waiting.wait;
        after.timeout = waiting.timeout;
        // Points at the family's own status command, e.g. `morvu availability status <id>`, since
        // jobs.command is "availability".
        after.hints = [](std::string_view id) -> std::optional<std::string> {
            return "Next: morvu " + std::string(jobs.command) + " status " + std::string(id);
        };
        // The job is tied to the app's id from the resolved target, and `after` carries the --wait
        // choice and its timeout.
        startedJob(client, where.appId, *answer, jobs, after, options);
    }
};

Subcommand add(CLI::App& family, StoreAvailabilityHow how) {
    auto command = std::make_shared<ChangeRegions>(how);
    // Stays empty for any value outside the three cases in the switch.
    const char* about = "";
    switch (how) {
    case StoreAvailabilityHow::set:
        about = "Put it on sale in exactly these regions, and off sale everywhere else. Waits for your approval.";
        break;
    case StoreAvailabilityHow::add: about = "Put it on sale in these regions too. Waits for your approval."; break;
    case StoreAvailabilityHow::remove: about = "Take it off sale in these regions. Waits for your approval."; break;
    }
    // The subcommand's name is the word for `how`, so the three registrations differ only in that
    // word and in the help line.
    CLI::App* node = addCommand(family, std::string(AvailabilityChange::word(how)), about, command);
    command->add(*node);
    return {node, command};
}

} // namespace morvu::commands::availability::change
