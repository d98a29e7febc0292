/*
 * Registers `events delete`. Its run signs in, resolves the app, turns the named event into its
 * service path, and hands a DELETE change with a done line to the shared change options, which
 * send it through the client.
 */
#include "morvu/Commands/Events/Delete.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Options.h"

namespace morvu::commands::events::remove {

// Filled by the parser before run is called: the event as typed, the app choice and the change
// flags.
struct Delete : Command {
    std::string event;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
        // A reference that can't be one path segment is refused while parsing, so no request is
        // made for it.
        addSegmentCheck(cli, &event);
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        // The order matters: Events::path needs both the signed-in client and the resolved app id
        // to find the event.
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);

        Change change;
        change.method = "DELETE";
        change.path = Events::path(event, client, appId);
        change.done = "\u2713 Deleted " + event + ".";
        options.change(client, change);
    }
};

Subcommand add(CLI::App& events) {
    // The command is shared, so the parser's node and the returned Subcommand hold the same
    // object; its options are declared only once the node exists.
    auto remove = std::make_shared<Delete>();
    CLI::App* node = addCommand(events, "delete",
                                "Delete an in-app event: a draft, an approved one or an archived one, as Apple allows. "
                                "Can't be undone, so it waits for your approval.",
                                remove);
    remove->add(*node);
    return {node, remove};
}

} // namespace morvu::commands::events::remove
