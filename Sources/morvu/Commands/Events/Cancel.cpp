/*
 * Takes an in-app event back from App Review. The event, given by reference name or Apple's ID, is
 * turned into a path under the resolved app by Events::path, and a review-submission body for the
 * chosen platform is POSTed to that event's cancel path. ChangeOptions sends the change and prints
 * the done message, which names the events submit command to run again.
 */
#include "morvu/Commands/Events/Cancel.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Events/EventBodies.h"
#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Events/EventsPaths.h"
#include "MorvuCLI/Format/Next.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::events::cancel {

struct Cancel : Command {
    std::string event;
    std::optional<BuildPlatform> platform;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
        // The event reaches the request path, so it is checked as a path segment when the command
        // line is parsed.
        addSegmentCheck(cli, &event);
        addBuildPlatform(cli, platform, "The platform whose App Review submission it's in.");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // The one platform word goes both into the body and into the Next command, so the
        // suggested resubmission targets the same platform.
        const std::string word = chosenPlatform(platform);

        Change change;
        change.method = "POST";
        change.path = EventsPaths::cancel(Events::path(event, client, appId));
        change.body = EventBodies::reviewSubmission(word, false);
        change.done = "\u2713 Took " + event + " back from App Review.\nNext: " +
                      command(target, Next::words("events submit", {event}), word) + ", once it's changed";
        options.change(client, change);
    }
};

Subcommand add(CLI::App& events) {
    auto cancel = std::make_shared<Cancel>();
    CLI::App* node = addCommand(events, "cancel",
                                "Take an in-app event back from App Review, to change it and submit it again.", cancel);
    cancel->add(*node);
    return {node, cancel};
}

} // namespace morvu::commands::events::cancel
