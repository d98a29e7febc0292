/*
 * Implements `morvu events view`, which shows one in-app event's details. `run` finds the event in
 * the app's events, fetches its details from the path that lookup found, and prints either the raw
 * JSON or formatted lines. The entry found in the event list, when there is one, is handed to both
 * outputs so the suggested next commands can use the event's own name.
 */
#include "morvu/Commands/Events/View.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Core/Clock.h"
#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Events/EventNext.h"
#include "MorvuCLI/Events/Events.h"
#include "MorvuCLI/Events/EventsText.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "MorvuCLI/Terminal/Output.h"
#include "MorvuCLI/Terminal/TextStyle.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::events::view {

struct View : Command {
    std::string event;
    TimeZoneOption time;
    AppOption target;
    GlobalOptions options;

    void add(CLI::App& cli) {
        cli.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
        addSegmentCheck(cli, &event);
        time.add(cli);
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // A name with "/" was found in the app's events: the same list tells whether the event's
        // own name leads back to it in the commands suggested next.
        const auto found = Events::find(event, client, appId);
        // A raw pointer into `found`, or null when the lookup gave no listed entry. It stays valid
        // because `found` lives until `run` returns.
        const auto* listed = found.listed ? &*found.listed : nullptr;
        const auto answer = client.get<EventDetails>(found.path);
        // JSON returns early with the response body as received plus next-step suggestions, so the
        // time zone, style and clock are read only for text output.
        if (options.json()) {
            printLine(Format::json(answer.body, Next(NextFor::eventDetails(answer.value, appId, listed))));
            return;
        }
        // The current time is passed in so the formatting can place the event's dates relative to
        // now, in the chosen time zone.
        for (const auto& line : Format::eventDetails(answer.value, *time.zone(), TextStyle::current(), Clock::now(), listed))
            printLine(line);
    }
};

Subcommand add(CLI::App& events) {
    auto view = std::make_shared<View>();
    CLI::App* node = addCommand(events, "view",
                                "One in-app event in full: when and where it runs, its languages with their card and "
                                "details page, and what App Review still needs.",
                                view);
    view->add(*node);
    return {node, view};
}

} // namespace morvu::commands::events::view
