/*
 * Defines `morvu events submit`, which sends one in-app event to App Review. `add` declares the
 * event, platform, `--with-version`, app and change options on the node. `run` signs in, resolves
 * the app, and builds one POST to the event's submit path with a review-submission body. It then
 * hands that change to the change options to send. The success text depends on the flag: with the
 * version, it also names the `submit` command to run next for the same platform.
 */
#include "morvu/Commands/Events/Submit.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "MorvuCLI/Events/EventBodies.h"
#include "MorvuCLI/Events/EventLookup.h"
#include "MorvuCLI/Events/EventsPaths.h"
#include "MorvuCLI/Service/Client.h"
#include "morvu/Commands/Events/EventOptions.h"
#include "morvu/Frame/Options.h"
#include "morvu/Frame/VersionTargetOptions.h"

namespace morvu::commands::events::submit {

struct Submit : Command {
    std::string event;
    std::optional<BuildPlatform> platform;
    bool withVersion = false;
    AppOption target;
    ChangeOptions options;

    void add(CLI::App& cli) {
        cli.add_option("event", event, "The event: its reference name or Apple's ID.")->required();
        addSegmentCheck(cli, &event);
        addBuildPlatform(cli, platform,
                         "The platform whose App Review submission it goes in: ios (to start with), macos, tvos or visionos.");
        cli.add_flag("--with-version", withVersion,
                     "Go to App Review with the version being prepared, when morvu submit sends it.");
        target.add(cli);
        options.add(cli);
    }

    void run() override {
        const auto client = Client::signedIn();
        const auto appId = target.resolve(client);
        // One platform word feeds both the submission body and the suggested next command, so the
        // two always name the same platform.
        const std::string word = chosenPlatform(platform);

        Change change;
        change.method = "POST";
        // The event reference is turned into its path through the signed-in client and the
        // resolved app, and the submit path is built on top of it.
        change.path = EventsPaths::submit(Events::path(event, client, appId));
        // `withVersion` travels in the body, so the same POST covers both ways of going to App
        // Review.
        change.body = EventBodies::reviewSubmission(word, withVersion);
        // The two outcomes need different texts: joined to the version, nothing reaches App Review
        // until the version is submitted, so the message points at that command built from the
        // same target and platform word.
        change.done = withVersion ? "\u2713 " + event + " goes to App Review with the version.\nNext: " + command(target, "submit", word)
                                  : "\u2713 Sent " + event + " to App Review.";
        // The method, path, body and done text are all set before this call, which sends the
        // change and prints `done`.
        options.change(client, change);
    }
};

// The command object is shared between the node and the returned pair, so the options it binds
// stay alive for the parse and the later run.
Subcommand add(CLI::App& events) {
    auto submit = std::make_shared<Submit>();
    CLI::App* node = addCommand(events, "submit",
                                "Send an in-app event to App Review: on its own, which waits for your approval in the "
                                "morvu app, or with the version.",
                                submit);
    node->footer("App Review looks at it with the platform's newest version. An app App Review hasn't approved yet sends "
                 "its first event with its first version: --with-version adds it to the version's submission, and it "
                 "goes when morvu submit sends the version.");
    submit->add(*node);
    return {node, submit};
}

} // namespace morvu::commands::events::submit
