/*
 * Registers `events set`, which changes an event with one PATCH. While parsing, the event must be
 * a path segment, the EventOptions checks run, and at least one of --name or a setting must be
 * given. The run resolves the event path and builds the body from the settings and the optional
 * new name. The done line lists the changes as of the current time and adds a next `events view`
 * command. The same view command is given in machine form for JSON output.
 */
#include "morvu/Commands/Events/Set.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Events/EventsText.h"
#include "MorvuCLI/Format/Format.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::events::set {

struct SetEvent : Command {
    std::string event;
    std::optional<std::string> name;
    // Shares all its setting options and their checks with `events create` through EventOptions.
    EventOptions details;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
        addSegmentCheck(cli, &event);
        cli.add_option("--name", name, "A new reference name, up to 64 characters.")->option_text("<name>");
        details.add(cli);
        target.add(cli);
        options.add(cli);
        addValidation(cli, [this] {
            // Refuses an empty change while parsing, so no PATCH is sent with nothing in it.
            if (!name && !details.settings.givesAny())
                throw CLI::ValidationError(
                    "Give what changes: --starts, --ends, --badge, --deep-link and so on (morvu events set --help).");
        });
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        const auto path = Events::path(event, client, appId);
        // With --name the next view names the event by its new reference name; otherwise it names
        // the event as the user typed it.
        const std::string words = Next::words("events view", {name.value_or(event)});

        Change change;
        change.method = "PATCH";
        change.path = path;
        // Only the given settings and the name, if any, go into the body, so a PATCH leaves
        // everything else as it was.
        change.body = details.settings.body(name);
        // The current time is handed to changes() along with the name, and the lines it returns
        // are formatted under the event.
        change.done = Format::eventChange(event, details.settings.changes(name, Clock::now())) + "\nNext: " +
                      command(target, words, std::nullopt);
        // The same view words, as a next command keyed "view" for the app, for output read by
        // programs.
        change.next = {{"view", Next::command(words, appId)}};
        options.change(client, change);
    }
};

Subcommand add(CLI::App& events) {
    auto set = std::make_shared<SetEvent>();
    CLI::App* node = addCommand(events, "set",
                                "Change an in-app event: its name, badge, deep link, who it's for, priority, dates or "
                                "countries; only what's given changes.",
                                set);
    // The footer covers which settings can still change at each stage of the event.
    node->footer("Before App Review has it, anything changes. Once approved, only its countries, priority and dates still "
                 "to come, which reach users, so it waits for your approval in the morvu app; once it's on the App "
                 "Store, its start and end, and once it's started, its end alone. An event whose countries have dates "
                 "of their own (App Store Connect's Customize Dates and Times) has those changed there.");
    set->add(*node);
    return {node, set};
}

} // namespace morvu::commands::events::set
